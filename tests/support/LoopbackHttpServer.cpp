/*
 * Serves canned HTTP responses on a loopback port. The constructor binds a port the kernel picks
 * and starts an accept thread, and that thread gives each connection its own worker running serve.
 * Serve reads the request head, counts the path, looks up its route under the mutex, and writes
 * the status line, headers and body, with optional stalls, endless filler or trickled bytes. Every
 * stall and trickle gap waits in waitStopped on the condition variable, so the stop flag or the
 * lifetime deadline releases them all. The destructor joins the acceptor before it collects the
 * workers, so no worker can be added after the swap.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace {

// Any status not listed here gets the phrase "Status" on its status line.
const char* reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}

// Loops because send may write only part of the buffer. MSG_NOSIGNAL makes a write to a peer that
// has hung up return an error instead of raising SIGPIPE, so the worker just gets false.
bool sendAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

LoopbackHttpServer::LoopbackHttpServer(std::chrono::seconds lifetime)
    : deadline_(std::chrono::steady_clock::now() + lifetime)
{
    // If any setup step fails, the socket is closed and listenFd_ stays -1 with port_ 0 and no
    // acceptor thread, so url names port 0 and no request is ever served.
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port; getsockname then reads back the port it bound.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (listenFd_ < 0 || ::bind(listenFd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
        || ::listen(listenFd_, 64) != 0
        || ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (listenFd_ >= 0)
            ::close(listenFd_);
        listenFd_ = -1;
        return;
    }
    port_ = ntohs(addr.sin_port);
    // acceptLoop reads listenFd_ and deadline_, and both are set before the thread starts.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // stop_ is set under the mutex so that waitStopped cannot test its predicate and then miss
        // this notify.
        stop_ = true;
    }
    stopped_.notify_all();
    if (acceptor_.joinable())
        acceptor_.join();
    std::vector<std::thread> workers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The acceptor is already joined, so no new worker can be added. The joins run outside the
        // lock because workers take mutex_ in serve and waitStopped.
        workers.swap(workers_);
    }
    for (auto& w : workers)
        w.join();
    if (listenFd_ >= 0)
        ::close(listenFd_);
}

void LoopbackHttpServer::route(const std::string& path, Response response)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Replaces any earlier response for the same path. It may be called while connections are
    // being served.
    routes_[path] = std::move(response);
}

std::string LoopbackHttpServer::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

int LoopbackHttpServer::requests(const std::string& path) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = counts_.find(path);
    return it == counts_.end() ? 0 : it->second;
}

bool LoopbackHttpServer::waitStopped(std::chrono::milliseconds ms)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // Waits until whichever comes first, the server's deadline or ms from now. For example, with a
    // 120 s lifetime, a wait of one hour ends at that deadline.
    const auto until = std::min(deadline_, std::chrono::steady_clock::now() + ms);
    stopped_.wait_until(lock, until, [this] { return stop_.load(); });
    // True means the server is done, stopped or past its lifetime, and callers then drop the
    // connection. False means only ms have passed, which is what the trickle loop waits for.
    return stop_ || std::chrono::steady_clock::now() >= deadline_;
}

void LoopbackHttpServer::acceptLoop()
{
    while (!stop_ && std::chrono::steady_clock::now() < deadline_) {
        pollfd p{listenFd_, POLLIN, 0};
        // A 50 ms poll instead of a blocking accept lets the loop see stop_ and the deadline.
        // After the deadline nothing new is accepted, although the socket stays open until
        // destruction.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        std::lock_guard<std::mutex> lock(mutex_);
        workers_.emplace_back([this, fd] {
            serve(fd);
            ::close(fd);
        });
    }
}

void LoopbackHttpServer::serve(int fd)
{
    // The request head, up to the blank line (bounded in size and time).
    std::string request;
    char chunk[1024];
    const auto readUntil = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Reading ends at the blank line or at 16384 bytes. A stop, a read past 5 s, or the peer
    // closing returns without any answer.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 16384) {
        if (stop_ || std::chrono::steady_clock::now() > readUntil)
            return;
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return;
        request.append(chunk, static_cast<size_t>(n));
    }
    // The path is the text between the first two spaces, and the query is then cut off: "GET
    // /a.zip?x=1 HTTP/1.1" gives "/a.zip". A head with fewer than two spaces gets no answer.
    const size_t start = request.find(' ');
    const size_t end = start == std::string::npos ? start : request.find(' ', start + 1);
    if (end == std::string::npos)
        return;
    std::string path = request.substr(start + 1, end - start - 1);
    path = path.substr(0, path.find('?'));

    Response r;
    bool known = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The count is taken before the lookup, so requests for unknown paths are counted too.
        ++counts_[path];
        const auto it = routes_.find(path);
        if (it != routes_.end()) {
            // The response is copied so it can be used outside the lock even if route replaces it
            // meanwhile.
            r = it->second;
            known = true;
        }
    }
    if (!known)
        r = Response{.status = 404, .body = "<html>not here</html>"};

    if (r.stallBeforeHeaders) {
        waitStopped(std::chrono::hours(1));
        return;
    }
    std::string head = "HTTP/1.1 " + std::to_string(r.status) + " " + reason(r.status) + "\r\n";
    // claimedLength takes precedence over the true length. Otherwise, body "abc" with endlessBytes
    // 10 and trickleBytes 5 announces 18.
    if (r.claimedLength >= 0)
        head += "Content-Length: " + std::to_string(r.claimedLength) + "\r\n";
    else if (r.sendLength)
        head += "Content-Length: " + std::to_string(r.body.size() + r.endlessBytes + r.trickleBytes) + "\r\n";
    for (const auto& [name, value] : r.headers)
        head += name + ": " + value + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (!sendAll(fd, head.data(), head.size()))
        return;
    if (r.stallAfterHeaders) {
        waitStopped(std::chrono::hours(1));
        return;
    }
    if (!sendAll(fd, r.body.data(), r.body.size()))
        return;
    const std::string filler(65536, 'x');
    // Filler goes out in 64 KiB pieces, and sending stops early once the server stops.
    for (uint64_t left = r.endlessBytes; left > 0 && !stop_;) {
        const size_t n = static_cast<size_t>(std::min<uint64_t>(left, filler.size()));
        if (!sendAll(fd, filler.data(), n))
            return;
        left -= n;
    }
    if (r.stallAfterBody) {
        waitStopped(std::chrono::hours(1));
        return;
    }
    // A tricklePiece of 0 is treated as 1, so every round of the trickle loop sends at least one
    // byte.
    const std::string piece(std::max<uint32_t>(r.tricklePiece, 1), 'x');
    for (uint64_t left = r.trickleBytes; left > 0;) {
        // The gap comes before every piece, the first one included.
        if (waitStopped(std::chrono::milliseconds(r.trickleGapMs)))
            return;
        const size_t n = static_cast<size_t>(std::min<uint64_t>(left, piece.size()));
        if (!sendAll(fd, piece.data(), n))
            return;
        left -= n;
    }
    ::shutdown(fd, SHUT_WR);
    // Let the client read everything before the socket closes.
    for (int i = 0; i < 40 && !stop_; ++i) {
        pollfd p{fd, POLLIN, 0};
        // Up to 40 polls of 50 ms, about two seconds, read and discard what the client sends. The
        // loop ends early once the client closes or an error occurs.
        if (::poll(&p, 1, 50) > 0 && ::recv(fd, chunk, sizeof chunk, 0) <= 0)
            break;
    }
}
