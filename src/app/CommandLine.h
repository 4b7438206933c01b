#pragma once
// The executable's command line. The game takes no arguments; --help and
// --version answer on standard output and end the program, and anything else
// is told on standard error with the usage, as command-line programs do.
#include <cstdio>
#include <optional>

// The exit code when the command line asks for something other than playing
// (0 after --help or --version, 2 after an unknown argument); nothing when the
// game is to start.
std::optional<int> answerCommandLine(int argc, char** argv, std::FILE* out, std::FILE* err);
