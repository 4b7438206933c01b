/*
 * The base of the tiled zones: a non-solid fixed body placed at (x, y), and a tile grid that
 * counts only whole tiles.
 */
#include "level/TiledZone.h"

#include <memory>

#include "level/Box.h"

namespace {
constexpr double kAnimationPerTick = 0.1;
} // namespace

TiledZone::TiledZone(int32_t x, int32_t y, int32_t width, int32_t height, int sourceY)
    : Entity("environment", "world", 5, 817, sourceY, kTile, kTile, 0.0), width(width), height(height)
{
    speed = kAnimationPerTick;
    solid = false;
    fixedBody = true;
    setBody(std::make_unique<CollisionBox>(0, 0, Box::padToTile(width), Box::padToTile(height)));
    setPosition(x, y);
}

void TiledZone::switchAction(int32_t /*value*/)
{
    remove = true;
}

tiles::Grid TiledZone::grid() const
{
    // Only whole tiles are counted, so a width of 100 gives 3 columns and 96 pixels drawn.
    return tiles::Grid{tiles::tileCount(width, kTile), tiles::tileCount(height, kTile), kTile, kTile};
}
