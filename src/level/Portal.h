#pragma once
// A portal with two ends: a creature that touches either end comes out beside
// the other one, on the side it was walking towards.
#include <cstdint>
#include <memory>

#include "level/Entity.h"

class Portal : public Entity {
public:

    // This object is the entrance at (x1, y1); the exit end stands at (x2, y2).
    Portal(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    ~Portal() override;

    // Either end counts; remembers which one was met (and sounds on every hit).
    bool collidesWith(const Collidable& other) const override;
    // The bodies of both ends.
    int touchAreas(Rect (&areas)[2]) const override;
    // Moves the creature to the other end.
    void touch(Quorble& creature) override;
    void update() override;
    void draw(const DrawContext& ctx) override;
    void switchAction(int32_t value) override;

    std::unique_ptr<Entity> exit;       // the second end
    mutable bool enteredExit = false;   // the last hit was the exit end
};
