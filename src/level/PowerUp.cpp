/*
 * Implements the pick-ups. Each is a non-solid 32×32 sprite of one frame, cut from the environment
 * sheet at its own source corner. touch checks the creature's kind name, usually swaps the kind
 * through changeKind, and sets remove so the item is used up. Kinds that a pick-up ignores leave
 * it in place for the next toucher. Burger also counts the eaten burger and pushes the grown
 * creature clear of solids.
 */
#include "level/PowerUp.h"

#include "level/LevelServices.h"
#include "level/Map.h"
#include "level/Quorble.h"
#include "level/QuorbleType.h"
#include "platform/Draw2D.h"

PowerUp::PowerUp(int32_t x, int32_t y, int sourceX, int sourceY)
    : Entity("environment", "world", 1, sourceX, sourceY, kSize, kSize, 0.0)
{
    solid = false;
    fixedBody = true;
    setPosition(x, y);
}

void PowerUp::draw(const DrawContext& ctx)
{
    Drawable::draw(ctx);
    // Resets the image transform after drawing, so later draws start untransformed.
    draw2d::setImageTransform(0);
}

void PowerUp::changeKind(Quorble& creature, const char* key)
{
    // setType turns a null kind into the default kind, so a key that finds nothing leaves a plain
    // creature.
    creature.setType(creature.services().kind(key));
}

AirTank::AirTank(int32_t x, int32_t y) : PowerUp(x, y, 781, 137) {}

void AirTank::touch(Quorble& creature)
{
    if (creature.type->name != "quorble") return;
    changeKind(creature, "diver");
    remove = true;
}

Alcohol::Alcohol(int32_t x, int32_t y) : PowerUp(x, y, 747, 137) {}

void Alcohol::touch(Quorble& creature)
{
    if (creature.type->name != "quorble") return;
    changeKind(creature, "inverted");
    remove = true;
}

Burger::Burger(int32_t x, int32_t y) : PowerUp(x, y, 982, 254) {}

void Burger::touch(Quorble& creature)
{
    const std::string& name = creature.type->name;
    // A fat creature dies of a second burger, and that burger is used up as well.
    if (name == "fat") {
        creature.die();
        remove = true;
        return;
    }
    if (name != "quorble" && name != "quorbella") return;

    changeKind(creature, "fat");
    creature.services().countBurgerEaten();
    remove = true;

    // The grown creature is moved out to the left of every solid object it now
    // overlaps; the body stays where setType left it, so the last one decides.
    Map* level = map();
    if (!level) return;
    for (const auto& entity : level->entities) {
        // Only solids with a body that report a hit count. For a solid whose body starts at x=200
        // and a kind 40 wide, the creature's x becomes 159.9.
        if (!entity->solid || !entity->body || !entity->collidesWith(creature)) continue;
        creature.position.x = entity->body->getX() - creature.type->collisionWidth - 0.1;
    }
}

ClubMate::ClubMate(int32_t x, int32_t y) : PowerUp(x, y, 982, 170) {}

void ClubMate::touch(Quorble& creature)
{
    // There is no kind check: any creature raises its own kind's jump height, and each further
    // bottle adds another 10.
    creature.type->jumpHeight += kJumpBoost;
    remove = true;
}

PogoStick::PogoStick(int32_t x, int32_t y) : PowerUp(x, y, 883, 287) {}

void PogoStick::touch(Quorble& creature)
{
    const std::string& name = creature.type->name;
    // A wheelquorble or a pogo creature leaves the stick lying.
    if (name == "wheelquorble" || name == "pogo") return;
    changeKind(creature, "pogo");
    remove = true;
}

Salad::Salad(int32_t x, int32_t y) : PowerUp(x, y, 817, 287) {}

void Salad::touch(Quorble& creature)
{
    const std::string& name = creature.type->name;
    // Only a quorbella or a fat creature uses the salad; other kinds leave it.
    if (name == "quorbella") {
        creature.die();
        remove = true;
    } else if (name == "fat") {
        changeKind(creature, "quorble");
        remove = true;
    }
}

SexUp::SexUp(int32_t x, int32_t y) : PowerUp(x, y, 850, 287) {}

void SexUp::touch(Quorble& creature)
{
    // Every kind other than quorbella, fat or diver included, becomes quorbella.
    changeKind(creature, creature.type->name == "quorbella" ? "quorble" : "quorbella");
    remove = true;
}
