/*
 * Counts the whole tiles along a size: zero for nonpositive input, capped at kMaxTilesAcross.
 */
#include "level/ObjectSupport.h"

namespace objectlinks {

int32_t tileCount(int32_t size, int32_t tile)
{
    if (tile <= 0 || size <= 0) return 0;
    const int32_t count = size / tile;
    return count < kMaxTilesAcross ? count : kMaxTilesAcross;
}

} // namespace objectlinks
