/*
 * Patrol logic shared by the three enemy looks. Each tick, update steps the enemy kStep px in
 * walkDirection and then turns it once its truncated x leaves the band between startX and startX
 * plus range. touch kills the creature, and a switch replaces the range. The subclasses only
 * choose their frames, through setLook.
 */
#include "level/Enemy.h"

#include "level/Quorble.h"
#include "platform/Draw2D.h"

namespace {
constexpr double kAnimationPerTick = 6.0 / 30.0;
} // namespace

MovingEnemy::MovingEnemy(int32_t x, int32_t y, int32_t range)
    : Entity("environment", "world", 4, 0, 0, 32, 32, 6.0), range(range), walkDirection(range >= 0 ? 1 : -1), startX(x)
{
    solid = false;
    destroyedByExplosion = true;
    fixedBody = true;
    setPosition(x, y);
}

void MovingEnemy::setLook(int frames, int sourceX, int sourceY, int width, int height, bool backAndForth)
{
    frameCount = frames;
    sourceOrigin = Point16{static_cast<int16_t>(sourceX), static_cast<int16_t>(sourceY)};
    frameSize = Size16{static_cast<int16_t>(width), static_cast<int16_t>(height)};
    drawSize = frameSize;
    // The animation speed is reset to 0.2 frames per tick, whatever speed was passed to the base
    // constructor.
    speed = kAnimationPerTick;
    frame = 0.0;
    pingPong = backAndForth;
}

void MovingEnemy::update()
{
    setPosition(position.x + kStep * walkDirection, position.y);
    Drawable::update();

    // The test runs after the step, so the enemy can pass its limit by up to one step. With startX
    // 50 and range 100, x 152 gives fromStart 102 and turns it left, and x 48 is left of startX
    // and turns it right. A range of 0 matches neither branch, so the direction never flips.
    const int64_t p = truncateToInt(position.x);
    const int64_t fromStart = p - startX;
    if (range > 0) {
        if (fromStart > range || p < startX) walkDirection = -walkDirection;
    } else if (range < 0) {
        // For a negative range the band is startX plus range up to startX: with startX 300 and
        // range -64, any x above 300 or below 236 flips the direction.
        if (!(fromStart >= range && p <= startX)) walkDirection = -walkDirection;
    }
}

void MovingEnemy::draw(const DrawContext& ctx)
{
    // The art faces left.
    if (walkDirection > 0) {
        draw2d::setImageTransform(draw2d::combineImageTransform(draw2d::getImageTransform(), draw2d::IMAGE_FLIP_X));
    }
    Drawable::draw(ctx);
    draw2d::setImageTransform(0);
}

void MovingEnemy::touch(Quorble& creature)
{
    creature.die();
}

void MovingEnemy::switchAction(int32_t value)
{
    // The new range is used from the next update; startX and the current direction are kept.
    range = value;
}

BanBan::BanBan(int32_t x, int32_t y, int32_t range) : MovingEnemy(x, y, range)
{
    setLook(4, 511, 69, 32, 32, false);
}

Shark::Shark(int32_t x, int32_t y, int32_t range) : MovingEnemy(x, y, range)
{
    setLook(3, 654, 205, 64, 32, true);
}

HerpDerp::HerpDerp(int32_t x, int32_t y, int32_t range) : MovingEnemy(x, y, range)
{
    setLook(3, 639, 239, 58, 32, true);
}
