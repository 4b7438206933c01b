#include "progress/MapDownloader.h"

#include <algorithm>
#include <cctype>
#include <cstring>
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

bool MapDownloader::enqueue(std::string url, std::string folder, int32_t redirects)
{
    if (!isAddress(url)) {
        if (!download::codeAllowed(url)) {
            s3eDebugOutputString("Refused a pack code with other characters than letters and digits");
            return false;
        }
        url = download::codeBase() + url;
    }
    queue_.push_back(Entry{std::move(url), std::move(folder), redirects, nextSerial_++});
    batchSize_ = static_cast<int32_t>(std::min<size_t>(queue_.size(), INT32_MAX));
    return true;
}

bool MapDownloader::download(std::string text)
{
    return enqueue(std::move(text), "misc");
}

uint32_t MapDownloader::budget() const
{
    const uint64_t left = batchBytes_ >= kMaxBatchBytes ? 0 : kMaxBatchBytes - batchBytes_;
    return static_cast<uint32_t>(std::min<uint64_t>(left, kMaxFileBytes));
}

void MapDownloader::cancelBatch()
{
    s3eDebugOutputString("Cancel All!!!");
    if (client_)
        client_->cancel();
    client_.reset();
    buffer_.clear();
    buffer_.shrink_to_fit();
    haveBuffer_ = false;
    if (!queue_.empty()) {
        tell("too many errors (" + shownAddress(queue_.front().url) + ")");
        if (MapPacks* packs = downloadedPacks_ ? downloadedPacks_() : nullptr)
            packs->removePack(queue_.front().folder);
        // Listed nowhere now: its pack file and maps go with it.
        removeStoredFiles(queue_.front().folder);
    }
    queue_.clear();
    errors_ = 0;
    state_ = Idle;
    // Newest first, so a folder made inside another one goes before it.
    for (auto folder = madeFolders_.rbegin(); folder != madeFolders_.rend(); ++folder)
        if (!userPathHasLink(*folder))
            s3eFileDelete(folder->c_str());   // removes a folder only while it is empty
    forgetBatchIfDone();
}

void MapDownloader::failHead(bool final)
{
    ++errors_;
    if (queue_.empty())
        return;
    const Entry& head = queue_.front();
    if (final || toldSerial_ != head.serial)
        tell(shownAddress(head.url));
    if (final) {
        queue_.pop_front();
        forgetBatchIfDone();
        return;
    }
    toldSerial_ = head.serial;
    const int32_t doublings = std::clamp(errors_ - 1, 0, 5);
    retryAt_ = s3eTimerGetMs() + std::min(kFirstRetryWaitMs << doublings, kLongestRetryWaitMs);
}

void MapDownloader::tell(const std::string& what) const
{
    if (tell_)
        tell_(kFailedText + what);
}

void MapDownloader::removeStoredFiles(const std::string& folder)
{
    if (std::find(packFolders_.begin(), packFolders_.end(), folder) == packFolders_.end())
        return;
    const std::string inside = kRoot + folder + "/";
    for (const std::string& file : storedFiles_)
        if (file.compare(0, inside.size(), inside) == 0 && !userPathHasLink(file))
            s3eFileDelete(file.c_str());
}

void MapDownloader::forgetBatchIfDone()
{
    if (!queue_.empty())
        return;
    batchBytes_ = 0;
    madeFolders_.clear();
    packFolders_.clear();
    storedFiles_.clear();
}

bool MapDownloader::makeFolder(const std::string& gamePath)
{
    if (s3eFileMakeDirectory(gamePath.c_str()) != S3E_RESULT_SUCCESS)
        return false;
    madeFolders_.push_back(gamePath);
    return true;
}

void MapDownloader::makeDownloadFolders()
{
    for (const char* folder : {"xml/", "xml/maps/", "xml/maps/downloads", "xml/maps/downloads/temp",
                               "xml/maps/downloads/misc"})
        if (!userPathHasLink(folder))
            makeFolder(folder);
}

void MapDownloader::finishTransfer()
{
    buffer_.clear();
    buffer_.shrink_to_fit();
    haveBuffer_ = false;
    state_ = Idle;
    if (client_)
        client_->cancel();
    client_.reset();
    forgetBatchIfDone();
}

void MapDownloader::update()
{
    if (errors_ > 10) {
        cancelBatch();
        return;
    }
    if (state_ == Idle && !queue_.empty()) {
        if (queue_.front().serial == toldSerial_ && s3eTimerGetMs() < retryAt_)
            return;   // the head failed a moment ago: the server gets a rest
        const Entry& head = queue_.front();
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
        failHead(false);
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
    batchBytes_ += received;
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
    queue_.pop_front();
    // The next address keeps the entry's folder, so a pack's map that moved still
    // reaches its pack.
    if (!httpAddressAllowed(next) || !enqueue(next, head.folder, head.redirects + 1)) {
        s3eDebugOutputString("ERROR redirect to an address that is not http or https");
        ++errors_;   // the head is gone already: the same page would name the same address
        tell(shownAddress(next));
    }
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
    int32_t kind = classify(tempPath);
    const bool picture = endsWithNoCase(tempPath, ".png");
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
    if (kind == KindPack) {
        folder = readPack(tempPath);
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
    storedFiles_.push_back(target);
    if (kind == KindPack) {
        // In place first, then registered and the list read again, so the pack
        // shows its name and maps at once.
        if (MapPacks* packs = downloadedPacks_ ? downloadedPacks_() : nullptr) {
            packs->addPack("./maps/downloads/" + folder + "/");
            packs->reload();
        }
    }
    queue_.pop_front();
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
    if (doc.FirstChildElement("Map"))
        return KindMap;
    if (doc.FirstChildElement("Mappack"))
        return KindPack;
    return KindUnknown;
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
    if (!pack)
        return {};
    const char* nameText = pack->Attribute("name");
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
            packFolders_.push_back(candidate);
            break;
        }
        if (s3eFileGetError() != S3E_FILE_ERR_EXISTS) {
            s3eDebugTracePrintf("Other write Error %d \n", s3eFileGetError());
            ++errors_;
            return {};
        }
    }
    if (folder.empty()) {
        ++errors_;
        return {};
    }

    int32_t links = 0;
    for (const TiXmlElement* map = pack->FirstChildElement("Map"); map; map = map->NextSiblingElement("Map")) {
        const char* link = map->Attribute("link");
        if (!link)
            continue;
        if (++links > kMaxMapsPerPack) {
            ++errors_;
            continue;
        }
        s3eDebugTracePrintf("%.120s", link);
        if (!enqueue(link, folder))
            ++errors_;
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
