#pragma once
// The game's own main: start-up, the main loop and shutdown in order.
// Returns the exit code (0) instead of ending the process, so tests can run it.
int gameMain(int argc, char** argv);
