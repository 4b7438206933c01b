#pragma once
// Drawing a level object as a grid of tiles (slime, no-jump zones, belts, spikes):
// how many tiles fit, and the walk over them in rows from the top-left corner.
#include <cstdint>

#include "core/Geometry.h"

namespace tiles {

// Tiled objects draw at most this many 32-pixel tiles along an axis: the whole
// world (-3500 to 3500) is covered, and an absurd size in a level file costs no
// more than that.
constexpr int32_t kMaxTilesAcross = 7000 / 32 + 1;

// size / tile (truncating), kept within 0..kMaxTilesAcross.
int32_t tileCount(int32_t size, int32_t tile);

// Tiles of length tile that cover size, the last one reaching past it (rounding
// up), kept within 0..kMaxTilesAcross.
int32_t coveringCount(int32_t size, int32_t tile);

// The tiles of a grid: columns x rows, each step pixels from the one before.
struct Grid {
    int32_t columns;
    int32_t rows;
    int32_t stepX;
    int32_t stepY;
};

// Calls drawTile with the top-left corner of every tile of grid laid from
// origin, row after row.
template <class DrawTile>
void drawGrid(const Vector2& origin, const Grid& grid, DrawTile&& drawTile)
{
    for (int32_t row = 0; row < grid.rows; ++row) {
        for (int32_t column = 0; column < grid.columns; ++column)
            drawTile(Vector2(origin.x + static_cast<double>(grid.stepX) * column,
                             origin.y + static_cast<double>(grid.stepY) * row));
    }
}

} // namespace tiles
