/*
 * Runs one HTTP GET per client on libcurl's multi interface, with progress made only when pollHttp
 * is called. libcurl's header and body callbacks fill the client's Transfer record: the status,
 * the lower-cased headers and a queue of body bytes. pollHttp then advances the transfers, checks
 * deadlines and the body rate, and calls the headers callback once before copying queued bytes
 * into the caller's read buffers. Every client is listed in a shared registry from construction to
 * destruction, so pointers can be checked after a callback may have deleted a client. A read is
 * accepted only after the headers callback has been given.
 */
#include "platform/CIwHTTP.h"

#include "platform/CurlLibrary.h"
#include "platform/PlatformState.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <vector>

namespace {

// 16 MiB. The same limit applies three ways: to an announced Content-Length in onHeaderLine, to
// the bytes counted in onBody, and to libcurl's own CURLOPT_MAXFILESIZE_LARGE.
constexpr uint32_t kDefaultBodyLimit = 16u << 20;
// Counted over every header line of every response in one transfer, including the lines of interim
// 1xx responses.
constexpr size_t kMaxHeaderBytes = 64u << 10;
constexpr size_t kMaxUrlLength = 4096;

// Trims trailing ':' and spaces, then lower-cases, so "Content-Length: " and "content-length" give
// the same key. It is also used to compare URL schemes.
std::string lowerName(std::string name)
{
    while (!name.empty() && (name.back() == ':' || name.back() == ' '))
        name.pop_back();
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// A header value as the leading decimal number, clamped to 32 bits; -1 when none.
int64_t leadingNumber(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i == text.size() || !std::isdigit(static_cast<unsigned char>(text[i])))
        return -1;
    int64_t value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<int64_t>(value * 10 + (text[i] - '0'), INT64_C(1) << 40);
    return value;
}

} // namespace

// State shared by libcurl's callbacks, pollHttp and the client's accessors. get resets all of it
// except bodyLimit.
struct CIwHTTP::Transfer {
    CIwHTTP* owner = nullptr;
    CURL* easy = nullptr;
    bool running = false;          // in the multi handle
    bool failed = false;
    CIwHTTP::Failure why = CIwHTTP::Failure::None;   // set with failed
    bool bodyDone = false;         // the transfer ended without error
    bool headersIn = false;        // the final response's headers are complete
    bool headersCalled = false;
    s3eCallback onHeaders = nullptr;
    void* headersUser = nullptr;
    uint64_t headersDeadline = 0;
    uint64_t transferDeadline = 0;
    // The body's rate: bytes arrived when the current window began, and when it began.
    uint64_t windowStart = 0;
    // At each window's start this is set to arrived, so arrived - windowBytes is the count of
    // bytes received in the current window.
    uint64_t windowBytes = 0;

    int32_t statusCode = 0;
    std::map<std::string, std::string> headers;   // lower-case names
    size_t headerBytes = 0;
    int64_t announced = -1;                        // -1: no length announced
    uint32_t bodyLimit = kDefaultBodyLimit;
    bool overLimit = false;                        // aborted for a body over bodyLimit

    // Bytes before pendingStart have already been copied out. The vector is emptied only in
    // onBody, once everything in it has been consumed, so a read never shifts the remaining bytes.
    std::vector<char> pending;                     // arrived, not yet handed over
    size_t pendingStart = 0;
    // arrived counts every body byte received, and delivered counts those copied into the caller's
    // buffers. Their difference is pendingSize().
    uint64_t arrived = 0;
    uint64_t delivered = 0;

    bool reading = false;
    char* readBuffer = nullptr;
    uint32_t readLen = 0;
    uint32_t readFilled = 0;
    uint32_t readTimeout = 0;
    uint64_t readDeadline = 0;
    s3eCallback onRead = nullptr;
    void* readUser = nullptr;

    size_t pendingSize() const { return pending.size() - pendingStart; }
};

