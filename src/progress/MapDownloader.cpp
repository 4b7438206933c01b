/*
 * Runs the network side of map-pack downloads: a queue of entries grouped into batches, one HTTP
 * transfer at a time, retry waits and each batch's failure, byte and time limits. update(), called
 * once per step, is the only driver: it cancels batches over a limit, starts the head's transfer,
 * and turns a Failed or Complete state into failHead(), followRedirect() or store(). The static
 * onHeaders and onData callbacks only size buffer_, ask for more data and set state_, capacity_
 * and refused_ for update() to read. A batch is erased only once no queued entry names it, which
 * headBatch() relies on.
 */
#include "progress/MapDownloader.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <tinyxml.h>

#include "core/LinkSettings.h"
#include "core/storage/XmlDocument.h"
#include "platform/CIwHTTP.h"
#include "platform/FileLinks.h"
#include "platform/ImageHeader.h"
#include "platform/s3eDebug.h"
#include "platform/s3eFile.h"
#include "platform/s3eTimer.h"
#include "progress/MapPacks.h"

using download::kRoot;

// The network half of the downloader: the queue, its batches, retries and
// failures, and the transfers. What arrives is stored by MapDownloaderStore.cpp.

namespace {

bool isAddress(const std::string& text)
{
    // "a.b/c" counts as an address; "Pack_7" has neither character and becomes a pack code with
    // the short-link base in front.
    return !text.empty() && text.find('.') != std::string::npos && text.find('/') != std::string::npos;
}

// A status the server would give again: a client error other than a time-out or
// too many requests.
bool finalStatus(int32_t code)
{
    // Example: 404 drops the file at once; 408, 429 and any 5xx are retried after a wait.
    return code >= 400 && code < 500 && code != 408 && code != 429;
}

// An address as a line of the banner: printable ASCII only, and not longer than
// the banner is wide.
std::string shownAddress(const std::string& url)
{
    constexpr size_t kLongest = 60;
    std::string shown;
    for (const char c : url.substr(0, kLongest)) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes outside 0x20..0x7e become '?', so control characters from a typed or redirected
        // address never reach the banner; a 70-character address shows its first 60 and "...".
        shown += u >= 0x20 && u < 0x7f ? c : '?';
    }
    return url.size() > kLongest ? shown + "..." : shown;
}

} // namespace

namespace download {

bool codeAllowed(const std::string& code)
{
    return std::all_of(code.begin(), code.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // std::isalnum may accept bytes above 0x7f in some locales; u < 0x80 keeps codes to ASCII
        // letters and digits.
        return (std::isalnum(u) && u < 0x80) || c == '-' || c == '_';
    });
}

std::string codeBase()
{
    return linkSetting("short_link_base");
}

} // namespace download

MapDownloader::MapDownloader(std::function<MapPacks*()> downloadedPacks,
                             std::function<void(const std::string&)> tell)
    : downloadedPacks_(std::move(downloadedPacks))
    , tell_(std::move(tell))
{
}

MapDownloader::~MapDownloader()
{
    if (client_)
        client_->cancel();
    client_.reset();
    queue_.clear();
}

bool MapDownloader::enqueue(std::string url, std::string folder, int32_t redirects, uint64_t batch)
{
    if (!isAddress(url)) {
        if (!download::codeAllowed(url)) {
            s3eDebugOutputString("Refused a pack code with other characters than letters and digits");
            return false;
        }
        url = download::codeBase() + url;
    }
    // Serials start at 1, so a batch argument of 0 can mean "new batch".
    const uint64_t serial = nextSerial_++;
    // A batch that is already finished or cancelled is not rejoined: the entry starts a fresh
    // batch whose id is its own serial.
    if (batch == 0 || !batchOf(batch)) {
        batch = serial;
        batches_.emplace_back();
        batches_.back().id = serial;
    }
    queue_.push_back(Entry{std::move(url), std::move(folder), redirects, serial, batch});
    batchSize_ = static_cast<int32_t>(std::min<size_t>(queue_.size(), INT32_MAX));
    return true;
}

bool MapDownloader::download(std::string text)
{
    // Copied before the move, since enqueue() takes the text by value and may prefix it.
    const std::string typed = text;
    if (enqueue(std::move(text), "misc"))
        return true;
    tell(shownAddress(typed));
    return false;
}

MapDownloader::Batch* MapDownloader::batchOf(uint64_t id)
{
    const auto it = std::find_if(batches_.begin(), batches_.end(), [id](const Batch& b) { return b.id == id; });
    return it == batches_.end() ? nullptr : &*it;
}

