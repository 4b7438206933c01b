#pragma once
// Map packs: a list file names the packs ("xml/maps/mappacks_korvane.xml" built in,
// "xml/maps/mappacks_download.xml" downloaded); each pack has its pack file
// "xml/" + path + "mappack.xml", its progress file "xml/persistence/" + path +
// "mappack.xml" and, once opened, its maps.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "progress/MapData.h"
#include "progress/ProgressServices.h"

class PlayerFileWriter;
class TiXmlElement;

class MapPack {
public:
    // Reads the pack file and the pack progress; the maps are read later.
    explicit MapPack(const std::string& path);
    // The same from the pack file's element, already read.
    MapPack(const std::string& path, const TiXmlElement& packFile);
    MapPack(const MapPack&) = delete;
    MapPack& operator=(const MapPack&) = delete;

    // Reads the pack file and the pack progress again into this object (a reload
    // keeps the object, so pointers to it and its maps stay valid). Maps already
    // read are kept.
    void readFields();
    // The same from the pack file's element, already read.
    void readFields(const TiXmlElement& packFile);

    // The pack's maps, read on first use (behind the loading screen when asked).
    std::vector<std::unique_ptr<MapData>>& loadMaps(bool showLoading = true);
    void loadMapList(const TiXmlElement& element);
    // Reads the pack progress and opens the first selection_margin maps that are
    // not completed (all of them when it is negative).
    void loadProgress();
    void saveProgress() const;
    // Finished maps in hundredths of a percent, 0 to 10000.
    int32_t percentComplete() const;
    // "25.00%" and the like.
    std::string percentText() const;
    // Unlocks (and shows) the first map that is still locked and answers it (null
    // when none is); the caller saves it.
    MapData* unlockNextMap();

    std::string packFilePath() const { return "xml/" + path + "mappack.xml"; }
    std::string progressFilePath() const { return "xml/persistence/" + path + "mappack.xml"; }

    std::string name = "NoName";
    int32_t difficulty = 0;
    int32_t date = 9091999;
    int32_t version = 0;
    std::string path;
    bool unlocked = false;
    int32_t selection_margin = 3;
    bool visible = true;
    int32_t totalMaps = 0;
    int32_t finishedMaps = 0;
    bool completed = false;
    // Entries never move while the pack lives, so the game may hold pointers or indexes.
    std::vector<std::unique_ptr<MapData>> maps;
    // Saves go through it, and reads wait for it, when set (the maps' too); not owned.
    PlayerFileWriter* files = nullptr;
    // Show the loading screen while the maps are read; not owned.
    ProgressServices* services = &ProgressServices::none();

private:
    void resetFields();

    bool mapsRead_ = false;
};

class MapPacks {
public:
    // The built-in list, advancing the start-up splash per pack. The services
    // (not owned) draw the splash and the loading screen, for the packs too.
    explicit MapPacks(ProgressServices& services = ProgressServices::none());
    // Another list (the downloaded packs), read without the splash.
    explicit MapPacks(const std::string& listFile, ProgressServices& services = ProgressServices::none());
    MapPacks(const MapPacks&) = delete;
    MapPacks& operator=(const MapPacks&) = delete;

    void create(const std::string& file, bool withSplash);
    // Reads the list file again. Packs that are still listed keep their objects
    // (and loaded maps) and read their pack files again; packs that are gone stay alive until this list is
    // deleted, so pointers the game holds never dangle.
    void reload();
    // Takes every pack off the list (they stay alive, see reload).
    void clear();
    // Registers a pack path in the list file and in the list; packFile, when given,
    // is the pack file's element, already read (it is not read again).
    void addPack(const std::string& packPath, const TiXmlElement* packFile = nullptr);
    // Removes the downloaded pack of that folder name from the list file and reloads.
    void removePack(const std::string& folderName);
    // Average of the visible packs' percentages; 0 when no pack is visible.
    int32_t percentComplete() const;
    // Shows and unlocks the first hidden pack.
    void revealNextPack();
    // Sends the saves of the list, its packs and their maps through files.
    void setFiles(PlayerFileWriter* writer);

    std::vector<std::unique_ptr<MapPack>> packs;
    std::string listFile;
    PlayerFileWriter* files = nullptr;   // not owned
    ProgressServices* const services;   // not owned

private:
    std::unique_ptr<MapPack> makePack(const std::string& packPath, const TiXmlElement* packFile = nullptr);

    std::vector<std::unique_ptr<MapPack>> retired_;
};
