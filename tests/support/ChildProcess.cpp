/*
 * Spawns a program with standard input from /dev/null and standard output and error sent to files
 * in a temporary folder (or to a given output path), waits for it under a time guard, then reads
 * the caught files back into the result. environmentWith builds the environment a spawned program
 * gets from this process's own. killAtRandomWithin spins until a random moment, then SIGKILLs and
 * reaps a forked child.
 */
#include "support/ChildProcess.h"

#include "support/platform_env.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

extern char** environ;

namespace testsupport {

namespace {

// The pointers point into the strings' own buffers, so the strings must outlive the result; the
// trailing nullptr ends the list as spawn expects.
std::vector<char*> pointers(const std::vector<std::string>& strings)
{
    std::vector<char*> result;
    for (const std::string& s : strings)
        result.push_back(const_cast<char*>(s.c_str()));
    result.push_back(nullptr);
    return result;
}

// An entry without '=' gives its whole text, since find returns npos.
std::string nameOf(const std::string& entry)
{
    return entry.substr(0, entry.find('='));
}

// Waits for the child, at most guardSeconds; kills it when the guard runs out.
int waitWithGuard(pid_t pid, int guardSeconds, bool& timedOut)
{
    // If no pidfd can be opened there is no guard, and waitpid below blocks until the child ends
    // by itself.
    const int pidFd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    if (pidFd >= 0) {
        pollfd ready{pidFd, POLLIN, 0};
        // A return of 0 means the timeout ran out with the pidfd never readable, i.e. the child
        // still running; 120 guard seconds wait 120000 ms.
        if (poll(&ready, 1, guardSeconds * 1000) == 0) {
            timedOut = true;
            kill(pid, SIGKILL);
        }
        close(pidFd);
    }
    int status = 0;
    if (waitpid(pid, &status, 0) != pid)
        return -1;
    // A child ended by a signal, including the guard's kill, yields -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

ProgramRun runProgram(const Program& program)
{
    ProgramRun run;
    if (program.argv.empty())
        return run;
    // The temporary folder lives until this function returns, so the caught files are read before
    // it goes.
    TempDir caught;
    const std::string outPath = program.stdoutPath.empty() ? caught.path() + "/out" : program.stdoutPath;
    const std::string errPath = caught.path() + "/err";

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!program.workingFolder.empty())
        posix_spawn_file_actions_addchdir_np(&actions, program.workingFolder.c_str());
    std::vector<char*> argv = pointers(program.argv);
    std::vector<char*> env = pointers(program.env);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so argv[0] must be a path.
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return run;
    run.exitCode = waitWithGuard(pid, program.guardSeconds, run.timedOut);
    // With a given stdoutPath the output stays in that file and out stays empty.
    if (program.stdoutPath.empty())
        run.out = readFile(outPath);
    run.err = readFile(errPath);
    return run;
}

std::vector<std::string> environmentWith(const std::vector<std::string>& remove,
                                         const std::vector<std::string>& add)
{
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) {
        const std::string name = nameOf(*entry);
        const auto named = [&](const std::string& other) { return nameOf(other) == name; };
        // An entry is kept only if it is neither removed nor replaced by an added entry of the
        // same name; the added entries go at the end in their given order.
        if (std::find(remove.begin(), remove.end(), name) == remove.end() &&
            std::none_of(add.begin(), add.end(), named))
            env.push_back(*entry);
    }
    env.insert(env.end(), add.begin(), add.end());
    return env;
}

int killAtRandomWithin(pid_t child, std::chrono::microseconds span)
{
    // The wait is 0 to 2*span microseconds inclusive, e.g. 0..100 for a span of 50; a zero span
    // gives 0.
    const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(random() % (2 * span.count() + 1));
    while (std::chrono::steady_clock::now() < until) {
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return status;
}

} // namespace testsupport
