/*
 * Runs a private CUPS scheduler in a temporary folder for printing tests. The constructor writes
 * two configuration files, starts the scheduler in the foreground, waits until its local socket
 * accepts connections, then adds one queue with lpadmin that prints to /dev/null; ready_ is set
 * only if that exits 0. Tests point the client at the socket with becomeDefault, then read the
 * queue's jobs over IPP, wait for them to finish, and find each job's kept document in the spool.
 * The PDF helpers capture the output of pdftotext.
 */
#include "support/PrivateScheduler.h"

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

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

extern char** environ;

namespace testsupport {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// argv points into args, which outlive the spawn. The actions open output on stdout for appending
// with mode 0600, then copy it to stderr, so both streams go into one log. argv[0] must be a path.
// The result is -1 if spawning fails.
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
    // Polls every 20 ms with WNOHANG, which returns 0 while the child runs. A normal exit gives
    // its code, and any other end gives 128.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (Clock::now() > until)
            return -1;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

int freeLoopbackPort()
{
    // The socket is closed right away and only the number is kept. The result is 0 if bind or
    // getsockname fails.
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

std::string commandOutput(const std::string& command)
{
    std::string text;
    // Reads the command's standard output to its end. If popen fails, the result is empty.
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

// The number in the attribute name="..." of an element's opening tag; false
// when it has none.
bool attributeNumber(const std::string& tag, const std::string& name, double& value)
{
    // The leading space keeps a name from matching the tail of a longer attribute name. The number
    // must run right up to the closing quote: ' xMin="12.5"' gives 12.5, but ' xMin="12.5pt"' is
    // rejected.
    const std::string key = " " + name + "=\"";
    const size_t at = tag.find(key);
    if (at == std::string::npos)
        return false;
    const char* begin = tag.c_str() + at + key.size();
    char* end = nullptr;
    value = std::strtod(begin, &end);
    return end != begin && *end == '"';
}

// The width of one character cell: the longest word's box over its length (a
// word with an entity in it is not counted, its length being unknown here).
// Read by hand: the regular expressions of the standard library draw false
// "may be used uninitialized" warnings from GCC 12 at -O1.
double gridPitch(const std::string& path)
{
    const std::string boxes = commandOutput("pdftotext -bbox '" + path + "' -");
    double pitch = 0;
    size_t longest = 0;
    for (size_t at = boxes.find("<word "); at != std::string::npos; at = boxes.find("<word ", at)) {
        const size_t tagEnd = boxes.find('>', at);
        const size_t close = tagEnd == std::string::npos ? tagEnd : boxes.find("</word>", tagEnd);
        if (close == std::string::npos)
            break;
        const std::string tag = boxes.substr(at, tagEnd - at);
        // The word's text is what lies between the tag's '>' and "</word>".
        const size_t length = close - tagEnd - 1;
        at = close;
        double xMin = 0, xMax = 0;
        // Skips empty words, words holding '<' or '&', and tags without both coordinates.
        if (length == 0 || boxes.substr(tagEnd + 1, length).find_first_of("<&") != std::string::npos
            || !attributeNumber(tag, "xMin", xMin) || !attributeNumber(tag, "xMax", xMax))
            continue;
        if (length > longest) {
            longest = length;
            // A 10-character word from xMin 72 to xMax 132 gives a pitch of 6. Among words of
            // equal length, the first is kept. The result is 0 when no word qualifies.
            pitch = (xMax - xMin) / static_cast<double>(length);
        }
    }
    return pitch;
}

bool socketAnswers(const std::string& path)
{
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    // A path too long for sun_path is cut short by snprintf.
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
    const bool ok = connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(s);
    return ok;
}

} // namespace

bool PrivateScheduler::installed()
{
    return access(kCupsd, X_OK) == 0 && access(kLpadmin, X_OK) == 0;
}

PrivateScheduler::PrivateScheduler()
{
    const std::string d = dir_.path();
    // These are the folders the configuration files name.
    for (const char* sub : {"etc", "spool/tmp", "cache", "state", "log"})
        fs::create_directories(d + "/" + sub);
    socket_ = d + "/cups.sock";
    // The scheduler listens on a loopback port and on the socket, allows every request without
    // authentication, and keeps jobs and their files after completion so the tests can read them.
    writeFile(d + "/etc/cupsd.conf",
              "Listen 127.0.0.1:" + std::to_string(freeLoopbackPort()) + "\nListen " + socket_
                  + "\nLogLevel warn\nBrowsing No\nWebInterface No\nDefaultAuthType None\n"
                    "PreserveJobFiles Yes\nPreserveJobHistory Yes\n"
                    "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                    "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n"
                    "  </Limit>\n</Policy>\n");
    writeFile(d + "/etc/cups-files.conf",
              "ServerRoot " + d + "/etc\nRequestRoot " + spool() + "\nTempDir " + d + "/spool/tmp\nCacheDir " + d
                  + "/cache\nStateDir " + d + "/state\nErrorLog " + d + "/log/error_log\nAccessLog " + d
                  + "/log/access_log\nPageLog " + d + "/log/page_log\nSandboxing Relaxed\n");
    pid_ = spawn({kCupsd, "-f", "-c", d + "/etc/cupsd.conf", "-s", d + "/etc/cups-files.conf"}, d + "/log/out");
    const Clock::time_point until = Clock::now() + std::chrono::seconds(15);
    // Waits up to 15 s, or not at all if the spawn failed.
    while (pid_ > 0 && !socketAnswers(socket_) && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // If the socket never answers, ready_ is left unset and no queue is added.
    if (!socketAnswers(socket_))
        return;
    const pid_t admin =
        spawn({kLpadmin, "-h", socket_, "-p", kQueue, "-E", "-v", "file:/dev/null"}, d + "/log/out");
    ready_ = admin > 0 && waitFor(admin, std::chrono::seconds(15)) == 0;
}

PrivateScheduler::~PrivateScheduler()
{
    if (pid_ <= 0)
        return;
    // Asks the scheduler to end, and kills it if it has not exited within 10 s.
    kill(pid_, SIGTERM);
    if (waitFor(pid_, std::chrono::seconds(10)) < 0) {
        kill(pid_, SIGKILL);
        waitFor(pid_, std::chrono::seconds(5));
    }
}

std::string PrivateScheduler::log() const
{
    return readFile(dir_.path() + "/log/out") + readFile(dir_.path() + "/log/error_log");
}

void PrivateScheduler::becomeDefault(ScopedEnv& env, const std::string& home) const
{
    // With CUPS_SERVER set to a socket path, the client library connects over that local socket.
    env.set("CUPS_SERVER", socket_);
    env.set("PRINTER", kQueue);
    env.set("HOME", home);
}

bool PrivateScheduler::Job::completed() const
{
    return state == IPP_JSTATE_COMPLETED;
}

std::vector<PrivateScheduler::Job> PrivateScheduler::jobs() const
{
    std::vector<Job> found;
    // Connects to the socket path (port 0), never encrypted, blocking, with a 10 s timeout. On
    // failure the result is empty.
    http_t* http =
        httpConnect2(socket_.c_str(), 0, nullptr, AF_UNSPEC, HTTP_ENCRYPTION_NEVER, 1, 10000, nullptr);
    if (!http)
        return found;
    cups_job_t* list = nullptr;
    // Lists all jobs of the queue, completed ones included, not only the caller's own.
    const int count = cupsGetJobs2(http, &list, kQueue, 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i)
        found.push_back(Job{list[i].id, list[i].title ? list[i].title : "", list[i].format ? list[i].format : "",
                            static_cast<int>(list[i].state)});
    cupsFreeJobs(count, list);
    httpClose(http);
    return found;
}

std::vector<PrivateScheduler::Job> PrivateScheduler::finishedJobs(size_t atLeast,
                                                                  std::chrono::milliseconds limit) const
{
    const Clock::time_point until = Clock::now() + limit;
    for (;;) {
        std::vector<Job> now = jobs();
        bool finished = now.size() >= atLeast;
        for (const Job& job : now)
            finished = finished && job.state >= IPP_JSTATE_CANCELED;
        // At the time limit, whatever list is current is returned, finished or not.
        if (finished || Clock::now() > until)
            return now;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::string PrivateScheduler::documentPath(int jobId) const
{
    char name[32];
    // Job 42 gives spool + "/d00042-001", the job's first document, kept because of
    // PreserveJobFiles.
    std::snprintf(name, sizeof name, "/d%05d-001", jobId);
    return spool() + name;
}

std::string pdfText(const std::string& path)
{
    return commandOutput("pdftotext -layout '" + path + "' -");
}

std::string pdfGridText(const std::string& path)
{
    const double pitch = gridPitch(path);
    // Without a measurable pitch, the result is an empty string.
    if (pitch <= 0)
        return std::string();
    char fixed[32];
    // A pitch of 6 gives "6.0000". pdftotext -fixed uses it as the character width, which puts the
    // text on a grid.
    std::snprintf(fixed, sizeof fixed, "%.4f", pitch);
    return commandOutput(std::string("pdftotext -fixed ") + fixed + " '" + path + "' -");
}

} // namespace testsupport
