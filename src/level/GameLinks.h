#pragma once
// The level's one door to the rest of the game: sounds, input, the current map,
// the loop's step, creature kinds, the player's counters, options and trophies. Each call does nothing
// (or answers the neutral value) while the part it needs does not exist, so level
// objects can be driven without a running game.
#include <cstdint>
#include <string>

class InputManager;
class Map;
class MapData;
struct QuorbleType;
struct Trophy;

namespace gamelinks {

void playSound(int slot);
// The game's input manager, or null when there is no game.
InputManager* input();
double steering();
bool jumpRequested();
// The map of the current in-game state, or null.
Map* currentMap();
// The pack's own entry of the current map, or null.
MapData* currentMapData();
// Points needed to pass the current map (10 when there is no current map).
int32_t pointsNeeded();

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
// The folder of the current map pack, or empty.
std::string currentPackPath();

// The kind stored under key in the game's kinds (a default kind is added for an
// unknown key); the default prototype when there is no game.
QuorbleType* kind(const std::string& key);

void countBombExploded();
void countBurgerEaten();

// The player's vibration option, or null when there is no game.
const bool* vibrationOption();

// Shakes the current map's camera.
void shakeCamera(double amplitude, double seconds);

// The trophy record of that name in the player's list, or null.
Trophy* trophyNamed(const std::string& name);

} // namespace gamelinks
