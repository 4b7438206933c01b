/*
 * Drives a bomb that creatures pick up. Touching it picks it up and lights the fuse, and update
 * burns the fuse by each step's milliseconds. explode shakes and sounds, swaps the sprite for a
 * blast animation sized by the radius, and gives the bomb a blast-sized collision box. Creatures
 * that collide with it die, and entities marked destroyedByExplosion are removed. Once the blast
 * animation has played, update marks the bomb for removal.
 */
#include "level/Bomb.h"

#include <algorithm>
#include <cstdlib>

#include "core/SoundSlot.h"
#include "core/SpriteBatcher.h"
#include "level/LevelServices.h"
#include "level/Map.h"
#include "level/Quorble.h"
#include "platform/Draw2D.h"
#include "platform/s3eVibra.h"

namespace {
constexpr double kBlastAnimationPerTick = 0.16;
// Blast sizes are drawn and tested in 16-bit screen units; radii beyond this make
// no larger blast.
constexpr int64_t kMaxRadius = 16000;
} // namespace

Bomb::Bomb()
    : Entity("environment", "world", 1, 817, 103, 32, 32, 2.0),
      glow("environment", "world", 1, 817, 135, 32, 32, 2.0)
{
    solid = false;
    tag = "bomb";
}

void Bomb::touch(Quorble& creature)
{
    if (!carried && !exploded && pickUp(creature)) lit = true;
}

void Bomb::update()
{
    if (lit && !exploded) {
        // The subtraction is done in 64 bits and clamped at INT32_MIN, so a long step cannot wrap
        // the timer round to a large positive value.
        const int64_t left = std::max<int64_t>(int64_t{timer} - services().stepMs(), INT32_MIN);
        timer = static_cast<int32_t>(left);
        if (timer < 1) explode();
        Drawable::update();
        return;
    }
    if (exploded && frame >= frameCount) remove = true;
    Drawable::update();
}

void Bomb::switchAction(int32_t /*value*/)
{
    explode();
}

void Bomb::explode()
{
    if (services().vibrationEnabled()) s3eVibraVibrate(255, 500);
    Map* level = map();
    if (level) level->camera.shake(5.0, 0.5);
    services().playSound(kExplosionSound);
    services().countBombExploded();
    exploded = true;

    // Example: radius 60 at (100, 200) gives a box at (70, 170) that is 120 x 120, drawn 120 x 120
    // at an offset of -40.
    const int64_t r = std::clamp<int64_t>(radius, -kMaxRadius, kMaxRadius);
    const int64_t x = truncateToInt(position.x);
    const int64_t y = truncateToInt(position.y);
    setBody(std::make_unique<CollisionBox>(static_cast<int32_t>(x - r / 2), static_cast<int32_t>(y - r / 2),
                                           static_cast<int32_t>(2 * r), static_cast<int32_t>(2 * r)));

    sourceOrigin = Point16{453, 136};
    frameSize = Size16{64, 64};
    frameCount = 3;
    frame = 0.0;
    speed = kBlastAnimationPerTick;
    drawSize = Size16{static_cast<int16_t>(2 * r), static_cast<int16_t>(2 * r)};
    blastOffset_ = static_cast<double>(-10 - r / 2);

    if (!level) return;
    // Only entities flagged destroyedByExplosion are removed; other colliding entities stay.
    for (auto& entity : level->entities) {
        if (entity->destroyedByExplosion && entity->collidesWith(*this)) entity->remove = true;
    }
    for (auto& creature : level->creatures) {
        if (creature->collidesWith(*this)) creature->die();
    }
}

void Bomb::draw(const DrawContext& ctx)
{
    const uint32_t savedColour = draw2d::getColour();
    uint32_t glowColour = kGlowColour;
    if (!exploded && carried && timer < kDefaultTimer) {
        // Swells as the fuse burns and pulses every two seconds; the glow brightens.
        const int64_t t = timer;
        // Example: timer 2500 gives 32 + 6 + |5 - 10| = 43. (t/100) % 20 repeats every 2000 ms,
        // hence the pulse. At 3000 the size is 37 and the glow's alpha is 250 - 150 = 100; the
        // double modulo keeps alpha within 0..255.
        const int64_t size = 32 + (kDefaultTimer - t) / 400 + std::llabs((t / 100) % 20 - 10);
        const int16_t drawn = static_cast<int16_t>(std::clamp<int64_t>(size, 0, INT16_MAX));
        drawSize = Size16{drawn, drawn};
        const int64_t alpha = ((250 - t / 20) % 256 + 256) % 256;
        glowColour = (static_cast<uint32_t>(alpha) << 24) | (kGlowColour & 0x00FFFFFFu);
    }
    // The blast is drawn centred on the bomb.
    Drawable::draw(ctx.scrolled(Vector2(blastOffset_, blastOffset_)));
    // The blast is flushed in normal blending before the mode switches to additive for the glow.
    // The colour, blend mode and image transform are then restored for the next drawable.
    flushSprites();

    glow.position = position;
    glow.drawSize = drawSize;
    draw2d::setAlphaMode(draw2d::ALPHA_ADD);
    draw2d::setColour(glowColour);
    glow.draw(ctx);
    flushSprites();
    draw2d::setAlphaMode(draw2d::ALPHA_NORMAL);
    draw2d::setColour(savedColour);
    draw2d::setImageTransform(0);
}
