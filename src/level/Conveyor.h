#pragma once
// The conveyor strip: every touch pushes the creature along by its speed. A
// switch reverses it.
#include <cstdint>

#include "level/Entity.h"

class Accelerator : public Entity {
public:
    Accelerator(int32_t x, int32_t y, int32_t width, int32_t height, double speed);

    void touch(Quorble& creature) override;
    void draw(const DrawContext& ctx) override;
    void switchAction(int32_t value) override;

    int32_t width;
    int32_t height;
    double speed;   // added to the creature's walking speed on each touch (hides the animation speed)
};