MapDownloader::Batch& MapDownloader::headBatch()
{
    // Every queued entry has its batch: one is forgotten only when none of its
    // entries is left.
    return *batchOf(queue_.front().batch);
}

uint32_t MapDownloader::budget() const
{
    uint64_t used = 0;
    if (!queue_.empty())
        for (const Batch& b : batches_)
            if (b.id == queue_.front().batch)
                used = b.bytes;
    // Example: a batch that has received 15.5 MiB leaves 0.5 MiB, so the next file may be at most
    // that; at 16 MiB or more the budget is 0.
    const uint64_t left = used >= kMaxBatchBytes ? 0 : kMaxBatchBytes - used;
    return static_cast<uint32_t>(std::min<uint64_t>(left, kMaxFileBytes));
}

bool MapDownloader::waiting() const
{
    if (state_ != Idle || queue_.empty())
        return false;
    const uint64_t now = s3eTimerGetMs();
    return std::all_of(queue_.begin(), queue_.end(), [now](const Entry& e) { return now < e.retryAt; });
}

void MapDownloader::cancelBatch(uint64_t id, const std::string& why)
{
    s3eDebugOutputString("Cancel All!!!");
    Batch* found = batchOf(id);
    if (!found)
        return;
    // Moved out before erasing, so its folder and file lists outlive its slot in batches_.
    Batch batch = std::move(*found);
    batches_.erase(batches_.begin() + (found - batches_.data()));
    // Only a transfer of this batch is stopped; one of another batch keeps running.
    if (!queue_.empty() && queue_.front().batch == id && state_ != Idle) {
        if (client_)
            client_->cancel();
        client_.reset();
        buffer_.clear();
        buffer_.shrink_to_fit();
        haveBuffer_ = false;
        state_ = Idle;
    }
    // Taken before the batch's entries are erased below: its latest failure, else its first queued
    // address.
    std::string address = batch.lastFailed;
    for (const Entry& e : queue_)
        if (address.empty() && e.batch == id)
            address = e.url;
    tell(why + " (" + shownAddress(address) + ")");
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [id](const Entry& e) { return e.batch == id; }),
                 queue_.end());
    MapPacks* packs = downloadedPacks_ ? downloadedPacks_() : nullptr;
    for (const std::string& folder : batch.packFolders) {
        if (packs)
            packs->removePack(folder);
        // Listed nowhere now: its pack file and maps go with it.
        removeStoredFiles(batch, folder);
    }
    errors_ = 0;
    // Newest first, so a folder made inside another one goes before it.
    for (auto folder = batch.madeFolders.rbegin(); folder != batch.madeFolders.rend(); ++folder)
        if (!userPathHasLink(*folder))
            s3eFileDelete(folder->c_str());   // removes a folder only while it is empty
}

void MapDownloader::countFailure()
{
    // The batch count is what update() compares with kMaxBatchErrors, so a batch's eleventh
    // failure cancels it on the next step.
    ++errors_;
    if (!queue_.empty()) {
        Batch& batch = headBatch();
        ++batch.errors;
        batch.lastFailed = queue_.front().url;
    }
}

void MapDownloader::failHead(bool final)
{
    if (queue_.empty()) {
        ++errors_;
        return;
    }
    countFailure();
    Entry& head = queue_.front();
    if (final || !head.told)
        tell(shownAddress(head.url));
    if (final) {
        const uint64_t id = head.batch;
        queue_.pop_front();
        forgetBatchIfDone(id);
        return;
    }
    head.told = true;
    // countFailure() has just raised the count. Example: the first failure waits 1000 ms, the
    // third 4000 ms; from the sixth on 1000 << 5 = 32000 is capped at 30000 ms.
    const int32_t doublings = std::clamp(headBatch().errors - 1, 0, 5);
    head.retryAt = s3eTimerGetMs() + std::min(kFirstRetryWaitMs << doublings, kLongestRetryWaitMs);
}

void MapDownloader::tell(const std::string& what) const
{
    if (tell_)
        tell_(kFailedText + what);
}

void MapDownloader::forgetBatchIfDone(uint64_t id)
{
    if (std::any_of(queue_.begin(), queue_.end(), [id](const Entry& e) { return e.batch == id; }))
        return;
    Batch* batch = batchOf(id);
    if (!batch)
        return;
    for (const std::string& folder : batch->packFolders) {
        const std::string mark = kRoot + folder + "/" + kUnfinishedFile;
        if (!userPathHasLink(mark))
            s3eFileDelete(mark.c_str());
    }
    batches_.erase(batches_.begin() + (batch - batches_.data()));
}

