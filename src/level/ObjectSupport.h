#pragma once
// Tile arithmetic shared by the tiled level objects.
#include <cstdint>

namespace objectlinks {

// Tiled objects draw at most this many 32-pixel tiles along an axis: the whole
// world (-3500 to 3500) is covered, and an absurd size in a level file costs no
// more than that.
constexpr int32_t kMaxTilesAcross = 7000 / 32 + 1;

// size / tile (truncating), kept within 0..kMaxTilesAcross.
int32_t tileCount(int32_t size, int32_t tile);

} // namespace objectlinks
