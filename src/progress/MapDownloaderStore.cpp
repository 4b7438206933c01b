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
using download::kTemp;

// The file half of the downloader: what a finished transfer brings is checked
// and stored below the downloads folder, packs are read and registered, folders
// are made, and what a cancelled or unfinished batch left is removed.

namespace {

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

} // namespace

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

} // namespace download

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