bool MapDownloader::pickHead()
{
    const uint64_t now = s3eTimerGetMs();
    // Entries that never failed have retryAt 0 and are ready at once.
    const auto ready = std::find_if(queue_.begin(), queue_.end(), [now](const Entry& e) { return now >= e.retryAt; });
    if (ready == queue_.end())
        return false;
    if (ready != queue_.begin()) {
        // The files before it wait: it goes first, they keep their order behind it.
        Entry picked = std::move(*ready);
        queue_.erase(ready);
        queue_.push_front(std::move(picked));
    }
    return true;
}

void MapDownloader::finishTransfer()
{
    buffer_.clear();
    buffer_.shrink_to_fit();
    haveBuffer_ = false;
    state_ = Idle;
    refused_ = false;
    if (client_)
        client_->cancel();
    // After the reset, a late callback from the old client no longer matches client_ and is
    // ignored.
    client_.reset();
}

void MapDownloader::update()
{
    const uint64_t now = s3eTimerGetMs();
    // cancelBatch() erases from batches_, which ends this loop's valid range, so the step returns
    // and any other batch over a limit is handled on a later step.
    for (const Batch& batch : batches_) {
        if (batch.errors > kMaxBatchErrors) {
            cancelBatch(batch.id, "too many errors");
            return;
        }
        if (batch.deadline != 0 && now >= batch.deadline) {
            cancelBatch(batch.id, "it took too long");
            return;
        }
    }
    if (state_ == Idle && !queue_.empty()) {
        if (!pickHead())
            return;   // every file failed a moment ago: the servers get a rest
        const Entry& head = queue_.front();
        Batch& batch = headBatch();
        // The time limit starts at the batch's first request, so a batch waiting behind another is
        // not timed.
        if (batch.deadline == 0)
            batch.deadline = now + kMaxBatchMs;
        fileName_ = download::fileNameOf(head.url);
        const std::string safe = download::safeName(fileName_);
        // A retry would meet the same name or address again, so the entry is dropped as final.
        if (safe.empty() || !httpAddressAllowed(head.url)) {
            s3eDebugTracePrintf("Refused %.100s", head.url.c_str());
            failHead(true);
            return;
        }
        auto client = std::make_unique<CIwHTTP>();
        if (client->get(head.url, &MapDownloader::onHeaders, this) != S3E_RESULT_SUCCESS) {
            // Counted, so a request that can never start ends with its batch.
            s3eDebugTracePrintf("Can not start %.100s", head.url.c_str());
            failHead(false);
            return;
        }
        // From here fileName_ is the cut-down name that store() writes below kTemp.
        fileName_ = safe;
        client_ = std::move(client);
        client_->setBodyLimit(budget());
        state_ = Running;
        return;
    }
    if (state_ == Failed) {
        s3eDebugOutputString("ERROR");
        const CIwHTTP::Failure why = client_ ? client_->failure() : CIwHTTP::Failure::Other;
        // Failures other than these, such as a time-out, are retried after a wait.
        failHead(refused_ || why == CIwHTTP::Failure::TooLarge || why == CIwHTTP::Failure::BadAddress);
        finishTransfer();   // the failed client goes before the head is fetched again
        return;
    }
    if (state_ == Complete && haveBuffer_) {
        handleBody();
        return;
    }
}

void MapDownloader::handleBody()
{
    // Clamped so nothing reads past what buffer_ was sized to hold.
    const uint32_t received = std::min<uint32_t>(client_->contentReceived(), capacity_);
    // Bodies of failed statuses and redirect pages count too, so they use up the batch's budget.
    headBatch().bytes += received;
    const int32_t code = client_->responseCode();
    if (code == 301) {
        followRedirect(received);
    } else if (code != 200) {
        s3eDebugTracePrintf("ERROR status %d", code);
        failHead(finalStatus(code));
    } else {
        store(received);
    }
    finishTransfer();
}

