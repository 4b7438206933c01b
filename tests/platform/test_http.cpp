#include "platform/CIwHTTP.h"
#include "platform/Platform.h"
#include "platform/s3eDevice.h"
#include "platform/s3eTimer.h"
#include "support/LoopbackHttpServer.h"
#include "support/platform_env.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Response = LoopbackHttpServer::Response;

// Fetches one address the way a reader does: on the headers a read of `chunk`
// bytes, then further reads until the body is complete or the transfer failed.
struct Fetch {
    std::unique_ptr<CIwHTTP> client = std::make_unique<CIwHTTP>();
    std::vector<char> buffer;
    uint32_t chunk = 1000;
    uint32_t timeoutMs = 30000;
    bool headers = false;
    bool finished = false;
    bool failed = false;
    int reads = 0;
    int callbacksOutsideYield = 0;

    static int32_t onHeaders(void* system, void* user)
    {
        auto& f = *static_cast<Fetch*>(user);
        EXPECT_EQ(system, f.client.get());
        f.headers = true;
        if (f.client->status() != S3E_RESULT_SUCCESS) {
            f.failed = f.finished = true;
            return 0;
        }
        f.next();
        return 0;
    }

    static int32_t onData(void*, void* user)
    {
        auto& f = *static_cast<Fetch*>(user);
        ++f.reads;
        if (f.client->status() != S3E_RESULT_SUCCESS)
            f.failed = f.finished = true;
        else if (f.client->contentComplete())
            f.finished = true;
        else
            f.next();
        return 0;
    }

    void next()
    {
        const uint32_t have = client->contentReceived();
        buffer.resize(have + chunk);
        ASSERT_EQ(client->readDataAsync(buffer.data() + have, chunk, timeoutMs, onData, this),
                  S3E_RESULT_SUCCESS);
    }

    std::string body() const { return std::string(buffer.data(), client->contentReceived()); }

    // Yields a step at a time until the fetch ends; false when it never did.
    bool run(const std::string& url, int maxSteps = 3000)
    {
        if (client->get(url, onHeaders, this) != S3E_RESULT_SUCCESS)
            return false;
        for (int i = 0; i < maxSteps && !finished; ++i)
            s3eDeviceYield(33);
        return finished;
    }
};

