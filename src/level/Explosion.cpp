/*
 * A rising blast sprite. The constructor centres it on a random point of the given area, and each
 * update lifts it 3 px and marks it for removal once its three frames have played.
 */
#include "level/Explosion.h"

#include "core/Random.h"

namespace {
constexpr double kAnimationPerTick = 0.16;
constexpr double kRise = 3.0;

// value mod size, 0 when the size is 0.
int32_t within(int32_t value, int32_t size)
{
    // Guards the modulo against a zero-sized area; for example, 300 in a width of 128 gives 44.
    return size != 0 ? value % size : 0;
}
} // namespace

Explosion::Explosion(const Vector2& at, const Vector2& area)
    : Entity("environment", "world", kFrames, 453, 136, kSize, kSize, 0.0)
{
    speed = kAnimationPerTick;
    fixedBody = true;
    const int32_t r1 = crtRand();
    const int32_t r2 = crtRand();
    const int32_t w = truncateToInt(area.x);
    const int32_t h = truncateToInt(area.y);
    // Taking away half of kSize centres the 64 px sprite on the chosen point.
    setPosition(at.x + within(r2, w) - kSize / 2, at.y + within(r1, h) - kSize / 2);
    frame = 0.0;
}

void Explosion::update()
{
    if (frame >= kFrames) remove = true;
    setPosition(position.x, position.y - kRise);
    Drawable::update();
}
