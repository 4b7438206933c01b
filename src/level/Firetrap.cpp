/*
 * A flame trap that bursts now and then. update works out burning from the animation position, and
 * draw hides the flame while it is out and plays the sound once per burst. Both touch and
 * collidesWith spare creatures of the kind named evil. The nozzle is a separate drawable below the
 * flame and is drawn every frame.
 */
#include "level/Firetrap.h"

#include "core/SoundSlot.h"
#include "level/LevelServices.h"
#include "level/Quorble.h"
#include "level/QuorbleType.h"

namespace {
bool isEvil(const Collidable& other)
{
    const auto* creature = dynamic_cast<const Quorble*>(&other);
    return creature && creature->type->name == "evil";
}
} // namespace

Firetrap::Firetrap(int32_t x, int32_t y)
    : Entity("environment", "world", 4, 511, 1, 32, 64, 9.0),
      nozzle("environment", "world", 1, 817, 83, 32, 16, 0.0, x, y + 64)
{
    solid = true;
    setPosition(x, y);
}

void Firetrap::update()
{
    // The flame burns for animation positions 11 to 19 of every 20.
    burning = static_cast<int64_t>(frame) % 20 > 10;
    Drawable::update();
}

void Firetrap::draw(const DrawContext& ctx)
{
    nozzle.draw(ctx);
    if (!burning) {
        // Arming the sound while the flame is out makes the next visible burst play it exactly
        // once.
        soundArmed = true;
        return;
    }
    if (soundArmed) {
        soundArmed = false;
        services().playSound(kFiretrapSound);
    }
    Drawable::draw(ctx);
}

void Firetrap::touch(Quorble& creature)
{
    if (burning && creature.type->name != "evil") creature.die();
}

bool Firetrap::collidesWith(const Collidable& other) const
{
    if (!burning) return false;
    if (!Collidable::collidesWith(other)) return false;
    return !isEvil(other);
}

int Firetrap::touchAreas(Rect (&areas)[2]) const
{
    // Reports the body box even though fixedBody stays false, so the map asks the trap only about
    // nearby creatures.
    return bodyArea(areas);
}

void Firetrap::switchAction(int32_t /*value*/)
{
    // A switch removes the trap for good.
    remove = true;
}
