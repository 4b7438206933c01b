#pragma once
// The game's own main: start-up, the main loop and shutdown in order.
// Returns the exit code (0) instead of ending the process, so tests can run it.
// The screens come from the caller (the program hands the game's own set; a
// test may hand another).
class ScreenSet;
int gameMain(int argc, char** argv, ScreenSet& screens);