namespace {

using platform::detail::CurlLibrary;
using platform::detail::curlLibrary;

// The clients that exist, and libcurl's multi handle once a transfer started
// (the library is opened then, not for a client that never fetches).
struct Multi {
    // Created lazily by multiHandle. live holds every constructed client, running or not, and
    // pollHttp walks this list.
    CURLM* handle = nullptr;
    std::vector<CIwHTTP::Transfer*> live;
};

Multi& multi()
{
    static Multi m;
    return m;
}

// The multi handle, made on first use; null without the library.
CURLM* multiHandle()
{
    Multi& m = multi();
    if (!m.handle) {
        if (const CurlLibrary* curl = curlLibrary())
            m.handle = curl->multi_init();
    }
    return m.handle;
}

// Used to reject a Transfer pointer taken from CURLINFO_PRIVATE, or held by pollHttp, whose client
// has since been destroyed.
bool isLive(const CIwHTTP::Transfer* t)
{
    const auto& live = multi().live;
    return std::find(live.begin(), live.end(), t) != live.end();
}

void stopEasy(CIwHTTP::Transfer& t)
{
    if (!t.easy)
        return;
    // A handle exists only where the library was opened.
    const CurlLibrary& curl = *curlLibrary();
    // Only a running handle is still in the multi handle. collectFinished removes finished handles
    // itself and clears running.
    if (t.running)
        curl.multi_remove_handle(multi().handle, t.easy);
    curl.easy_cleanup(t.easy);
    t.easy = nullptr;
    t.running = false;
}

void fail(CIwHTTP::Transfer& t, CIwHTTP::Failure why = CIwHTTP::Failure::Other)
{
    // The first reason is kept. A TooLarge failure stays TooLarge even if a time-out or fail()
    // comes later.
    if (!t.failed)
        t.why = why;
    t.failed = true;
    stopEasy(t);
}

size_t onHeaderLine(char* data, size_t size, size_t count, void* user)
{
    auto& t = *static_cast<CIwHTTP::Transfer*>(user);
    const size_t n = size * count;
    t.headerBytes += n;
    if (t.headerBytes > kMaxHeaderBytes)
        return 0;   // aborts the transfer
    std::string line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    // A status line resets the header state. The code is the number after the first space:
    // "HTTP/1.1 301 Moved" gives 301, and a line with no space gives 0.
    if (line.rfind("HTTP/", 0) == 0) {
        // A new response (after an interim 1xx one): start its headers afresh.
        t.headers.clear();
        t.announced = -1;
        const size_t space = line.find(' ');
        t.statusCode = space == std::string::npos
                           ? 0
                           : static_cast<int32_t>(std::max<int64_t>(leadingNumber(line.substr(space + 1)), 0));
        return n;
    }
    if (line.empty()) {
        // A blank line ends a header block. Only a final status (200 or more) counts, so the block
        // of a "100 Continue" does not release the headers callback. The rate window starts here,
        // counting bytes that arrived before.
        if (t.statusCode >= 200 && !t.headersIn) {
            t.headersIn = true;
            t.windowStart = platform::detail::nowMs();
            t.windowBytes = t.arrived;
        }
        return n;
    }
    const size_t colon = line.find(':');
    if (colon == std::string::npos)
        return n;
    std::string value = line.substr(colon + 1);
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t'))
        value.erase(value.begin());
    const std::string name = lowerName(line.substr(0, colon));
    if (name == "content-length") {
        t.announced = leadingNumber(value);
        // Checked before any body byte arrives. Returning 0 makes libcurl abort, and the overLimit
        // flag turns that abort into Failure::TooLarge in collectFinished.
        if (t.announced > static_cast<int64_t>(t.bodyLimit)) {
            t.overLimit = true;
            return 0;
        }
    }
    // A repeated header name keeps only its last value.
    t.headers[name] = value;
    return n;
}

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto& t = *static_cast<CIwHTTP::Transfer*>(user);
    const size_t n = size * count;
    // Checked before appending. For example, with a limit of 100, 90 bytes arrived and a 20-byte
    // chunk, the whole chunk is refused.
    if (t.arrived + n > t.bodyLimit) {
        t.overLimit = true;
        return 0;   // aborts the transfer
    }
    // Reuses the buffer only when every queued byte has been handed over. Partly consumed bytes
    // are kept, and new data is appended after them.
    if (t.pendingStart > 0 && t.pendingStart == t.pending.size()) {
        t.pending.clear();
        t.pendingStart = 0;
    }
    t.pending.insert(t.pending.end(), data, data + n);
    t.arrived += n;
    // Each chunk moves the read deadline, so a read time-out measures silence and not the length
    // of the read.
    t.readDeadline = platform::detail::nowMs() + t.readTimeout;
    return n;
}