void MapDownloader::followRedirect(uint32_t received)
{
    const std::string body(buffer_.data(), received);
    const size_t word = body.find("HREF");
    const size_t start = word == std::string::npos ? word : word + 6;
    const size_t end = start >= body.size() ? std::string::npos : body.find('"', start);
    // A copy, since the head is erased below and its batch id is still needed.
    const Entry head = queue_.front();
    if (end == std::string::npos) {
        s3eDebugOutputString("ERROR no address on a redirect page");
        failHead(true);
        return;
    }
    // Typed and pack addresses start at 0 redirects, so five pages can be followed.
    if (head.redirects >= kMaxRedirects) {
        s3eDebugOutputString("ERROR too many redirects");
        failHead(true);
        return;
    }
    const std::string next = body.substr(start, end - start);
    s3eDebugTracePrintf("%.120s", next.c_str());
    // The next address keeps the entry's folder and batch, so a pack's map that
    // moved still reaches its pack.
    if (!httpAddressAllowed(next) || !enqueue(next, head.folder, head.redirects + 1, head.batch)) {
        s3eDebugOutputString("ERROR redirect to an address that is not http or https");
        countFailure();   // the same page would name the same address
        tell(shownAddress(next));
    }
    // Only now: the batch stays while the head is its last entry.
    queue_.erase(std::find_if(queue_.begin(), queue_.end(), [&](const Entry& e) { return e.serial == head.serial; }));
    forgetBatchIfDone(head.batch);
}

int32_t MapDownloader::onHeaders(void* systemData, void* userData)
{
    auto& d = *static_cast<MapDownloader*>(userData);
    auto* client = static_cast<CIwHTTP*>(systemData);
    // A callback of a client no longer owned, reset after a finish or cancel, changes nothing.
    if (client != d.client_.get())
        return 0;
    if (client->status() != S3E_RESULT_SUCCESS) {
        d.state_ = Failed;
        return 0;
    }
    const uint32_t limit = d.budget();
    // Refused before any buffer is made; refused_ makes the failure final in update().
    if (client->contentLength() > limit) {
        s3eDebugOutputString("ERROR download too large");
        d.refused_ = true;
        d.state_ = Failed;
        return 0;
    }
    // Example: no expected length gives 1024 bytes; 200000 expected within a 1 MiB budget gives
    // 200000; max(limit, 1) keeps capacity at least 1 when the budget is 0. One more byte than
    // capacity is allocated, left as '\0'.
    d.capacity_ = client->contentExpected() == 0 ? 1024u : client->contentExpected();
    d.capacity_ = std::min(d.capacity_, std::max(limit, 1u));
    d.buffer_.assign(static_cast<size_t>(d.capacity_) + 1, '\0');
    d.haveBuffer_ = true;
    const uint32_t want = client->contentLength() > 0 ? client->contentLength() : d.capacity_;
    if (client->readDataAsync(d.buffer_.data(), want, kReadTimeoutMs, &MapDownloader::onData, &d)
        != S3E_RESULT_SUCCESS)
        d.state_ = Failed;
    return 0;
}

int32_t MapDownloader::onData(void* systemData, void* userData)
{
    auto& d = *static_cast<MapDownloader*>(userData);
    auto* client = static_cast<CIwHTTP*>(systemData);
    if (client != d.client_.get())
        return 0;
    const int32_t announced = client->headerInt("Content-Length:");
    if (client->status() != S3E_RESULT_SUCCESS) {
        d.state_ = Failed;
        return 0;
    }
    const uint32_t received = client->contentReceived();
    // A body without a Content-Length header ends only when the client reports it complete.
    if ((announced > 0 && received == static_cast<uint32_t>(announced)) || client->contentComplete()) {
        d.state_ = Complete;
        return 0;
    }
    const uint32_t limit = d.budget();
    // Reaching the budget without the body being complete would pass the file or batch limit, so
    // the transfer fails for good.
    if (received >= limit) {
        s3eDebugOutputString("ERROR download too large");
        d.refused_ = true;
        d.state_ = Failed;
        return 0;
    }
    const uint32_t old = d.capacity_;
    // Grows to a larger expected length if the client has one, else by 1024 bytes, never past the
    // budget. Example: capacity 1024 with nothing expected grows to 2048 and asks for 1024 more
    // after the 1024 received.
    uint32_t grown = client->contentExpected() > old ? client->contentExpected() : old + 1024;
    grown = std::min(grown, limit);
    d.capacity_ = grown;
    d.buffer_.resize(static_cast<size_t>(grown) + 1, '\0');
    if (client->readContent(d.buffer_.data() + received, grown - received, &MapDownloader::onData, &d)
        != S3E_RESULT_SUCCESS)
        d.state_ = Failed;
    return 0;
}
