#pragma once
// A nozzle that bursts into flame now and then: the flame kills every creature
// that touches it (a kind named "evil" walks through), and is harmless and passable
// while out.
#include <cstdint>

#include "core/Drawable.h"
#include "level/Entity.h"

class Firetrap : public Entity {
public:

    Firetrap(int32_t x, int32_t y);

    void update() override;
    void draw(const DrawContext& ctx) override;
    void touch(Quorble& creature) override;
    // Only the burning flame collides, and never with an "evil" creature.
    bool collidesWith(const Collidable& other) const override;
    // Only where the body touches.
    int touchAreas(Rect (&areas)[2]) const override;
    void switchAction(int32_t value) override;

    Drawable nozzle;
    bool burning = false;
    bool soundArmed = true;   // the next burst that is drawn sounds
};
