/*
 * A two-state lever whose animation frame is its state. A touch flips it by the sign of the
 * creature's walking velocity, and each flip relays a value through switchAction to every linked
 * object, which may itself be another switch.
 */
#include "level/Switch.h"

#include <algorithm>

#include "core/SoundSlot.h"
#include "level/LevelServices.h"
#include "level/Quorble.h"
#include "platform/Draw2D.h"

Switch::Switch(int32_t x, int32_t y, int32_t dir, int32_t value, int32_t value2)
    : Entity("environment", "world", 2, 750, 103, 32, 32, 0.0), value(value), value2(value2)
{
    solid = false;
    fixedBody = true;
    frame = dir;
    setPosition(x, y);
}

void Switch::link(Entity* target)
{
    // A self-link is refused, since switchAction would then call itself without end.
    if (target && target != this) links.push_back(target);
}

void Switch::touch(Quorble& creature)
{
    const double vx = creature.velocity.x;
    if (vx > 0.0 && isOff()) {
        if (spent()) return;
        creature.services().playSound(kSwitchSound);
        switchAction(value);
        frame = 1.0;
    } else if (vx < 0.0 && isOn()) {
        if (spent()) return;
        creature.services().playSound(kSwitchSound);
        switchAction(value2);
        frame = 0.0;
    }
}

void Switch::switchAction(int32_t passed)
{
    if (spent()) return;
    // Every action is counted, but only a one-time switch stops at a count of one; a switch
    // reached through a link relays the value without changing its own frame.
    count += 1;
    // By index: a linked switch passes the value on, and nothing is deleted meanwhile.
    for (size_t i = 0; i < links.size(); ++i) links[i]->switchAction(passed);
}

void Switch::forget(Entity* gone)
{
    links.erase(std::remove(links.begin(), links.end(), gone), links.end());
}

void Switch::draw(const DrawContext& ctx)
{
    Drawable::draw(ctx);
    draw2d::setImageTransform(0);
}
