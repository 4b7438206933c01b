#pragma once
// Runs a real program to its end the way a shell would: its own argument
// vector, environment and working folder, standard input empty, standard
// output and error caught. For tests of the built and the installed game.
#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace testsupport {

struct ProgramRun {
    int exitCode = -1;        // -1: it did not end by itself (a signal, or the guard below)
    bool timedOut = false;    // still running at the guard's end and killed
    std::string out, err;
};

struct Program {
    std::vector<std::string> argv;   // argv[0]: the program's path
    std::vector<std::string> env;    // NAME=value, the whole environment
    std::string workingFolder;       // empty: the test's own
    std::string stdoutPath;          // empty: caught into ProgramRun::out
    // A guard against a program that never ends (a game that should not have
    // started): killed after this many seconds. Not a measure of speed.
    int guardSeconds = 120;
};

ProgramRun runProgram(const Program& program);

// This process's environment with the named variables removed and NAME=value
// entries added (replacing those of the same name).
std::vector<std::string> environmentWith(const std::vector<std::string>& remove,
                                         const std::vector<std::string>& add);

// Kills a forked child (SIGKILL) at a random moment up to twice span from now,
// waits for it and returns its wait status: the kill tests' way of landing
// anywhere in what the child was doing. A zero span kills at once. The wait is
// spent busy, as a sleep would round the moment to the scheduler's tick.
int killAtRandomWithin(pid_t child, std::chrono::microseconds span);

} // namespace testsupport
