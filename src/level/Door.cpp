/*
 * A door that slides when switched: each switch call flips the target state and starts it moving,
 * and update then moves it 1 px per tick toward closedY minus travel when open, or back to closedY
 * when closed. It stops on arrival, so with closedY 200 and travel 80 it rests at 120 after 80
 * ticks.
 */
#include "level/Door.h"

#include "core/SoundSlot.h"
#include "level/LevelServices.h"
#include "platform/Draw2D.h"

Door::Door(int32_t x, int32_t y) : Entity("environment", "world", 1, 716, 104, 32, 85, 0.0), closedY(y)
{
    solid = true;
    fixedBody = true;
    setBody(std::make_unique<CollisionBox>(0, 0, 32, 64));
    setPosition(x, y);
}

void Door::switchAction(int32_t /*value*/)
{
    open = !open;
    // A switch that arrives while the door is still moving reverses it where it is and plays the
    // switch sound; a switch on a resting door makes no sound.
    if (moving) services().playSound(kSwitchSound);
    moving = true;
}

void Door::update()
{
    Drawable::update();
    if (!moving) return;
    if (open) {
        if (position.y > static_cast<double>(int64_t{closedY} - travel)) setPosition(position.x, position.y - 1.0);
        else moving = false;
    } else {
        if (position.y < closedY) setPosition(position.x, position.y + 1.0);
        else moving = false;
    }
}

void Door::draw(const DrawContext& ctx)
{
    Drawable::draw(ctx);
    draw2d::setImageTransform(0);
}
