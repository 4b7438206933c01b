#pragma once
// A patch of slime: every touch halves the creature's walking speed.
#include <cstdint>

#include "level/Entity.h"

class GreenSlime : public Entity {
public:
    GreenSlime(int32_t x, int32_t y, int32_t width, int32_t height);

    void touch(Quorble& creature) override;
    void draw() override;
    void switchAction(int32_t value) override;

    int32_t width;
    int32_t height;
};
