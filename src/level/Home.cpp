/*
 * The goal object. touch saves each creature and arms ten explosions when the creature carried an
 * item tagged bomb. Once the map's end flag is cleared and the score reaches the points needed,
 * update raises the goal 3 px per tick up to -4000 and wobbles its exhaust with a sine. Each time
 * the truncated y lands on a multiple of 8, it throws one of the armed explosions.
 */
#include "level/Home.h"

#include <cmath>
#include <memory>

#include "core/SoundSlot.h"
#include "level/Collectable.h"
#include "level/Explosion.h"
#include "level/LevelServices.h"
#include "level/Map.h"
#include "level/Quorble.h"
#include "platform/Draw2D.h"

Home::Home(int32_t x, int32_t y, bool* levelEndFlag)
    : Entity("environment", "world", 1, 864, 1, kWidth, kHeight, 0.0),
      levelEndPending(levelEndFlag),
      exhaust("environment", "world", 1, 917, 288, 30, 31, 5.0, truncateToInt(x + 40.0), truncateToInt(y + 226.0))
{
    solid = false;
    fixedBody = true;
    setPosition(x, y);
}

void Home::touch(Quorble& creature)
{
    // Bringing a bomb home sets the count back to kExplosions; it does not add to it.
    if (creature.carried && creature.carried->tag == "bomb") armedExplosions = kExplosions;
    creature.reachGoal();
}

bool Home::liftingOff() const
{
    // A null flag, or a flag that is still set while the level runs, means no lift-off.
    if (!levelEndPending || *levelEndPending) return false;
    const Map* level = map();
    return level && level->score() >= level->pointsNeeded();
}

void Home::update()
{
    Drawable::update();
    if (!liftingOff() || position.y <= kTopLimit) return;

    // The position is written directly: the body stays where it was.
    position.y -= kLiftOffSpeed;
    wobble += 5;
    // wobble grows by 5 each tick and is used as radians, so s swings between -1 and 1. This
    // shifts the flame up to 1 px sideways and changes its size by up to about 2 px in width and 5
    // px in height.
    const double s = std::sin(static_cast<double>(wobble));
    exhaust.position = Vector2(position.x + 40.0 + s, position.y + 226.0);
    exhaust.drawSize.w = static_cast<int16_t>(exhaust.frameSize.w - static_cast<int>(2.0 * s));
    exhaust.drawSize.h = static_cast<int16_t>(exhaust.frameSize.h - static_cast<int>(-5.0 * s));

    // From an integral y, steps of 3 px land on a multiple of 8 once every 8 ticks, so ten armed
    // explosions take 80 ticks.
    if (armedExplosions > 0 && truncateToInt(position.y) % 8 == 0) {
        throwExplosion();
        armedExplosions -= 1;
    }
}

void Home::throwExplosion()
{
    Map* level = map();
    if (!level) return;
    // The explosion area starts at the goal's top-left corner and covers its 128 by 252 size.
    level->addEntity(std::make_unique<Explosion>(Vector2(position.x, position.y), Vector2(kWidth, kHeight)));
    level->services().playSound(kExplosionSound);
    level->camera.shake(5.0, 0.5);
}

void Home::draw(const DrawContext& ctx)
{
    if (liftingOff()) exhaust.draw(ctx);
    Drawable::draw(ctx);
    draw2d::setImageTransform(0);
}

void Home::switchAction(int32_t /*value*/)
{
    remove = true;
}
