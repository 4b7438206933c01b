#include "level/NoJump.h"

#include "level/Box.h"
#include "level/TiledDrawing.h"
#include "level/Quorble.h"
#include "platform/Draw2D.h"

namespace {
constexpr int kTile = 32;
constexpr double kAnimationPerTick = 0.1;
} // namespace

NoJump::NoJump(int32_t x, int32_t y, int32_t width, int32_t height)
    : Entity("environment", "world", 5, 817, 253, kTile, kTile, 0.0), width(width), height(height)
{
    speed = kAnimationPerTick;
    solid = false;
    fixedBody = true;
    setBody(std::make_unique<CollisionBox>(0, 0, Box::padToTile(width), Box::padToTile(height)));
    setPosition(x, y);
}

void NoJump::touch(Quorble& creature)
{
    creature.noJump = true;
}

void NoJump::draw()
{
    const Point16 source = currentFrameSource();
    const Size16 tile{kTile, kTile};
    const tiles::Grid grid{tiles::tileCount(width, kTile), tiles::tileCount(height, kTile), kTile, kTile};
    tiles::drawGrid(position, grid, [&](const Vector2& at) { drawAt(at.toPoint(), source, tile); });
    draw2d::setImageTransform(0);
}

void NoJump::switchAction(int32_t /*value*/)
{
    remove = true;
}
