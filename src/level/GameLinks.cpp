#include "level/GameLinks.h"

#include "core/Game.h"
#include "core/InputManager.h"
#include "core/SoundManager.h"
#include "level/Map.h"
#include "progress/Achievements.h"
#include "progress/MapData.h"
#include "progress/PlayerProgress.h"

namespace gamelinks {

namespace {
PlayerProgress* progress()
{
    Game* game = Game::existing();
    return game ? game->progress : nullptr;
}
} // namespace

void playSound(int slot)
{
    Game* game = Game::existing();
    if (game && game->soundManager) game->soundManager->playSound(slot);
}

InputManager* input()
{
    Game* game = Game::existing();
    return game ? &game->inputManager : nullptr;
}

double steering()
{
    InputManager* manager = input();
    return manager ? manager->steering() : 0.0;
}

bool jumpRequested()
{
    InputManager* manager = input();
    return manager ? manager->jumpRequested() : false;
}

Map* currentMap()
{
    Game* game = Game::existing();
    return game ? game->currentMap() : nullptr;
}

MapData* currentMapData()
{
    Game* game = Game::existing();
    return game ? game->currentMapData() : nullptr;
}

int32_t pointsNeeded()
{
    static const int32_t kDefault = MapData().points_needed;
    MapData* data = currentMapData();
    return data ? data->points_needed : kDefault;
}

void countKilled()
{
    if (PlayerProgress* p = progress()) p->quorbles_killed += 1;
}

void countSaved()
{
    if (PlayerProgress* p = progress()) p->quorbles_saved += 1;
}

void countLevelStarted()
{
    if (PlayerProgress* p = progress()) p->levels_started += 1;
}

void addTimePlayed(int32_t seconds)
{
    if (PlayerProgress* p = progress()) p->time_played += seconds;
}

void checkAchievements(uint32_t mask)
{
    ::checkAchievements(mask);
}

} // namespace gamelinks