// Copies what arrived into the pending read; true when the read is done.
bool serveRead(CIwHTTP::Transfer& t)
{
    // Copies what is both queued and still wanted. For example, with 300 bytes queued, readLen 256
    // and 100 already filled, it takes 156.
    const size_t take = std::min<size_t>(t.pendingSize(), t.readLen - t.readFilled);
    if (take > 0) {
        std::memcpy(t.readBuffer + t.readFilled, t.pending.data() + t.pendingStart, take);
        t.pendingStart += take;
        t.readFilled += static_cast<uint32_t>(take);
        t.delivered += take;
    }
    // The read ends on a full buffer or a failure. Otherwise it ends only when the body has
    // finished and nothing is left queued, so a partly filled buffer waits for more data.
    if (t.readFilled == t.readLen || t.failed)
        return true;
    return t.bodyDone && t.pendingSize() == 0;
}

void collectFinished()
{
    Multi& m = multi();
    const CurlLibrary& curl = *curlLibrary();
    int left = 0;
    // Drains every queued message. Messages other than CURLMSG_DONE are skipped.
    while (CURLMsg* msg = curl.multi_info_read(m.handle, &left)) {
        if (msg->msg != CURLMSG_DONE)
            continue;
        CIwHTTP::Transfer* t = nullptr;
        curl.easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        // Skips a handle whose client has been destroyed or whose private pointer is missing.
        if (!t || !isLive(t))
            continue;
        const CURLcode result = msg->data.result;
        curl.multi_remove_handle(m.handle, t->easy);
        t->running = false;
        if (result != CURLE_OK) {
            // TooLarge is reported both for this code's own aborts (overLimit) and for libcurl
            // refusing a file over CURLOPT_MAXFILESIZE_LARGE.
            if (t->overLimit || result == CURLE_FILESIZE_EXCEEDED)
                fail(*t, CIwHTTP::Failure::TooLarge);
            else if (result == CURLE_URL_MALFORMAT)
                fail(*t, CIwHTTP::Failure::BadAddress);
            else
                fail(*t);
            continue;
        }
        // A body shorter than announced is a broken transfer, not a short file.
        if (t->announced >= 0 && t->arrived != static_cast<uint64_t>(t->announced)) {
            fail(*t);
            continue;
        }
        t->bodyDone = true;
        // Marks the headers as in even if no final header block was seen, so the headers callback
        // still fires once.
        t->headersIn = true;
    }
}

// A transfer past its whole deadline, or whose body came slower than the least
// rate over the last window. Starts the next window when this one passed.
bool tooSlowOrTooLong(CIwHTTP::Transfer& t, uint64_t now)
{
    if (now >= t.transferDeadline)
        return true;
    // Before the headers arrive, or before a full window has passed, only the overall deadline
    // applies. For example, 800 bytes in a 10000 ms window is below 1024 and fails the transfer.
    if (!t.headersIn || now - t.windowStart < CIwHTTP::kRateWindowMs)
        return false;
    if (t.arrived - t.windowBytes < CIwHTTP::kMinWindowBytes)
        return true;
    t.windowStart = now;
    t.windowBytes = t.arrived;
    return false;
}

} // namespace

// ---------------------------------------------------------------- CIwHTTP

bool httpAddressAllowed(const std::string& url)
{
    if (url.empty() || url.size() > kMaxUrlLength)
        return false;
    for (const char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f)
            return false;
    }
    std::string scheme;
    const size_t sep = url.find("://");
    if (sep == std::string::npos)
        return false;
    scheme = lowerName(url.substr(0, sep));
    if (scheme != "http" && scheme != "https")
        return false;
    return url.size() > sep + 3 && url[sep + 3] != '/';
}

