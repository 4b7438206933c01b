#pragma once
// A small HTTP/1.1 server on 127.0.0.1 (a free port) for the download tests. Each
// path answers with a canned response, including hostile ones: wrong lengths,
// endless bodies, stalls, bodies that trickle in. One thread per connection; every connection closes
// after its response. The server stops by itself after its lifetime, and at
// destruction at the latest; a stalled answer waits only until then.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

class LoopbackHttpServer {
public:
    struct Response {
        int status = 200;
        std::string body = {};
        std::vector<std::pair<std::string, std::string>> headers = {};   // extra headers
        bool sendLength = true;       // "Content-Length" of the body
        int64_t claimedLength = -1;   // a different length to announce (>= 0)
        uint64_t endlessBytes = 0;    // then this many more bytes of 'x' (no length when sendLength is false)
        bool stallBeforeHeaders = false;
        bool stallAfterHeaders = false;
        bool stallAfterBody = false;   // after the body and the endless bytes: nothing more, connection open
        // Then this many more bytes of 'x' in pieces of tricklePiece, one piece every
        // trickleGapMs of real time (until the server stops).
        uint64_t trickleBytes = 0;
        uint32_t tricklePiece = 1;
        int trickleGapMs = 0;
    };

    explicit LoopbackHttpServer(std::chrono::seconds lifetime = std::chrono::seconds(120));
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    // Answers requests for path (the query is ignored); unknown paths get 404.
    void route(const std::string& path, Response response);
    void route(const std::string& path, const std::string& body) { route(path, Response{.body = body}); }
    // "http://127.0.0.1:<port>" + path.
    std::string url(const std::string& path) const;
    int port() const { return port_; }
    // Requests seen for path so far.
    int requests(const std::string& path) const;

private:
    void acceptLoop();
    void serve(int fd);
    bool waitStopped(std::chrono::milliseconds ms);

    int listenFd_ = -1;
    int port_ = 0;
    std::chrono::steady_clock::time_point deadline_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    std::map<std::string, Response> routes_;
    std::map<std::string, int> counts_;
    std::vector<std::thread> workers_;
    std::thread acceptor_;
};