TEST(HttpClient, BodiesAndFailuresAsAServerSendsThem)
{
    testsupport::PlatformEnv env;
    LoopbackHttpServer server;
    const std::string big(5000, 'b');
    struct Case {
        const char* name;
        Response response;
        bool ok;
        int status;
        uint32_t announced;
        std::string body;
    };
    const std::vector<Case> cases = {
        {"plain", Response{.body = "hello"}, true, 200, 5, "hello"},
        {"several reads", Response{.body = big}, true, 200, 5000, big},
        {"no length: ends with the body", Response{.body = big, .sendLength = false}, true, 200, 0, big},
        {"empty body", Response{.body = ""}, true, 200, 0, ""},
        {"not found keeps its status", Response{.status = 404, .body = "gone"}, true, 404, 4, "gone"},
        {"shorter than announced", Response{.body = "abc", .claimedLength = 10}, false, 200, 10, ""},
        {"announced over the limit", Response{.body = "abc", .claimedLength = 1 << 20}, false, 0, 0, ""},
        {"grows over the limit unannounced", Response{.sendLength = false, .endlessBytes = 70000}, false, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = "/case" + std::to_string(&c - cases.data());
        server.route(path, c.response);
        Fetch f;
        f.client->setBodyLimit(65536);
        ASSERT_TRUE(f.run(server.url(path)));
        EXPECT_EQ(!f.failed, c.ok);
        if (c.ok) {
            EXPECT_EQ(f.client->responseCode(), c.status);
            EXPECT_EQ(f.client->contentLength(), c.announced);
            EXPECT_EQ(f.client->headerInt("Content-Length:"), static_cast<int32_t>(c.announced));
            EXPECT_EQ(f.body(), c.body);
            EXPECT_EQ(f.client->contentExpected(), c.body.size());
        }
    }
}

TEST(HttpClient, StallsTimeOutOnTheGameClock)
{
    testsupport::PlatformEnv env;
    LoopbackHttpServer server;
    server.route("/body", Response{.sendLength = false, .stallAfterHeaders = true});
    server.route("/head", Response{.stallBeforeHeaders = true});
    struct Case {
        const char* path;
        uint32_t readTimeout;
        bool headers;   // the headers arrived before the stall
    };
    for (const Case c : {Case{"/body", 2000, true}, Case{"/head", 2000, false}}) {
        SCOPED_TRACE(c.path);
        Fetch f;
        f.timeoutMs = c.readTimeout;
        const uint64_t start = s3eTimerGetMs();
        ASSERT_TRUE(f.run(server.url(c.path), 5000));
        EXPECT_TRUE(f.failed);
        const uint64_t took = s3eTimerGetMs() - start;
        const uint64_t limit = c.headers ? c.readTimeout : CIwHTTP::kDefaultTimeoutMs;
        EXPECT_GE(took, limit);
        EXPECT_LT(took, limit + 1000);
        EXPECT_EQ(f.client->responseCode(), c.headers ? 200 : 0);
    }
}

// A body that keeps coming never meets a read time-out: each byte is news. The
// transfer still ends, on the game clock: a byte now and then is too slow, and a
// steady body that never ends runs out of time.
TEST(HttpClient, SlowAndEndlessBodiesEnd)
{
    testsupport::PlatformEnv env;
    LoopbackHttpServer server;
    // One byte every 20 ms of real time: a step of the loop waits at most 5 ms, so
    // far fewer than a kilobyte arrive in ten seconds of the game clock.
    server.route("/drip", Response{.trickleBytes = 100000, .trickleGapMs = 20});
    Fetch drip;
    ASSERT_TRUE(drip.run(server.url("/drip"), 3000)) << "a body a byte at a time never ended";
    EXPECT_TRUE(drip.failed);
    EXPECT_GT(drip.client->contentReceived(), 0u) << "bytes did arrive";

    // 2 KB every 20 ms, for ever: fast enough; the clock is moved on 9 s at a
    // time, each time after more than a kilobyte arrived.
    server.route("/stream", Response{.sendLength = false, .trickleBytes = UINT64_C(1) << 40,
                                     .tricklePiece = 2048, .trickleGapMs = 20});
    Fetch stream;
    ASSERT_EQ(stream.client->get(server.url("/stream"), Fetch::onHeaders, &stream), S3E_RESULT_SUCCESS);
    int jumps = 0;
    for (; jumps < 40 && !stream.finished; ++jumps) {
        const uint32_t before = stream.client->contentReceived();
        for (int i = 0; i < 5000 && !stream.finished && stream.client->contentReceived() < before + 2048; ++i)
            s3eDeviceYield(33);
        platform::advanceVirtualClock(9000);
        s3eDeviceYield(33);
    }
    EXPECT_TRUE(stream.finished) << "an endless body was still read after " << jumps << " jumps of 9 s";
    EXPECT_TRUE(stream.failed);
    EXPECT_GT(jumps, 5) << "the rate was enough: it ended on the whole deadline";
}

TEST(HttpClient, OnlyWebAddressesStart)
{
    testsupport::PlatformEnv env;
    const std::vector<std::string> refused = {"", "ftp://127.0.0.1/x", "file:///etc/passwd", "http://",
                                              "http:///x", "gopher://a/b", "127.0.0.1/x.xml",
                                              "http://a b/c", "http://a/\nHost: b", "javascript:alert(1)"};
    for (const auto& url : refused) {
        SCOPED_TRACE(url);
        EXPECT_FALSE(httpAddressAllowed(url));
        Fetch f;
        EXPECT_EQ(f.client->get(url, Fetch::onHeaders, &f), S3E_RESULT_ERROR);
        for (int i = 0; i < 3; ++i)
            s3eDeviceYield(33);
        EXPECT_FALSE(f.headers);
    }
    for (const std::string url : {"http://a/b", "HTTPS://example.org/p?x=1"})
        EXPECT_TRUE(httpAddressAllowed(url)) << url;
}

TEST(HttpClient, CallbacksComeOnlyFromTheYieldAndNeverAfterCancel)
{
    testsupport::PlatformEnv env;
    LoopbackHttpServer server;
    server.route("/a", "abc");

    Fetch f;
    ASSERT_EQ(f.client->get(server.url("/a"), Fetch::onHeaders, &f), S3E_RESULT_SUCCESS);
    EXPECT_EQ(f.client->get(server.url("/a"), Fetch::onHeaders, &f), S3E_RESULT_ERROR);   // one at a time
    EXPECT_FALSE(f.headers);
    for (int i = 0; i < 3000 && !f.finished; ++i)
        s3eDeviceYield(33);
    EXPECT_EQ(f.body(), "abc");

    // Cancelled after its headers: no read completes, nothing is called again.
    Fetch cancelled;
    ASSERT_EQ(cancelled.client->get(server.url("/a"), Fetch::onHeaders, &cancelled), S3E_RESULT_SUCCESS);
    for (int i = 0; i < 3000 && !cancelled.headers; ++i)
        s3eDeviceYield(33);
    ASSERT_TRUE(cancelled.headers);
    cancelled.client->cancel();
    for (int i = 0; i < 20; ++i)
        s3eDeviceYield(33);
    EXPECT_EQ(cancelled.reads, 0);
    EXPECT_EQ(cancelled.client->status(), S3E_RESULT_ERROR);

    // A callback that deletes its client, while another client waits for its turn.
    struct Deleter {
        std::unique_ptr<CIwHTTP> client = std::make_unique<CIwHTTP>();
        static int32_t onHeaders(void*, void* user)
        {
            static_cast<Deleter*>(user)->client.reset();
            return 0;
        }
    } deleter;
    Fetch other;
    ASSERT_EQ(deleter.client->get(server.url("/a"), Deleter::onHeaders, &deleter), S3E_RESULT_SUCCESS);
    ASSERT_EQ(other.client->get(server.url("/a"), Fetch::onHeaders, &other), S3E_RESULT_SUCCESS);
    for (int i = 0; i < 3000 && (!other.finished || deleter.client); ++i)
        s3eDeviceYield(33);
    EXPECT_EQ(deleter.client, nullptr);
    EXPECT_EQ(other.body(), "abc");
}

} // namespace
