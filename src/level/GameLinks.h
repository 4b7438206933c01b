#pragma once
// Where level play reaches the rest of the game: sounds, input, the current map,
// and the player's counters. Each call does nothing
// (or answers the neutral value) while the part it needs does not exist, so level
// objects can be driven without a running game.
#include <cstdint>
#include <string>

class InputManager;
class Map;
class MapData;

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

} // namespace gamelinks
