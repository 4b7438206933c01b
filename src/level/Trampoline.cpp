/*
 * Any touch plays a sound and squashes the drawing. Only a creature falling faster than 0.1 in
 * world terms is lifted just above the top and sent back up.
 */
#include "level/Trampoline.h"

#include "core/SoundSlot.h"
#include "level/LevelServices.h"
#include "level/Quorble.h"
#include "level/QuorbleType.h"

Trampoline::Trampoline(int32_t x, int32_t y, double factor)
    : Entity("environment", "world", 1, 817, 354, kWidth, kHeight, 0.0), factor(factor)
{
    pingPong = true;
    solid = false;
    fixedBody = true;
    setPosition(x, y);
}

void Trampoline::touch(Quorble& creature)
{
    creature.services().playSound(kTrampolineSound);
    const Vector2 world = creature.worldVelocity();
    if (world.y > 0.1) {
        creature.setPosition(creature.position.x, position.y - creature.frameSize.h - 0.1);
        creature.setVelocity(world.x, -(world.y * factor));
        // Cap example: a jump height of 30 gives -42. A fall of 20 with factor 2.5 would give -50,
        // so it is held at -42, while a kind named wheelie keeps 0.6 of it instead, -30.
        const double cap = -(creature.type->jumpHeight * kCapFactor);
        if (creature.velocity.y < cap) {
            if (creature.type->name == "wheelie") {
                creature.setVelocity(creature.worldVelocity().x, creature.velocity.y * 0.6);
            } else {
                creature.velocity.y = cap;
            }
        }
    }
    // Squashed to 20 pixels and drawn 12 lower, so its bottom stays put. Each update adds 2 to the
    // height and takes 2 from the offset, reaching 32 and 0 after six ticks.
    drawSize.h = kSquashedHeight;
    squashOffset = kSquashOffset;
}

void Trampoline::draw(const DrawContext& ctx)
{
    Entity::draw(ctx.scrolled(Vector2(0.0, squashOffset)));
}

void Trampoline::update()
{
    Drawable::update();
    if (drawSize.h < kHeight) {
        drawSize.h = static_cast<int16_t>(drawSize.h + 2);
        squashOffset -= 2.0;
    }
}

void Trampoline::switchAction(int32_t /*value*/)
{
    remove = true;
}
