// Receipts printed for real: a private print scheduler (cupsd with its own
// configuration, spool and socket in a temporary folder, listening on loopback
// only) is the default destination through the environment; the receipt goes
// through the game's binding and the printer library, and the scheduler's spool
// holds the document. Without any destination the job ends with one debug line.
#include <gtest/gtest.h>

#include <cups/cups.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/ExtPrinter.h"
#include "platform/s3eDevice.h"
#include "support/platform_env.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

pid_t spawn(const std::vector<std::string>& args, const std::string& output)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// Waits for a child a bounded time; -1 when it did not end.
int waitFor(pid_t pid, std::chrono::milliseconds limit)
{
    const Clock::time_point until = Clock::now() + limit;
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > until)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

int freeLoopbackPort()
{
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    int port = 0;
    if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0
        && getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
        port = ntohs(a.sin_port);
    close(s);
    return port;
}

bool socketAnswers(const std::string& path)
{
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
    const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
}

// A scheduler of our own with one raw queue "receipts" that prints to /dev/null
// and keeps every document in its spool.
class PrivateScheduler {
public:
    static constexpr const char* kCupsd = "/usr/sbin/cupsd";
    static constexpr const char* kLpadmin = "/usr/sbin/lpadmin";

    PrivateScheduler()
    {
        const std::string d = dir_.path();
        for (const char* sub : {"etc", "spool/tmp", "cache", "state", "log"})
            fs::create_directories(d + "/" + sub);
        socket_ = d + "/cups.sock";
        testsupport::writeFile(d + "/etc/cupsd.conf",
                               "Listen 127.0.0.1:" + std::to_string(freeLoopbackPort()) + "\nListen " + socket_
                                   + "\nLogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                                     "PreserveJobFiles Yes\nPreserveJobHistory Yes\n"
                                     "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                     "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n"
                                     "  </Limit>\n</Policy>\n");
        testsupport::writeFile(d + "/etc/cups-files.conf",
                               "ServerRoot " + d + "/etc\nRequestRoot " + spool() + "\nTempDir " + d
                                   + "/spool/tmp\nCacheDir " + d + "/cache\nStateDir " + d + "/state\nErrorLog "
                                   + d + "/log/error_log\nAccessLog " + d + "/log/access_log\nPageLog " + d
                                   + "/log/page_log\nSandboxing Relaxed\n");
        pid_ = spawn({kCupsd, "-f", "-c", d + "/etc/cupsd.conf", "-s", d + "/etc/cups-files.conf"}, d + "/log/out");
        const Clock::time_point until = Clock::now() + std::chrono::seconds(15);
        while (pid_ > 0 && !socketAnswers(socket_) && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!socketAnswers(socket_))
            return;
        const pid_t admin = spawn({kLpadmin, "-h", socket_, "-p", "receipts", "-E", "-v", "file:/dev/null"},
                                  d + "/log/out");
        ready_ = admin > 0 && waitFor(admin, std::chrono::seconds(15)) == 0;
    }

    ~PrivateScheduler()
    {
        if (pid_ <= 0)
            return;
        kill(pid_, SIGTERM);
        if (waitFor(pid_, std::chrono::seconds(10)) < 0) {
            kill(pid_, SIGKILL);
            waitFor(pid_, std::chrono::seconds(5));
        }
    }

    bool ready() const { return ready_; }
    const std::string& socketPath() const { return socket_; }
    std::string spool() const { return dir_.path() + "/spool"; }
    std::string log() const
    {
        return testsupport::readFile(dir_.path() + "/log/out") + testsupport::readFile(dir_.path() + "/log/error_log");
    }

private:
    testsupport::TempDir dir_;
    std::string socket_;
    pid_t pid_ = -1;
    bool ready_ = false;
};

// Sets environment variables for one test and puts them back afterwards.
class ScopedEnv {
public:
    void set(const char* name, const std::string& value)
    {
        const char* old = std::getenv(name);
        saved_.push_back({name, old ? std::string(old) : std::string(), old != nullptr});
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->had)
                setenv(it->name, it->value.c_str(), 1);
            else
                unsetenv(it->name);
        }
    }

