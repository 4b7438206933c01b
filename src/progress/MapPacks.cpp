/*
 * Keeps the map packs named by a list file, each pack's progress and, on demand, its maps.
 * MapPacks reads the list and builds one MapPack per contained path. Each MapPack reads its pack
 * file, then overlays its progress file, and reads its map list only on the first loadMaps. Packs
 * taken off the list by a reload or removal wait in retired_, and makePack hands the same object
 * back when its path is listed again. All saves go through the shared files writer, which setFiles
 * also passes to retired packs and to every map.
 */
#include "progress/MapPacks.h"

#include <algorithm>
#include <tinyxml.h>

#include "core/storage/GameFolders.h"
#include "core/storage/PlayerFile.h"
#include "core/storage/PlayerFileWriter.h"
#include "core/storage/XmlAttributes.h"
#include "core/storage/XmlDocument.h"
#include "platform/s3eDebug.h"
#include "progress/ListingAttributes.h"
#include "progress/XmlFile.h"

namespace {

const char* const kBuiltInList = "xml/maps/mappacks_korvane.xml";

// Map counts beyond this are damage, not data: they read as absent.
constexpr int32_t kMaxMapCount = 1000000;

// Only the first 80 characters of the path reach the trace, so a very long path cannot flood the
// log.
void refusePath(const char* what, const std::string& path)
{
    s3eDebugTracePrintf("Refused %s path: %.80s", what, path.c_str());
}

} // namespace

// ---------------------------------------------------------------- MapPack

MapPack::MapPack(const std::string& packPath)
    : path(packPath)
{
    readFields();
}

MapPack::MapPack(const std::string& packPath, const TiXmlElement& packFile)
    : path(packPath)
{
    readFields(packFile);
}

// totalMaps and finishedMaps are kept once maps are loaded, because loadMapList counted them from
// the maps themselves.
void MapPack::resetFields()
{
    // Back to the defaults first: a field the file no longer names must not keep
    // what an earlier read (or the missing file) left in it.
    name = "NoName";
    difficulty = 0;
    date = 9091999;
    version = 0;
    unlocked = false;
    selection_margin = 3;
    visible = true;
    completed = false;
    if (maps.empty()) {
        totalMaps = 0;
        finishedMaps = 0;
    }
}

// On an unreadable or uncontained path the fields stay at their defaults and unlocked stays false.
// After a successful read unlocked is always true.
void MapPack::readFields()
{
    resetFields();
    TiXmlDocument doc;
    if (!isContainedPath(path) || !loadXmlDocument(doc, packFilePath())) {
        s3eDebugOutputString(unreadableXmlLine("MapPack::MapPack").c_str());
        return;
    }
    if (const TiXmlElement* pack = doc.FirstChildElement("Mappack"))
        readFields(*pack);
    unlocked = true;
}

void MapPack::readFields(const TiXmlElement& packFile)
{
    resetFields();
    const Attributes at(packFile);
    // Fields missing from the element keep the defaults that resetFields just set.
    readListing(at, {visible, unlocked, completed, name, difficulty, date});
    version = at.a("version", version);
    selection_margin = at.a("selection_margin", selection_margin);
    // A count outside 0 to kMaxMapCount falls back to the current value, for example 0 after the
    // reset.
    totalMaps = at.within("totalMaps", 0, kMaxMapCount, totalMaps);
    finishedMaps = at.within("finishedMaps", 0, kMaxMapCount, finishedMaps);
    // The progress file overrides what the pack file says, so saved counts and flags win.
    loadProgress();
    unlocked = true;
}

std::vector<std::unique_ptr<MapData>>& MapPack::loadMaps(bool showLoading)
{
    // mapsRead_ is set only once a Mappack element was found. A pack file that failed to read is
    // tried again on the next call, and a pack with no usable maps is not read twice.
    if (!maps.empty() || mapsRead_)
        return maps;
    if (showLoading)
        services->showLoadingScreen("Loading...");
    TiXmlDocument doc;
    if (isContainedPath(path) && loadXmlDocument(doc, packFilePath())) {
        if (const TiXmlElement* pack = doc.FirstChildElement("Mappack")) {
            mapsRead_ = true;
            loadMapList(*pack);
            loadProgress();
        }
    }
    // The frame timer is reset even when no loading screen was shown.
    services->resetFrameTimer();
    return maps;
}

void MapPack::loadMapList(const TiXmlElement& element)
{
    // The counts are rebuilt from the maps, then saved, so the progress file matches the list just
    // read.
    totalMaps = 0;
    finishedMaps = 0;
    for (const TiXmlElement* child = element.FirstChildElement("Map"); child;
         child = child->NextSiblingElement("Map")) {
        const char* file = Attributes(*child).text("path");
        // Entries with no path or an empty path are skipped and are not counted in totalMaps.
        if (!file || !*file)
            continue;
        if (!isContainedPath(file)) {
            refusePath("map", file);
            continue;
        }
        auto map = std::make_unique<MapData>();
        map->files = files;
        map->path = path;
        map->file = file;
        map->load();
        if (map->completed)
            ++finishedMaps;
        ++totalMaps;
        maps.push_back(std::move(map));
    }
    saveProgress();
}

