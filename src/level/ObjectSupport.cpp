#include "level/ObjectSupport.h"

#include "core/Game.h"
#include "level/GameLinks.h"
#include "level/Map.h"
#include "level/QuorbleType.h"
#include "progress/PlayerProgress.h"
#include "progress/Trophies.h"

namespace objectlinks {

namespace {
PlayerProgress* progress()
{
    Game* game = Game::existing();
    return game ? game->progress : nullptr;
}
} // namespace

int32_t tileCount(int32_t size, int32_t tile)
{
    if (tile <= 0 || size <= 0) return 0;
    const int32_t count = size / tile;
    return count < kMaxTilesAcross ? count : kMaxTilesAcross;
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

} // namespace objectlinks