private:
    struct Saved {
        const char* name;
        std::string value;
        bool had;
    };
    std::vector<Saved> saved_;
};

std::string pdfText(const std::string& path)
{
    std::string text;
    if (FILE* pipe = popen(("pdftotext -layout '" + path + "' -").c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

const char* const kReceipt =
    "       QUORBLE\n"
    "    ARCADE RECEIPT\n"
    "\n"
    "Rank: 2 Score: 1234\n"
    "Code: 7Q2K-XM4P\n";

TEST(RealPrint, OneJobOnTheDefaultDestinationHoldsTheReceiptsLines)
{
    if (access(PrivateScheduler::kCupsd, X_OK) != 0 || access(PrivateScheduler::kLpadmin, X_OK) != 0)
        GTEST_SKIP() << "cupsd and lpadmin are not installed (install-deps.sh installs them)";
    testsupport::TempDir home;
    PrivateScheduler scheduler;
    ASSERT_TRUE(scheduler.ready()) << scheduler.log();
    ScopedEnv env;
    env.set("CUPS_SERVER", scheduler.socketPath());
    env.set("PRINTER", "receipts");
    env.set("HOME", home.path());   // no options file of the machine's user

    {
        testsupport::PlatformEnv platform;
        EXPECT_EQ(xq_printerPrint(kReceipt), 0) << "the library answers at once";
    }   // shutdown waits for the running job

    http_t* http = httpConnect2(scheduler.socketPath().c_str(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1,
                                10000, nullptr);
    ASSERT_NE(http, nullptr);
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(http, &jobs, "receipts", 0, CUPS_WHICHJOBS_ALL);
    ASSERT_EQ(count, 1) << scheduler.log();
    EXPECT_STREQ(jobs[0].title, "xq_printer");
    EXPECT_STREQ(jobs[0].format, "application/pdf");
    char document[32];
    std::snprintf(document, sizeof document, "/d%05d-001", jobs[0].id);
    cupsFreeJobs(count, jobs);
    httpClose(http);

    const std::string text = pdfText(scheduler.spool() + document);
    size_t at = 0;
    for (const char* line : {"QUORBLE", "ARCADE RECEIPT", "Rank: 2 Score: 1234", "Code: 7Q2K-XM4P"}) {
        const size_t found = text.find(line, at);
        EXPECT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << text;
        if (found != std::string::npos)
            at = found + std::string(line).size();
    }
}

// A scheduler that takes the connection and never answers: the game goes on at
// once, and shutdown waits a bounded time for the job before leaving it behind.
TEST(RealPrint, AHungSchedulerNeverHoldsTheGame)
{
    testsupport::TempDir dir;
    const std::string path = dir.path() + "/hung.sock";
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    ScopedEnv env;
    env.set("CUPS_SERVER", path);
    env.set("HOME", dir.path());

    testing::internal::CaptureStderr();
    std::optional<testsupport::PlatformEnv> platform;
    platform.emplace();
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(xq_printerPrint(kReceipt), 0);
    const Clock::duration printing = Clock::now() - start;
    for (int tick = 0; tick < 30; ++tick)
        s3eDeviceYield(33);   // the game goes on meanwhile
    const Clock::time_point stop = Clock::now();
    platform.reset();
    const Clock::duration shuttingDown = Clock::now() - stop;
    const std::string said = testing::internal::GetCapturedStderr();
    close(listener);   // the job left behind fails now, in its own thread
    EXPECT_LT(printing, std::chrono::milliseconds(200));
    EXPECT_LT(shuttingDown, std::chrono::seconds(15)) << "a bounded wait";
    EXPECT_NE(said.find("xq_printer: a print job is still running at shutdown"), std::string::npos) << said;
}

TEST(PrintWithoutPrinter, TheJobEndsQuietlyWithOneDebugLine)
{
    testsupport::TempDir nowhere;
    ScopedEnv env;
    env.set("CUPS_SERVER", nowhere.path() + "/no-scheduler.sock");
    env.set("HOME", nowhere.path());
    testing::internal::CaptureStderr();
    {
        testsupport::PlatformEnv platform;
        EXPECT_EQ(xq_printerPrint(kReceipt), 0);
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(said, "xq_printer: PrintDlg failed\n");
}

} // namespace
