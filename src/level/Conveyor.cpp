/*
 * Accelerator is a strip of conveyor tiles that pushes creatures across. Its fixed, non-solid box
 * is padded to whole tiles. Each touch adds speed to a creature's horizontal velocity, and a
 * switch reverses the direction. Drawing repeats the animated frame over every tile, mirrored
 * while speed is negative.
 */
#include "level/Conveyor.h"

#include "level/Box.h"
#include "level/TiledDrawing.h"
#include "level/Quorble.h"
#include "platform/Draw2D.h"

namespace {
constexpr int kTile = 32;
constexpr double kAnimationPerTick = 0.1;
} // namespace

Accelerator::Accelerator(int32_t x, int32_t y, int32_t width, int32_t height, double speed)
    : Entity("environment", "world", 4, 511, 102, kTile, kTile, 0.0), width(width), height(height), speed(speed)
{
    // This is the animation rate inherited from Drawable, apart from the push speed set above.
    Drawable::speed = kAnimationPerTick;
    solid = false;
    fixedBody = true;
    setBody(std::make_unique<CollisionBox>(0, 0, Box::padToTile(width), Box::padToTile(height)));
    setPosition(x, y);
}

void Accelerator::touch(Quorble& creature)
{
    creature.velocity.x += speed;
}

void Accelerator::switchAction(int32_t /*value*/)
{
    speed = -speed;
}

void Accelerator::draw(const DrawContext& ctx)
{
    // Every tile of a strip running left is mirrored.
    const bool savedFlip = flipX;
    flipX = speed < 0.0;
    const Point16 source = currentFrameSource();
    const Size16 tile{kTile, kTile};
    const tiles::Grid grid{tiles::tileCount(width, kTile), tiles::tileCount(height, kTile), kTile, kTile};
    tiles::drawGrid(position, grid, [&](const Vector2& at) { drawAt(ctx, at.toPoint(), source, tile); });
    // Restoring flipX keeps the mirroring to this draw only.
    flipX = savedFlip;
    draw2d::setImageTransform(0);
}