void MapPack::loadProgress()
{
    // Waits for pending player-file writes so that the read sees the latest save.
    settlePlayerFiles(files);
    TiXmlDocument doc;
    if (isContainedPath(path) && loadPlayerXmlDocument(doc, progressFilePath(), {"Mappack"})) {
        // Every Mappack element is applied in turn, so a later one overrides an earlier one.
        for (const TiXmlElement* pack = doc.FirstChildElement("Mappack"); pack;
             pack = pack->NextSiblingElement("Mappack")) {
            const Attributes at(*pack);
            completed = at.flag("completed", completed);
            visible = at.flag("visible", visible);
            unlocked = at.flag("unlocked", unlocked);
            totalMaps = at.within("totalMaps", 0, kMaxMapCount, totalMaps);
            finishedMaps = at.within("finishedMaps", 0, kMaxMapCount, finishedMaps);
        }
    }
    // The opening window: the first selection_margin maps not yet completed are
    // playable. A negative margin opens every one of them.
    int32_t remaining = selection_margin;
    for (auto& map : maps) {
        // With margin 3 and maps [done, open, done, open, open, open], indexes 1, 3 and 4 are
        // opened and the loop stops. A margin of 0 opens nothing. A negative margin never reaches
        // 0, so every unfinished map is opened.
        if (remaining == 0)
            break;
        if (map->completed)
            continue;
        map->visible = true;
        map->unlocked = true;
        if (remaining > 0)
            --remaining;
        map->saveProgress();
    }
}

void MapPack::saveProgress() const
{
    if (!isContainedPath(path))
        return;
    // The persistence folder must exist before the player file can be written into it.
    makeFolders("xml/persistence/" + path);
    TiXmlDocument doc;
    addXmlDeclaration(doc);
    auto* pack = new TiXmlElement("Mappack");
    pack->SetAttribute("completed", completed ? 1 : 0);
    pack->SetAttribute("visible", visible ? 1 : 0);
    pack->SetAttribute("unlocked", unlocked ? 1 : 0);
    pack->SetAttribute("totalMaps", totalMaps);
    pack->SetAttribute("finishedMaps", finishedMaps);
    doc.LinkEndChild(pack);
    savePlayerXml(files, doc, progressFilePath());
}

int32_t MapPack::percentComplete() const
{
    if (finishedMaps <= 0 || totalMaps <= 0)
        return 0;
    // The 64-bit product avoids overflow. For example, 3 of 8 maps gives 30000 / 8 = 3750, that is
    // 37.50 percent. The min caps a finishedMaps above totalMaps at 10000.
    const int64_t value = static_cast<int64_t>(finishedMaps) * 10000 / totalMaps;
    return static_cast<int32_t>(std::min<int64_t>(value, 10000));
}

std::string MapPack::percentText() const
{
    return hundredthsText(percentComplete()) + "%";
}

