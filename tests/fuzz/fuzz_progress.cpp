// The player's progress files: statistics, map progress, pack progress, found
// trophies and eggs, achievements. The first byte chooses the file, the rest is
// its content.
#include <string>

#include "FuzzSupport.h"
#include "progress/Achievements.h"
#include "progress/Eggs.h"
#include "progress/MapData.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "progress/Trophies.h"

namespace {

struct ProgressRig {
    ProgressRig()
    {
        fuzz::startPlatform();
        // Built once, through the static rig, and never deleted, so it lives for the whole
        // process.
        progress = new PlayerProgress();   // the shipped packs, trophies and eggs
    }
    PlayerProgress* progress;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Function-local static, so the platform and progress are set up on the first input only.
    static ProgressRig rig;
    if (size == 0)
        return 0;
    // The first byte modulo 6 picks the file; for example 7 picks case 1 and 5 picks the
    // achievements file. That byte is then dropped, and the rest is the file's content.
    const uint8_t choice = data[0] % 6;
    ++data;
    --size;
    switch (choice) {
    case 0:
        fuzz::writeUserFile("xml/persistence/persistence.xml", data, size);
        rig.progress->load(PlayerProgress::StoredStatistics::read());
        break;
    case 1: {
        fuzz::writeUserFile("xml/persistence/maps/fuzz/map.xml", data, size);
        MapData map;
        map.path = "./maps/fuzz/";
        map.file = "map.xml";
        map.getProgress();
        break;
    }
    case 2:
        fuzz::writeUserFile("xml/persistence/maps/korvane1/mappack.xml", data, size);
        // Checked because the shipped pack list may be empty, and front() on an empty list is
        // undefined.
        if (!rig.progress->mapPacks.packs.empty())
            rig.progress->mapPacks.packs.front()->loadProgress();
        break;
    case 3:
        fuzz::writeUserFile("xml/persistence/trophies.xml", data, size);
        rig.progress->trophyList.loadProgress();
        break;
    case 4:
        fuzz::writeUserFile("xml/persistence/eggs.xml", data, size);
        rig.progress->eggList.loadProgress();
        break;
    default:
        fuzz::writeUserFile("xml/persistence/achievements.xml", data, size);
        applyAchievementFile(rig.progress->achievementList);
        break;
    }
    return 0;
}
