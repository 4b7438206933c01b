/*
 * Coloured keys and locks. Keys are collectables picked up on touch. A lock blocks every collider
 * except a creature carrying a Key with the same raw colour value; in that case the lock plays its
 * sound and marks itself for removal during the collision test itself. Both draw with a tint
 * chosen by taking the colour into the five-entry table.
 */
#include "level/KeyLock.h"

#include "core/SoundSlot.h"
#include "level/LevelServices.h"
#include "level/Quorble.h"
#include "platform/Draw2D.h"

int32_t keyColourIndex(int64_t value)
{
    const int64_t n = static_cast<int64_t>(kKeyColours.size());
    // Adding n before the second modulo turns a negative remainder positive: -1 gives ((-1 % 5) +
    // 5) % 5 = 4, and 7 gives 2.
    return static_cast<int32_t>(((value % n) + n) % n);
}

namespace {
void drawTinted(const DrawContext& ctx, Drawable& sprite, int32_t colour)
{
    draw2d::setColour(kKeyColours[static_cast<size_t>(keyColourIndex(colour))]);
    // Calling Drawable::draw by name avoids running Key's or Lock's own draw override again.
    sprite.Drawable::draw(ctx);
    draw2d::setColour(0xFFFFFFFF);
    draw2d::setImageTransform(0);
}
} // namespace

Key::Key(int32_t x, int32_t y, int32_t colour)
    : Entity("environment", "world", 1, 817, 35, 32, 32, 6.0), colour(colour)
{
    solid = false;
    setPosition(x, y);
}

void Key::touch(Quorble& creature)
{
    pickUp(creature);
}

void Key::draw(const DrawContext& ctx)
{
    drawTinted(ctx, *this, colour);
}

void Key::switchAction(int32_t value)
{
    // Unlike the constructor, a switch stores the reduced colour, so a key switched to 7 holds 2
    // and from then on opens only locks that hold 2.
    colour = keyColourIndex(value);
}

Lock::Lock(int32_t x, int32_t y, int32_t colour)
    : Entity("environment", "world", 1, 816, 170, 32, 32, 6.0), colour(colour)
{
    solid = true;
    // The body is 33 by 33, one px wider and taller than the 32 by 32 frame.
    setBody(std::make_unique<CollisionBox>(0, 0, 33, 33));
    setPosition(x, y);
}

bool Lock::collidesWith(const Collidable& other) const
{
    if (!Collidable::collidesWith(other)) return false;
    const auto* creature = dynamic_cast<const Quorble*>(&other);
    const auto* key = creature ? dynamic_cast<const Key*>(creature->carried) : nullptr;
    // A collider that is not a creature, or a creature carrying nothing, a non-key or a key of
    // another colour, is blocked.
    if (!key || key->colour != colour) return true;
    services().playSound(kLockSound);
    // Opening the lock finishes it; the map deletes it at its next check.
    const_cast<Lock*>(this)->remove = true;
    return false;
}

int Lock::touchAreas(Rect (&areas)[2]) const
{
    return bodyArea(areas);
}

void Lock::draw(const DrawContext& ctx)
{
    drawTinted(ctx, *this, colour);
}

void Lock::switchAction(int32_t value)
{
    colour = keyColourIndex(value);
}
