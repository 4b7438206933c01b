// The level's restart, next-level and finish actions (button callbacks of the
// pause menu and the level-end screen).
#include "core/Game.h"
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
    Game* game = Game::existing();
    if (!game) return;
    MapData* current = game->currentMapData();
    game->eventLog.logEventWithParams("Level Restarted", false, "name", current ? current->name : std::string());
    if (game->progress) {
        game->progress->save();
        game->progress->achievementList.save();
    }
    if (current) startLevel(MapData(*current), true);
}

void Map::nextLevel()
{
    Game* game = Game::existing();
    if (!game) return;
    if (MapData* current = game->currentMapData()) current->saveProgress();
    if (game->progress) {
        game->progress->save();
        game->progress->achievementList.save();
        game->progress->trophyList.save();
        game->progress->eggList.save();
    }
    if (!game->currentPack) return;

    auto& maps = game->currentPack->loadMaps(true);
    const int next = game->currentMapEntry + 1;
    if (next >= 0 && static_cast<size_t>(next) < maps.size()) {
        game->currentMapEntry = next;
        MapData& data = *maps[static_cast<size_t>(next)];
        data.saveProgress();
        game->eventLog.logEventWithParams("Next Level Started", false, "name", data.name);
        startLevel(MapData(data), false);
        return;
    }

    if (!game->arcade) {
        exitToMapPacks();
        return;
    }
    // Arcade: after the first built-in pack comes the second; any other pack starts again.
    if (game->progress) {
        auto& packs = game->progress->mapPacks.packs;
        if (packs.size() > 1 && packs[0].get() == game->currentPack) game->currentPack = packs[1].get();
    }
    auto& firstMaps = game->currentPack->loadMaps(true);
    if (firstMaps.empty()) return;
    game->currentMapEntry = 0;
    startLevel(MapData(*firstMaps[0]), false);
}

void Map::finishLevel()
{
    Map* map = gamelinks::currentMap();
    if (map && map->levelOverlay) map->levelOverlay->showLevelEnd();
}
