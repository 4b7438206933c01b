#pragma once
// The level's one door to the services of the running game: sounds, the loop's
// step, creature kinds, the player's counters, options and trophies. A level
// object reaches its own map through Entity::map(), and through its map the
// player's input and the pack and map entry being played. Each call does nothing
// (or answers the neutral value) while the part it needs does not exist, so level
// objects can be driven without a running game.
#include <cstdint>
#include <string>

struct QuorbleType;
struct Trophy;

namespace gamelinks {

void playSound(int slot);

// The player's statistics.
void countKilled();
void countSaved();
void countLevelStarted();
void addTimePlayed(int32_t seconds);
// The achievement event check (1: a creature died).
void checkAchievements(uint32_t mask);

// The main loop's step in milliseconds (33 without a game).
int64_t stepMs();
bool arcadeMode();

// The kind stored under key in the game's kinds (a default kind is added for an
// unknown key); the default prototype when there is no game.
QuorbleType* kind(const std::string& key);

void countBombExploded();
void countBurgerEaten();

// The player's vibration option, or null when there is no game.
const bool* vibrationOption();

// The trophy record of that name in the player's list, or null.
Trophy* trophyNamed(const std::string& name);

} // namespace gamelinks
