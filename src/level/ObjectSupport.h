#pragma once
// What the level objects need from the rest of the game beyond the level links:
// creature kinds by key, the player's counters and options, the camera shake and
// the trophy records. Each call is harmless while the part it needs is missing.
#include <cstdint>
#include <string>

struct QuorbleType;
struct Trophy;

namespace objectlinks {

// Tiled objects draw at most this many 32-pixel tiles along an axis: the whole
// world (-3500 to 3500) is covered, and an absurd size in a level file costs no
// more than that.
constexpr int32_t kMaxTilesAcross = 7000 / 32 + 1;

// size / tile (truncating), kept within 0..kMaxTilesAcross.
int32_t tileCount(int32_t size, int32_t tile);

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

} // namespace objectlinks
