#include "progress/PlaySession.h"

#include <string>

#include "core/EventLog.h"
#include "progress/Achievements.h"
#include "progress/MapData.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "progress/ProgressServices.h"
#include "progress/Trophies.h"

MapData* PlaySession::currentMapData() const
{
    if (!pack_ || mapEntry_ < 0)
        return nullptr;
    auto& maps = pack_->maps;
    if (static_cast<size_t>(mapEntry_) >= maps.size())
        return nullptr;
    return maps[static_cast<size_t>(mapEntry_)].get();
}

int32_t PlaySession::record(FinishedRun& run)
{
    MapData* data = currentMapData();
    if (!data)
        return -1;
    PlayerProgress* progress = services_.playerProgress();

    int32_t rank = -1;
    const bool passed = run.score >= data->points_needed;
    const bool trophyFound = passed && run.trophy;
    MapData* unlocked = nullptr;
    if (passed) {
        events_.logEventWithParams("Level Completed", false, "name", data->name, "points",
                                   std::to_string(run.score));
        if (Trophy* trophy = run.trophy) {
            events_.logEventWithParams("Trophy Found", false, "name", trophy->name);
            trophy->found = true;
            run.score += kTrophyBonus;
        }
        checkAchievements(progress, 3);
        if (progress)
            progress->countPassedRun(run.score);
        rank = data->addHighScore(run.score, run.timeMs);
    }

    if (!passed && !data->completed) {
        events_.logEventWithParams("Level Failed", false, "name", data->name);
    } else if (!data->completed) {
        data->completed = true;
        if (pack_) {
            pack_->finishedMaps += 1;
            unlocked = pack_->unlockNextMap();
        }
    }
    // Everything is kept at once, so that a game closed on the level-end screen
    // loses nothing: first the map won, then what counts it, the next map last.
    // A save that stops after any file leaves a state the player can accept:
    // never the next map open while the map won is not completed.
    data->saveProgress();
    saveRunStatistics();
    if (trophyFound && progress)
        progress->trophyList.save();
    if (pack_)
        pack_->saveProgress();
    if (unlocked)
        unlocked->saveProgress();
    return rank;
}

MapData* PlaySession::advance()
{
    if (!pack_)
        return nullptr;
    auto& maps = pack_->loadMaps(true);
    const int next = mapEntry_ + 1;
    if (next >= 0 && static_cast<size_t>(next) < maps.size()) {
        mapEntry_ = next;
        MapData& data = *maps[static_cast<size_t>(next)];
        data.saveProgress();
        events_.logEventWithParams("Next Level Started", false, "name", data.name);
        return &data;
    }
    if (!services_.arcadeMode())
        return nullptr;
    // Arcade: after the first built-in pack comes the second; any other pack starts again.
    if (PlayerProgress* progress = services_.playerProgress()) {
        auto& packs = progress->mapPacks.packs;
        if (packs.size() > 1 && packs[0].get() == pack_)
            pack_ = packs[1].get();
    }
    auto& firstMaps = pack_->loadMaps(true);
    if (firstMaps.empty())
        return nullptr;
    mapEntry_ = 0;
    return firstMaps[0].get();
}

void PlaySession::saveRunStatistics() const
{
    if (PlayerProgress* progress = services_.playerProgress()) {
        progress->save();
        progress->achievementList.save();
    }
}
