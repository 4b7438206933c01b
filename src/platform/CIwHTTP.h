#pragma once
// The HTTP client: one GET per client object, run by libcurl's multi interface.
// Transfers advance only while the game yields (s3eDeviceYield), and every
// callback of a client is called from there, between update steps; never from
// inside a call to the client. A callback may delete its client.
//
// Everything a server sends is outside input: only http and https addresses are
// fetched, redirects are not followed (the caller sees the 3xx status and
// decides), the body is bounded, and reads time out on the platform clock. A
// whole transfer ends too: it fails when it runs longer than kMaxTransferMs, or
// when fewer than kMinWindowBytes body bytes arrive in any kRateWindowMs after the
// headers (a server that sends a byte now and then never reaches a read time-out).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/s3eTypes.h"

class CIwHTTP {
public:
    // Callbacks get the client as systemData and the caller's userData.
    CIwHTTP();
    ~CIwHTTP();   // cancels a running transfer
    CIwHTTP(const CIwHTTP&) = delete;
    CIwHTTP& operator=(const CIwHTTP&) = delete;

    // Starts a GET; headersArrived is called once the response headers are in,
    // or once the transfer failed before that. Fails at once (and calls nothing)
    // for an address that is not http:// or https://, or while a transfer runs.
    s3eResult get(const std::string& url, s3eCallback headersArrived, void* userData);
    // S3E_RESULT_ERROR once the transfer failed: network error, time-out, a body
    // over the limit, a body shorter than announced, or a cancel.
    s3eResult status() const;
    // Why a failed transfer failed, as far as a caller deciding whether to try
    // again cares: a body over the limit (announced or arrived) and an address the
    // HTTP library cannot parse fail the same way every time; anything else
    // (network, time-outs, a short body, a cancel) may pass later.
    enum class Failure { None, Other, TooLarge, BadAddress };
    Failure failure() const;
    // The announced body length, or when none was announced the bytes arrived so far.
    uint32_t contentExpected() const;
    // The body length announced in the headers; 0 when none (or not a number).
    uint32_t contentLength() const;
    // A response header as an integer (its leading decimal number); 0 when absent.
    // The name is matched without case; a trailing ':' is ignored.
    int32_t headerInt(const std::string& name) const;
    // Body bytes handed to the caller's buffers so far.
    uint32_t contentReceived() const;
    // The whole body arrived and all of it was handed over.
    bool contentComplete() const;
    int32_t responseCode() const;

    // Copies up to len body bytes into buffer (which must stay valid until the
    // callback or a cancel), then calls done: when len bytes were copied, the body
    // ended, the transfer failed, or no byte arrived for timeoutMs of the
    // platform clock (which fails the transfer).
    s3eResult readDataAsync(char* buffer, uint32_t len, uint32_t timeoutMs, s3eCallback done,
                            void* userData);
    // The same with the client's own time-out (30 s).
    s3eResult readContent(char* buffer, uint32_t len, s3eCallback done, void* userData);

    // The transfer fails as soon as more body bytes than this arrive (or are
    // announced). Default 16 MiB.
    void setBodyLimit(uint32_t bytes);
    // Stops the transfer; no callback is called afterwards.
    void cancel();

    static constexpr uint32_t kDefaultTimeoutMs = 30000;
    static constexpr uint32_t kMaxTransferMs = 120000;
    static constexpr uint32_t kRateWindowMs = 10000;
    static constexpr uint32_t kMinWindowBytes = 1024;

    struct Transfer;

private:
    std::unique_ptr<Transfer> t_;
};

// True for an address this client fetches: "http://" or "https://" (any case),
// a host, and no blank or control character.
bool httpAddressAllowed(const std::string& url);

namespace platform::detail {
// Advances every running transfer and calls due callbacks; waitMs is how long the
// yield may wait for network activity (with the virtual clock a short real wait).
void pollHttp(int32_t waitMs);
} // namespace platform::detail