CIwHTTP::CIwHTTP()
    : t_(std::make_unique<Transfer>())
{
    t_->owner = this;
    // Registered for the client's whole life, so isLive tells pollHttp whether a callback has
    // deleted it.
    multi().live.push_back(t_.get());
}

CIwHTTP::~CIwHTTP()
{
    stopEasy(*t_);
    auto& live = multi().live;
    live.erase(std::remove(live.begin(), live.end(), t_.get()), live.end());
}

s3eResult CIwHTTP::get(const std::string& url, s3eCallback headersArrived, void* userData)
{
    // A client with an easy handle is mid-transfer, and a second GET is refused rather than
    // replacing it.
    if (t_->easy || !httpAddressAllowed(url))
        return S3E_RESULT_ERROR;
    // bodyLimit survives the reset, so setBodyLimit may be called before get.
    const uint32_t limit = t_->bodyLimit;
    *t_ = Transfer{};
    t_->owner = this;
    t_->bodyLimit = limit;
    t_->readTimeout = kDefaultTimeoutMs;
    const CurlLibrary* curl = curlLibrary();
    CURLM* handle = multiHandle();
    CURL* easy = curl && handle ? curl->easy_init() : nullptr;
    if (!easy)
        return S3E_RESULT_ERROR;
    curl->easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Redirects are not followed, so the caller sees the 3xx status itself.
    curl->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps libcurl from using signals in this process.
    curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(kDefaultTimeoutMs));
    curl->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limit));
    curl->easy_setopt(easy, CURLOPT_USERAGENT, "Quorble");
    curl->easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeaderLine);
    curl->easy_setopt(easy, CURLOPT_HEADERDATA, t_.get());
    curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl->easy_setopt(easy, CURLOPT_WRITEDATA, t_.get());
    // Lets collectFinished map a finished easy handle back to its Transfer.
    curl->easy_setopt(easy, CURLOPT_PRIVATE, t_.get());
    if (curl->multi_add_handle(handle, easy) != CURLM_OK) {
        // t_->easy stays null here, so get can be called again.
        curl->easy_cleanup(easy);
        return S3E_RESULT_ERROR;
    }
    t_->easy = easy;
    t_->running = true;
    t_->onHeaders = headersArrived;
    t_->headersUser = userData;
    // Both deadlines are counted from the start of the request. The headers deadline is checked in
    // pollHttp until the headers arrive.
    t_->headersDeadline = platform::detail::nowMs() + kDefaultTimeoutMs;
    t_->transferDeadline = platform::detail::nowMs() + kMaxTransferMs;
    return S3E_RESULT_SUCCESS;
}

s3eResult CIwHTTP::status() const
{
    return t_->failed ? S3E_RESULT_ERROR : S3E_RESULT_SUCCESS;
}

CIwHTTP::Failure CIwHTTP::failure() const
{
    return t_->failed ? t_->why : Failure::None;
}

uint32_t CIwHTTP::contentExpected() const
{
    // Without a Content-Length this grows as body bytes arrive, capped at UINT32_MAX.
    if (t_->announced >= 0)
        return contentLength();
    return static_cast<uint32_t>(std::min<uint64_t>(t_->arrived, UINT32_MAX));
}

uint32_t CIwHTTP::contentLength() const
{
    return t_->announced < 0 ? 0u : static_cast<uint32_t>(std::min<int64_t>(t_->announced, UINT32_MAX));
}

int32_t CIwHTTP::headerInt(const std::string& name) const
{
    const auto it = t_->headers.find(lowerName(name));
    if (it == t_->headers.end())
        return 0;
    const int64_t value = leadingNumber(it->second);
    // A missing header, or one with no leading digits, gives 0. Values above INT32_MAX are capped.
    return value < 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(value, INT32_MAX));
}

uint32_t CIwHTTP::contentReceived() const
{
    return static_cast<uint32_t>(std::min<uint64_t>(t_->delivered, UINT32_MAX));
}

bool CIwHTTP::contentComplete() const
{
    return t_->bodyDone && !t_->failed && t_->pendingSize() == 0;
}

int32_t CIwHTTP::responseCode() const
{
    return t_->statusCode;
}

