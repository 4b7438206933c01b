// The level's restart, next-level and finish actions (button callbacks of the
// pause menu and the level-end screen).
#include "level/GameLinks.h"
#include "level/LevelOverlay.h"
#include "level/Map.h"
#include "progress/MapData.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"

namespace {
// The level flow lives with the screens over the current level.
LevelOverlay* screens()
{
    // Without a current map there is no overlay, and the helpers below then do nothing.
    Map* map = gamelinks::currentMap();
    return map ? map->levelOverlay : nullptr;
}

void startLevel(const MapData& data, bool skipInfo)
{
    if (LevelOverlay* overlay = screens()) overlay->startLevel(data, skipInfo);
}

void exitToMapPacks()
{
    if (LevelOverlay* overlay = screens()) overlay->exitToMapPacks();
}
} // namespace

void Map::restartLevel()
{
    MapData* current = gamelinks::currentMapData();
    // When no map entry is being played, an empty name is logged and nothing restarts.
    gamelinks::logEvent("Level Restarted", current ? current->name : std::string());
    if (PlayerProgress* progress = gamelinks::playerProgress()) {
        progress->save();
        progress->achievementList.save();
    }
    // A copy of the current map data is started with skipInfo true, so the level begins again
    // without its info screen.
    if (current) startLevel(MapData(*current), true);
}

void Map::nextLevel()
{
    // The finished map's progress and all the player's records are saved first, so they are kept
    // even when no pack is current.
    if (MapData* current = gamelinks::currentMapData()) current->saveProgress();
    PlayerProgress* progress = gamelinks::playerProgress();
    if (progress) {
        progress->save();
        progress->achievementList.save();
        progress->trophyList.save();
        progress->eggList.save();
    }
    MapPack* pack = gamelinks::currentPack();
    if (!pack) return;

    auto& maps = pack->loadMaps(true);
    // For a pack of 10 maps played at entry 9, next is 10, which is not below the size, so the
    // pack-end handling below runs.
    const int next = gamelinks::currentMapEntry() + 1;
    if (next >= 0 && static_cast<size_t>(next) < maps.size()) {
        gamelinks::setCurrentMapEntry(next);
        MapData& data = *maps[static_cast<size_t>(next)];
        data.saveProgress();
        gamelinks::logEvent("Next Level Started", data.name);
        startLevel(MapData(data), false);
        return;
    }

    // Outside arcade mode, reaching the end of a pack returns to the pack list.
    if (!gamelinks::arcadeMode()) {
        exitToMapPacks();
        return;
    }
    // Arcade: after the first built-in pack comes the second; any other pack starts again.
    if (progress) {
        auto& packs = progress->mapPacks.packs;
        // When there are fewer than two packs, or no progress record, the finished pack stays
        // current and play starts again at its first map.
        if (packs.size() > 1 && packs[0].get() == pack) {
            pack = packs[1].get();
            gamelinks::setCurrentPack(pack);
        }
    }
    auto& firstMaps = pack->loadMaps(true);
    // An empty pack leaves the current level as it is.
    if (firstMaps.empty()) return;
    gamelinks::setCurrentMapEntry(0);
    startLevel(MapData(*firstMaps[0]), false);
}

void Map::finishLevel()
{
    Map* map = gamelinks::currentMap();
    // The end screen is shown on the map found through gamelinks, not necessarily this object.
    if (map && map->levelOverlay) map->levelOverlay->showLevelEnd();
}
