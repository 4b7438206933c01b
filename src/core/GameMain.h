#pragma once
// The game's own main: start-up, the main loop and shutdown in order.
// Returns the exit code (0) instead of ending the process, so tests can run it.
// The screens come from the caller (core knows none of them).
class ScreenSet;
int gameMain(int argc, char** argv, ScreenSet& screens);
