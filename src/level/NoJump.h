#pragma once
// A zone where creatures cannot jump.
#include <cstdint>

#include "level/Entity.h"

class NoJump : public Entity {
public:
    NoJump(int32_t x, int32_t y, int32_t width, int32_t height);

    void touch(Quorble& creature) override;
    void draw() override;
    void switchAction(int32_t value) override;

    int32_t width;
    int32_t height;
};
