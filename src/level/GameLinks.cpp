/*
 * Bridges from level code to the running game. Each function looks up Game::existing(), and when
 * there is no game it does nothing or returns a neutral value: 33 ms, false, null or the default
 * creature kind. The counters go to the player's progress record, so they only count while one
 * exists.
 */
#include "level/GameLinks.h"

#include "core/Game.h"
#include "core/SoundManager.h"
#include "level/QuorbleType.h"
#include "progress/Achievements.h"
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

QuorbleType* kind(const std::string& key)
{
    Game* game = Game::existing();
    if (!game) return &gDefaultQuorbleType;
    // Indexing with an unknown key adds a default kind, so this never returns null while a game
    // exists.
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
    // A pointer lets callers read the option's current value each time, including after it is
    // changed.
    return game ? &game->settings.vibration_enabled : nullptr;
}

Trophy* trophyNamed(const std::string& name)
{
    PlayerProgress* p = progress();
    // Without progress, or without a trophy of that name, the result is null.
    return p ? p->trophyList.find(name) : nullptr;
}

} // namespace gamelinks
