#pragma once
// A print scheduler of our own for tests that print for real: cupsd with its own
// configuration, spool and socket in a temporary folder, listening on loopback
// only, with one raw queue "receipts" that prints to /dev/null and keeps every
// document in its spool. Each instance has its own folder and port, so tests
// running side by side never share one.
#include <chrono>
#include <string>
#include <sys/types.h>
#include <vector>

#include "support/ScopedEnv.h"
#include "support/platform_env.h"

namespace testsupport {

class PrivateScheduler {
public:
    static constexpr const char* kCupsd = "/usr/sbin/cupsd";
    static constexpr const char* kLpadmin = "/usr/sbin/lpadmin";
    static constexpr const char* kQueue = "receipts";

    // Whether cupsd and lpadmin are there (install-deps.sh installs them).
    static bool installed();

    // Starts the scheduler and adds the queue; ready() says whether both worked.
    PrivateScheduler();
    ~PrivateScheduler();
    PrivateScheduler(const PrivateScheduler&) = delete;
    PrivateScheduler& operator=(const PrivateScheduler&) = delete;

    bool ready() const { return ready_; }
    const std::string& socketPath() const { return socket_; }
    std::string spool() const { return dir_.path() + "/spool"; }
    // What the scheduler and lpadmin said, for failure messages.
    std::string log() const;

    // Makes this scheduler and its queue the default destination of everything
    // printed while env lives; home becomes HOME, so no options file of the
    // machine's user takes part.
    void becomeDefault(ScopedEnv& env, const std::string& home) const;

    struct Job {
        int id = 0;
        std::string title;
        std::string format;
        int state = 0;   // ipp_jstate_t
        bool completed() const;
    };
    // Every job the queue has had, finished or not.
    std::vector<Job> jobs() const;
    // Polls the scheduler until it holds at least `atLeast` jobs and none of them
    // is still pending or printing, or until the limit passes; the jobs then.
    std::vector<Job> finishedJobs(size_t atLeast, std::chrono::milliseconds limit) const;
    // Where the spool keeps the job's (first) document.
    std::string documentPath(int jobId) const;

private:
    TempDir dir_;
    std::string socket_;
    pid_t pid_ = -1;
    bool ready_ = false;
};

// The text of a PDF document laid out as on its pages (pdftotext -layout); empty
// when it cannot be read. Runs of blanks inside a line may come out shorter.
std::string pdfText(const std::string& path);

// The text of a PDF document drawn on a character grid in one monospace font, as
// it stands on that grid: every blank in place, empty lines kept. The grid's
// pitch is read from the words' boxes (pdftotext -bbox), then pdftotext -fixed
// lays the text out on it. Empty when the document cannot be read.
std::string pdfGridText(const std::string& path);

} // namespace testsupport
