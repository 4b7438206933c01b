#include "progress/MapDownloader.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>
#include <tinyxml.h>

#include "core/LinkSettings.h"
#include "core/XmlDocument.h"
#include "platform/CIwHTTP.h"
#include "platform/FileLinks.h"
#include "platform/ImageHeader.h"
#include "platform/s3eDebug.h"
#include "platform/s3eFile.h"
#include "platform/s3eTimer.h"
#include "progress/MapPacks.h"

namespace {

const std::string kRoot = "xml/maps/downloads/";
const std::string kTemp = kRoot + "temp/";
const char kPngSignature[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
// The name a pack file is read under in its folder.
const char* const kPackFile = "mappack.xml";

bool endsWithNoCase(const std::string& text, const std::string& tail)
{
    if (text.size() < tail.size())
        return false;
    return std::equal(tail.begin(), tail.end(), text.end() - static_cast<std::ptrdiff_t>(tail.size()),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

bool isAddress(const std::string& text)
{
    return !text.empty() && text.find('.') != std::string::npos && text.find('/') != std::string::npos;
}

// A status the server would give again: a client error other than a time-out or
// too many requests.
bool finalStatus(int32_t code)
{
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
        shown += u >= 0x20 && u < 0x7f ? c : '?';
    }
    return url.size() > kLongest ? shown + "..." : shown;
}

} // namespace

// ---------------------------------------------------------------- names

namespace download {

std::string fileNameOf(const std::string& url)
{
    const size_t slash = url.find_last_of("/\\");
    std::string name = slash == std::string::npos ? url : url.substr(slash + 1);
    const size_t query = name.rfind('?');
    if (query != std::string::npos)
        name.erase(query);
    return name;
}

std::string safeName(const std::string& name)
{
    std::string out;
    for (const char c : name) {
        if (out.size() == MapDownloader::kMaxNameLength)
            break;
        const auto u = static_cast<unsigned char>(c);
        out += (std::isalnum(u) && u < 0x80) || c == '-' || c == '_' || c == '.' ? c : '_';
    }
    if (out.empty() || out == "." || out == "..")
        return {};
    return out;
}

bool codeAllowed(const std::string& code)
{
    return std::all_of(code.begin(), code.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (std::isalnum(u) && u < 0x80) || c == '-' || c == '_';
    });
}

std::string codeBase()
{
    return linkSetting("short_link_base");
}

} // namespace download

// ---------------------------------------------------------------- MapDownloader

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
    const uint64_t serial = nextSerial_++;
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
    Batch batch = std::move(*found);
    batches_.erase(batches_.begin() + (found - batches_.data()));
    if (!queue_.empty() && queue_.front().batch == id && state_ != Idle) {
        if (client_)
            client_->cancel();
        client_.reset();
        buffer_.clear();
        buffer_.shrink_to_fit();
        haveBuffer_ = false;
        state_ = Idle;
    }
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
    const int32_t doublings = std::clamp(headBatch().errors - 1, 0, 5);
    head.retryAt = s3eTimerGetMs() + std::min(kFirstRetryWaitMs << doublings, kLongestRetryWaitMs);
}

void MapDownloader::tell(const std::string& what) const
{
    if (tell_)
        tell_(kFailedText + what);
}

