#include "level/GameLinks.h"

#include "core/Game.h"
#include "core/InputManager.h"
#include "core/SoundManager.h"
#include "level/Map.h"
#include "level/QuorbleType.h"
#include "progress/Achievements.h"
#include "progress/MapData.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "progress/Trophies.h"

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

// The step length of the main loop in milliseconds.
int64_t stepMs()
{
    Game* game = Game::existing();
    return game ? static_cast<int64_t>(game->stepMs) : 33;
}

bool arcadeMode()
{
    Game* game = Game::existing();
    return game && game->arcade;
}

std::string currentPackPath()
{
    Game* game = Game::existing();
    const MapPack* pack = game ? game->play.pack : nullptr;
    return pack ? pack->path : std::string();
}

QuorbleType* kind(const std::string& key)
{
    Game* game = Game::existing();
    if (!game) return &gDefaultQuorbleType;
    return &game->creatureKinds[key];
}

void countBombExploded()
{
    if (PlayerProgress* p = progress()) p->bombs_exploded += 1;
}

void countBurgerEaten()
{
    if (PlayerProgress* p = progress()) p->burgers_eaten += 1;
}

const bool* vibrationOption()
{
    Game* game = Game::existing();
    return game ? &game->settings.vibration_enabled : nullptr;
}

void shakeCamera(double amplitude, double seconds)
{
    if (Map* map = gamelinks::currentMap()) map->camera.shake(amplitude, seconds);
}

Trophy* trophyNamed(const std::string& name)
{
    PlayerProgress* p = progress();
    return p ? p->trophyList.find(name) : nullptr;
}

} // namespace gamelinks
