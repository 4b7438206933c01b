#pragma once
// A zone where creatures cannot jump.
#include <cstdint>

#include "level/TiledZone.h"

class NoJump : public TiledZone {
public:
    NoJump(int32_t x, int32_t y, int32_t width, int32_t height);

    void touch(Quorble& creature) override;
    void draw(const DrawContext& ctx) override;
};
