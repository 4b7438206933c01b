/*
 * Builds a portal as two sprite entities: this object is the entrance, and it owns the exit
 * entity. collidesWith tests both ends and records in enteredExit which one was met. touch then
 * reads that flag to place the creature beside the opposite end, so it depends on a collidesWith
 * hit having come first. update and draw forward to both ends, and any switch removes the portal.
 */
#include "level/Portal.h"

#include <initializer_list>

#include "core/SoundSlot.h"
#include "level/LevelServices.h"
#include "level/Quorble.h"

namespace {
constexpr int kFrames = 4;
constexpr int kSourceX = 374;
constexpr int kSourceY = 1;
constexpr int kWidth = 33;
constexpr int kHeight = 64;
constexpr double kSpeed = 12.0;
} // namespace

Portal::Portal(int32_t x1, int32_t y1, int32_t x2, int32_t y2)
    : Entity("environment", "world", kFrames, kSourceX, kSourceY, kWidth, kHeight, kSpeed),
      exit(std::make_unique<Entity>("environment", "world", kFrames, kSourceX, kSourceY, kWidth, kHeight, kSpeed))
{
    solid = false;
    setPosition(x1, y1);
    exit->solid = false;
    exit->setPosition(x2, y2);
}

Portal::~Portal() = default;

bool Portal::collidesWith(const Collidable& other) const
{
    if (body && other.body && body->intersects(*other.body)) {
        services().playSound(kPortalSound);
        // enteredExit is mutable because collidesWith is const. touch reads the value left by the
        // latest hit.
        enteredExit = false;
        return true;
    }
    // The entrance is tested first, so a creature overlapping both ends is treated as entering at
    // the entrance and leaves by the exit.
    if (exit->collidesWith(other)) {
        services().playSound(kPortalSound);
        enteredExit = true;
        return true;
    }
    return false;
}

int Portal::touchAreas(Rect (&areas)[2]) const
{
    // An end without a body touches nothing; one with another shape cannot be bounded.
    int count = 0;
    for (const Entity* end : std::initializer_list<const Entity*>{this, exit.get()}) {
        if (!end->body) continue;
        Rect box[2];
        // Each end with a body adds its first box. One end whose area comes back as 0 makes the
        // whole result 0.
        if (end->bodyArea(box) == 0) return 0;
        areas[count++] = box[0];
    }
    return count;
}

void Portal::touch(Quorble& creature)
{
    const Entity& out = enteredExit ? static_cast<const Entity&>(*this) : *exit;
    const double s = creature.worldVelocity().x;
    const double cw = creature.frameSize.w;
    const double ew = out.frameSize.w;
    double x;
    // Moving right, the creature lands past the right edge of out: with out at x=100, ew=33 and
    // cw=32, x is 165, or 165.1 when out is the entrance. Standing still counts as moving left: x
    // is 100-32-0.1 = 67.9.
    if (s > 0.0) x = &out == this ? out.position.x + ew + cw + 0.1 : out.position.x + ew + cw;
    else x = out.position.x - cw - 0.1;
    // Written directly: the creature's body follows at its next move.
    creature.position = Vector2(x, out.position.y);
}

void Portal::update()
{
    Entity::update();
    exit->update();
}

void Portal::draw(const DrawContext& ctx)
{
    Entity::draw(ctx);
    exit->draw(ctx);
}

void Portal::switchAction(int32_t /*value*/)
{
    // Any switch value removes the portal, both ends with it.
    remove = true;
}