MapData* MapPack::unlockNextMap()
{
    // Completed maps are not skipped: the first map still locked is opened, whatever its state.
    for (auto& map : maps) {
        if (!map->unlocked) {
            map->unlocked = true;
            map->visible = true;
            return map.get();
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- MapPacks

MapPacks::MapPacks(ProgressServices& handed) : services(&handed)
{
    create(kBuiltInList, true);
}

MapPacks::MapPacks(const std::string& file, ProgressServices& handed) : services(&handed)
{
    create(file, false);
}

std::unique_ptr<MapPack> MapPacks::makePack(const std::string& packPath, const TiXmlElement* packFile)
{
    // A pack taken off the list by an earlier reload comes back as the same object,
    // read again: its pack file may have arrived or changed since.
    for (auto it = retired_.begin(); it != retired_.end(); ++it) {
        // Only the first retired pack with this path is reused. Its loaded maps stay, because
        // readFields does not clear them.
        if ((*it)->path == packPath) {
            std::unique_ptr<MapPack> pack = std::move(*it);
            retired_.erase(it);
            // The writer and services are set again because setFiles may have changed them while
            // the pack was retired.
            pack->files = files;
            pack->services = services;
            if (packFile)
                pack->readFields(*packFile);
            else
                pack->readFields();
            return pack;
        }
    }
    auto pack = packFile ? std::make_unique<MapPack>(packPath, *packFile) : std::make_unique<MapPack>(packPath);
    pack->files = files;
    pack->services = services;
    return pack;
}

void MapPacks::setFiles(PlayerFileWriter* writer)
{
    files = writer;
    // Retired packs are updated too, so a pack revived later still saves through the current
    // writer.
    for (auto* list : {&packs, &retired_}) {
        for (auto& pack : *list) {
            pack->files = writer;
            for (auto& map : pack->maps)
                map->files = writer;
        }
    }
}

void MapPacks::create(const std::string& file, bool withSplash)
{
    listFile = file;
    // Waits for pending writes so that a list just saved by addPack or removePack is read back.
    settlePlayerFiles(files);
    TiXmlDocument doc;
    if (!loadXmlDocument(doc, listFile)) {
        s3eDebugOutputString(unreadableXmlLine("MapPacks::create").c_str());
        return;
    }
    // The splash advances from 30 by 4 per entry, so five entries end at 50. Entries without a
    // path still advance it. An unreadable list draws no splash at all.
    int progress = 30;
    if (withSplash)
        services->drawSplash(progress);
    const TiXmlElement* list = doc.FirstChildElement("Mappacks");
    if (!list)
        return;
    for (const TiXmlElement* entry = list->FirstChildElement("Mappack"); entry;
         entry = entry->NextSiblingElement("Mappack")) {
        if (const char* packPath = Attributes(*entry).text("path")) {
            if (isContainedPath(packPath))
                packs.push_back(makePack(packPath));
            else
                refusePath("pack", packPath);
        }
        progress += 4;
        if (withSplash)
            services->drawSplash(progress);
    }
}

void MapPacks::reload()
{
    services->showLoadingScreen("Loading...");
    // clear moves every pack into retired_, and create's makePack takes back each one still
    // listed.
    clear();
    create(listFile, false);
    services->resetFrameTimer();
}

void MapPacks::clear()
{
    for (auto& pack : packs)
        retired_.push_back(std::move(pack));
    packs.clear();
}

void MapPacks::addPack(const std::string& packPath, const TiXmlElement* packFile)
{
    services->showLoadingScreen("Loading...");
    if (!isContainedPath(packPath)) {
        refusePath("pack", packPath);
        services->resetFrameTimer();
        return;
    }
    settlePlayerFiles(files);
    TiXmlDocument doc;
    // A missing or unreadable list is replaced by a fresh document, so the pack is still
    // registered.
    if (!loadPlayerXmlDocument(doc, listFile)) {
        // No list yet (or a damaged one, kept aside): start a fresh list holding this pack.
        doc.Clear();
        addXmlDeclaration(doc);
    }
    TiXmlElement* list = doc.FirstChildElement("Mappacks");
    if (!list)
        list = doc.LinkEndChild(new TiXmlElement("Mappacks"))->ToElement();
    auto* entry = new TiXmlElement("Mappack");
    entry->SetAttribute("path", packPath.c_str());
    list->LinkEndChild(entry);
    // The list file is written before the pack object is made, and the new entry is appended even
    // if the path is already listed.
    savePlayerXmlAsIs(files, doc, listFile);
    packs.push_back(makePack(packPath, packFile));
    services->resetFrameTimer();
}

void MapPacks::removePack(const std::string& folderName)
{
    services->showLoadingScreen("Loading...");
    settlePlayerFiles(files);
    TiXmlDocument doc;
    if (!loadXmlDocument(doc, listFile)) {
        services->resetFrameTimer();
        return;
    }
    // For example, the folder "abc" gives "./maps/downloads/abc/", which must match exactly,
    // trailing slash included.
    const std::string target = "./maps/downloads/" + folderName + "/";
    if (TiXmlElement* list = doc.FirstChildElement("Mappacks")) {
        for (TiXmlElement* entry = list->FirstChildElement("Mappack"); entry;
             entry = entry->NextSiblingElement("Mappack")) {
            // The first attribute of each entry is compared, whatever its name.
            const TiXmlAttribute* first = entry->FirstAttribute();
            if (!first)
                continue;
            s3eDebugTracePrintf("%.60s - %.60s", first->Value(), target.c_str());
            if (target == first->Value()) {
                list->RemoveChild(entry);
                // Only the first matching entry is removed.
                break;
            }
        }
    }
    // The list is saved and reloaded even when nothing matched. The removed pack's object moves to
    // retired_ and stays alive.
    savePlayerXmlAsIs(files, doc, listFile);
    reload();
    services->resetFrameTimer();
}

int32_t MapPacks::percentComplete() const
{
    int64_t sum = 0;
    int64_t visibleCount = 0;
    for (const auto& pack : packs) {
        if (!pack->visible)
            continue;
        sum += pack->percentComplete();
        ++visibleCount;
    }
    // The average truncates: packs at 5000 and 2501 give 7501 / 2 = 3750.
    return visibleCount == 0 ? 0 : static_cast<int32_t>(sum / visibleCount);
}

void MapPacks::revealNextPack()
{
    for (auto& pack : packs) {
        // Only the first hidden pack is revealed, and its progress is saved at once. When every
        // pack is visible, nothing changes.
        if (!pack->visible) {
            pack->visible = true;
            pack->unlocked = true;
            pack->saveProgress();
            return;
        }
    }
}
