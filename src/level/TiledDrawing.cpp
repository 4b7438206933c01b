/*
 * Tile counts along one axis, both capped at kMaxTilesAcross: the whole tiles that fit, or the
 * tiles needed to cover the length.
 */
#include "level/TiledDrawing.h"

#include <algorithm>

namespace tiles {

int32_t tileCount(int32_t size, int32_t tile)
{
    if (tile <= 0 || size <= 0) return 0;
    const int32_t count = size / tile;
    return count < kMaxTilesAcross ? count : kMaxTilesAcross;
}

int32_t coveringCount(int32_t size, int32_t tile)
{
    if (tile <= 0 || size <= 0) return 0;
    // Rounds up in 64 bits so a size near the int32 limit cannot overflow; a size of 100 with tile
    // 32 gives 4.
    const int64_t wanted = (int64_t{size} + tile - 1) / tile;
    return static_cast<int32_t>(std::min<int64_t>(wanted, kMaxTilesAcross));
}

} // namespace tiles