s3eResult CIwHTTP::readDataAsync(char* buffer, uint32_t len, uint32_t timeoutMs, s3eCallback done,
                                 void* userData)
{
    // A read is refused until the headers callback has been given, or until cancel has marked it
    // so. A null buffer is accepted only with len 0.
    if (t_->reading || !t_->headersCalled || (!buffer && len > 0))
        return S3E_RESULT_ERROR;
    t_->reading = true;
    t_->readBuffer = buffer;
    t_->readLen = len;
    t_->readFilled = 0;
    t_->readTimeout = timeoutMs;
    t_->readDeadline = platform::detail::nowMs() + timeoutMs;
    t_->onRead = done;
    t_->readUser = userData;
    return S3E_RESULT_SUCCESS;
}

s3eResult CIwHTTP::readContent(char* buffer, uint32_t len, s3eCallback done, void* userData)
{
    return readDataAsync(buffer, len, kDefaultTimeoutMs, done, userData);
}

void CIwHTTP::setBodyLimit(uint32_t bytes)
{
    t_->bodyLimit = bytes;
    // Also applied to a transfer already under way, through libcurl's own limit.
    if (t_->easy)
        curlLibrary()->easy_setopt(t_->easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(bytes));
}

void CIwHTTP::cancel()
{
    // Marking the headers as called and clearing both callbacks keeps pollHttp from calling
    // anything for this client afterwards.
    stopEasy(*t_);
    if (!t_->failed)
        t_->why = Failure::Other;
    t_->failed = true;
    t_->reading = false;
    t_->onHeaders = nullptr;
    t_->onRead = nullptr;
    t_->headersCalled = true;
}

// ---------------------------------------------------------------- polling

namespace platform::detail {

void pollHttp(int32_t waitMs)
{
    Multi& m = multi();
    // With no clients there is nothing to poll, and the multi handle may not exist yet.
    if (m.live.empty())
        return;
    const bool anyRunning =
        std::any_of(m.live.begin(), m.live.end(), [](const CIwHTTP::Transfer* t) { return t->running; });
    if (anyRunning) {
        // With the real clock the yield has already waited; with the virtual one a
        // short real wait lets a local server answer before virtual time runs on.
        // A running transfer was started by the library.
        const CurlLibrary& curl = *curlLibrary();
        // With the real clock the yield has already waited. The virtual-clock wait is clamped to
        // 1–5 ms whatever waitMs is.
        if (state().virtualClock)
            curl.multi_poll(m.handle, nullptr, 0, std::clamp(waitMs, 1, 5), nullptr);
        int stillRunning = 0;
        curl.multi_perform(m.handle, &stillRunning);
        collectFinished();
    }

    const uint64_t now = nowMs();
    // The time limits are checked only for transfers that are still running.
    for (CIwHTTP::Transfer* t : m.live)
        if (!t->failed && t->easy && t->running && tooSlowOrTooLong(*t, now))
            fail(*t);

    // A callback may delete its client, and the destructor erases it from live. Iterating over a
    // copy and checking isLive keeps the loop valid.
    const std::vector<CIwHTTP::Transfer*> snapshot = m.live;
    for (CIwHTTP::Transfer* t : snapshot) {
        if (!isLive(t))
            continue;   // deleted by an earlier callback of this round
        if (!t->headersCalled) {
            // Past the headers deadline with no headers, the transfer fails, and that failure
            // itself triggers the headers callback below.
            if (!t->headersIn && !t->failed && t->easy && now >= t->headersDeadline)
                fail(*t);
            if (t->headersIn || t->failed) {
                t->headersCalled = true;
                if (t->onHeaders)
                    t->onHeaders(t->owner, t->headersUser);
                continue;   // a read started by the callback is served next time
            }
        }
        if (!t->reading)
            continue;
        bool done = serveRead(*t);
        // No byte arrived within the read time-out, so the transfer fails. The callback is still
        // given, and status() then reports the error.
        if (!done && now >= t->readDeadline) {
            fail(*t);
            done = true;
        }
        if (done) {
            // Cleared before the callback, so the callback can start the next read.
            t->reading = false;
            if (t->onRead)
                t->onRead(t->owner, t->readUser);
        }
    }
}

} // namespace platform::detail