void MapDownloader::removeStoredFiles(const Batch& batch, const std::string& folder)
{
    const std::string inside = kRoot + folder + "/";
    for (const std::string& file : batch.storedFiles)
        if (file.compare(0, inside.size(), inside) == 0 && !userPathHasLink(file))
            s3eFileDelete(file.c_str());
    const std::string mark = inside + kUnfinishedFile;
    if (!userPathHasLink(mark))
        s3eFileDelete(mark.c_str());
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

bool MapDownloader::makeFolder(const std::string& gamePath)
{
    if (s3eFileMakeDirectory(gamePath.c_str()) != S3E_RESULT_SUCCESS)
        return false;
    if (!queue_.empty())
        headBatch().madeFolders.push_back(gamePath);
    return true;
}

void MapDownloader::makeDownloadFolders()
{
    for (const char* folder : {"xml/", "xml/maps/", "xml/maps/downloads", "xml/maps/downloads/temp",
                               "xml/maps/downloads/misc"})
        if (!userPathHasLink(folder))
            makeFolder(folder);
}

void MapDownloader::removeUnfinishedPacks()
{
    s3eFileList* list = s3eFileListDirectory(kRoot.c_str());
    if (!list)
        return;
    std::vector<std::string> unfinished;
    char name[256];
    while (s3eFileListNext(list, name, sizeof name) == S3E_RESULT_SUCCESS) {
        const std::string folder = name;
        const std::string mark = kRoot + folder + "/" + kUnfinishedFile;
        if (download::safeName(folder) == folder && !userPathHasLink(kRoot + folder) && !userPathHasLink(mark)
            && s3eFileCheckExists(mark.c_str()))
            unfinished.push_back(folder);
    }
    s3eFileListClose(list);
    if (unfinished.empty())
        return;
    MapPacks* packs = downloadedPacks_ ? downloadedPacks_() : nullptr;
    for (const std::string& folder : unfinished) {
        s3eDebugTracePrintf("Removing the unfinished pack %.100s", folder.c_str());
        if (packs)
            packs->removePack(folder);
        // The folder was made fresh for the pack: everything in it came with the batch.
        const std::string inside = kRoot + folder + "/";
        if (s3eFileList* files = s3eFileListDirectory(inside.c_str())) {
            std::vector<std::string> names;
            while (s3eFileListNext(files, name, sizeof name) == S3E_RESULT_SUCCESS)
                names.push_back(inside + name);
            s3eFileListClose(files);
            for (const std::string& file : names)
                if (!userPathHasLink(file))
                    s3eFileDelete(file.c_str());
        }
        s3eFileDelete(inside.c_str());
    }
}

bool MapDownloader::pickHead()
{
    const uint64_t now = s3eTimerGetMs();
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
    client_.reset();
}

void MapDownloader::update()
{
    const uint64_t now = s3eTimerGetMs();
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
        if (batch.deadline == 0)
            batch.deadline = now + kMaxBatchMs;
        fileName_ = download::fileNameOf(head.url);
        const std::string safe = download::safeName(fileName_);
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
        fileName_ = safe;
        client_ = std::move(client);
        client_->setBodyLimit(budget());
        state_ = Running;
        return;
    }
    if (state_ == Failed) {
        s3eDebugOutputString("ERROR");
        const CIwHTTP::Failure why = client_ ? client_->failure() : CIwHTTP::Failure::Other;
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
    const uint32_t received = std::min<uint32_t>(client_->contentReceived(), capacity_);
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
    const Entry head = queue_.front();
    if (end == std::string::npos) {
        s3eDebugOutputString("ERROR no address on a redirect page");
        failHead(true);
        return;
    }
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

bool MapDownloader::writeTemporary(const std::string& tempPath, uint32_t received)
{
    s3eFile* file = s3eFileOpen(tempPath.c_str(), "wb");
    if (!file) {
        s3eDebugTracePrintf("ERROR by writing %d", s3eFileGetError());
        return false;
    }
    bool ok = true;
    if (received > 0 && s3eFileWrite(buffer_.data(), received, 1, file) != 1) {
        s3eDebugTracePrintf("ERROR by writing %d", s3eFileGetError());
        ok = false;
    }
    s3eFileFlush(file);
    s3eFileClose(file);
    return ok;
}

void MapDownloader::store(uint32_t received)
{
    makeDownloadFolders();
    const std::string tempPath = kTemp + fileName_;
    if (userPathHasLink(tempPath)) {
        s3eDebugOutputString("ERROR a link is in the way of a download");
        failHead(false);
        return;
    }
    if (!writeTemporary(tempPath, received)) {
        s3eFileDelete(tempPath.c_str());
        failHead(false);
        return;
    }
    const Entry head = queue_.front();
    const bool inPack = head.folder != "misc";
    const bool picture = endsWithNoCase(tempPath, ".png");
    int32_t kind = KindUnknown;
    // A map or pack file is parsed here once, from what arrived; the pack's folder,
    // its maps and its entry in the list are all made from this one document.
    TiXmlDocument doc;
    if (picture) {
        kind = classify(tempPath);
    } else if (!parseXmlText(std::string_view(buffer_.data(), received), doc)) {
        s3eDebugOutputString(unreadableXmlLine().c_str());
        s3eFileDelete(tempPath.c_str());
        failHead(true);   // the same body is no XML the next time either
        return;
    } else {
        kind = kindOf(doc);
    }
    if (kind == KindImage) {
        // Only what it declares is read here; a picture damaged otherwise is kept
        // and loads as an empty texture, as it always did.
        const auto size = gfx::declaredImageSize(tempPath);
        if (size && !gfx::imageSizeAllowed(*size)) {
            s3eDebugOutputString("ERROR a picture larger than 4096 pixels a side");
            kind = KindUnknown;
        }
    }
    // A pack's own folder holds maps and pictures only: a pack inside a pack (one
    // that links to itself, say) would add packs for ever, and a map named like the
    // pack file would replace it.
    if (inPack && (kind == KindPack || fileName_ == kPackFile)) {
        s3eDebugOutputString("ERROR a pack lists a pack file");
        kind = KindUnknown;
    }
    if (kind == KindUnknown) {
        s3eFileDelete(tempPath.c_str());
        // A refused picture is refused again; other files may come right on a retry.
        failHead(picture);
        return;
    }
    std::string folder = head.folder;
    std::string target;
    const TiXmlElement* packElement = kind == KindPack ? doc.FirstChildElement("Mappack") : nullptr;
    if (packElement) {
        folder = readPack(*packElement);
        if (folder.empty()) {
            s3eFileDelete(tempPath.c_str());
            failHead(false);
            return;
        }
        target = kRoot + folder + "/" + kPackFile;
    } else {
        target = kRoot + folder + "/" + fileName_;
    }
    if (download::safeName(folder) != folder || userPathHasLink(target)) {
        s3eDebugOutputString("ERROR a link is in the way of a download");
        s3eFileDelete(tempPath.c_str());
        failHead(false);
        return;
    }
    s3eFileRename(tempPath.c_str(), target.c_str());
    headBatch().storedFiles.push_back(target);
    if (packElement) {
        // In place first, then registered from the document already read, so the
        // pack shows its name at once.
        if (MapPacks* packs = downloadedPacks_ ? downloadedPacks_() : nullptr)
            packs->addPack("./maps/downloads/" + folder + "/", packElement);
    }
    queue_.erase(std::find_if(queue_.begin(), queue_.end(), [&](const Entry& e) { return e.serial == head.serial; }));
    forgetBatchIfDone(head.batch);
}

int32_t MapDownloader::kindOf(const TiXmlDocument& doc)
{
    if (doc.FirstChildElement("Map"))
        return KindMap;
    if (doc.FirstChildElement("Mappack"))
        return KindPack;
    return KindUnknown;
}

int32_t MapDownloader::classify(const std::string& path)
{
    if (endsWithNoCase(path, ".png")) {
        char head[sizeof kPngSignature] = {};
        s3eFile* file = s3eFileOpen(path.c_str(), "rb");
        const bool png = file && s3eFileRead(head, sizeof head, 1, file) == 1
                         && std::memcmp(head, kPngSignature, sizeof head) == 0;
        if (file)
            s3eFileClose(file);
        if (png)
            return KindImage;
        s3eDebugOutputString("ERROR not a PNG picture");
        return KindUnknown;
    }
    TiXmlDocument doc;
    if (!loadXmlDocument(doc, path)) {
        s3eDebugOutputString(unreadableXmlLine().c_str());
        ++errors_;
        return KindUnknown;
    }
    return kindOf(doc);
}

std::string MapDownloader::readPack(const std::string& path)
{
    TiXmlDocument doc;
    if (!loadXmlDocument(doc, path)) {
        s3eDebugOutputString(unreadableXmlLine().c_str());
        ++errors_;
        return {};
    }
    const TiXmlElement* pack = doc.FirstChildElement("Mappack");
    return pack ? readPack(*pack) : std::string();
}

std::string MapDownloader::readPack(const TiXmlElement& pack)
{
    const char* nameText = pack.Attribute("name");
    const std::string given = nameText ? nameText : "";
    s3eDebugTracePrintf("%.120s", given.c_str());
    std::string name = download::safeName(given);
    if (name.empty())
        name = "pack";

    makeDownloadFolders();
    std::string folder;
    for (int suffix = 0; suffix < 1000; ++suffix) {
        // The suffix replaces the end of a name that is as long as a name may be.
        const std::string digits = suffix == 0 ? std::string() : std::to_string(suffix);
        const std::string candidate = name.substr(0, kMaxNameLength - digits.size()) + digits;
        const std::string gamePath = kRoot + candidate;
        if (userPathHasLink(gamePath) || s3eFileCheckExists(gamePath.c_str()))
            continue;
        if (makeFolder(gamePath)) {
            folder = candidate;
            break;
        }
        if (s3eFileGetError() != S3E_FILE_ERR_EXISTS) {
            s3eDebugTracePrintf("Other write Error %d \n", s3eFileGetError());
            countFailure();
            return {};
        }
    }
    if (folder.empty()) {
        countFailure();
        return {};
    }
    // Marked until the batch ends: a batch stopped by quitting leaves a pack that
    // the next start removes.
    if (!queue_.empty())
        headBatch().packFolders.push_back(folder);
    if (s3eFile* mark = s3eFileOpen((kRoot + folder + "/" + kUnfinishedFile).c_str(), "wb"))
        s3eFileClose(mark);

    const uint64_t batch = queue_.empty() ? 0 : queue_.front().batch;
    int32_t links = 0;
    for (const TiXmlElement* map = pack.FirstChildElement("Map"); map; map = map->NextSiblingElement("Map")) {
        const char* link = map->Attribute("link");
        if (!link)
            continue;
        if (++links > kMaxMapsPerPack) {
            countFailure();
            continue;
        }
        s3eDebugTracePrintf("%.120s", link);
        if (!enqueue(link, folder, 0, batch))
            countFailure();
    }
    if (links > kMaxMapsPerPack)
        s3eDebugTracePrintf("ERROR a pack links %d maps", links);
    return folder;
}

// ---------------------------------------------------------------- callbacks

int32_t MapDownloader::onHeaders(void* systemData, void* userData)
{
    auto& d = *static_cast<MapDownloader*>(userData);
    auto* client = static_cast<CIwHTTP*>(systemData);
    if (client != d.client_.get())
        return 0;
    if (client->status() != S3E_RESULT_SUCCESS) {
        d.state_ = Failed;
        return 0;
    }
    const uint32_t limit = d.budget();
    if (client->contentLength() > limit) {
        s3eDebugOutputString("ERROR download too large");
        d.refused_ = true;
        d.state_ = Failed;
        return 0;
    }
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
    if ((announced > 0 && received == static_cast<uint32_t>(announced)) || client->contentComplete()) {
        d.state_ = Complete;
        return 0;
    }
    const uint32_t limit = d.budget();
    if (received >= limit) {
        s3eDebugOutputString("ERROR download too large");
        d.refused_ = true;
        d.state_ = Failed;
        return 0;
    }
    const uint32_t old = d.capacity_;
    uint32_t grown = client->contentExpected() > old ? client->contentExpected() : old + 1024;
    grown = std::min(grown, limit);
    d.capacity_ = grown;
    d.buffer_.resize(static_cast<size_t>(grown) + 1, '\0');
    if (client->readContent(d.buffer_.data() + received, grown - received, &MapDownloader::onData, &d)
        != S3E_RESULT_SUCCESS)
        d.state_ = Failed;
    return 0;
}
