#include "level/NoJump.h"

#include "level/Box.h"
#include "level/ObjectSupport.h"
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
    const int32_t columns = objectlinks::tileCount(width, kTile);
    const int32_t rows = objectlinks::tileCount(height, kTile);
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            drawAt(Vector2(position.x + kTile * column, position.y + kTile * row).toPoint(), source, tile);
        }
    }
    draw2d::setImageTransform(0);
}

void NoJump::switchAction(int32_t /*value*/)
{
    remove = true;
}
