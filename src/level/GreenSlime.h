#pragma once
// A patch of slime: every touch halves the creature's walking speed.
#include <cstdint>

#include "level/TiledZone.h"

class GreenSlime : public TiledZone {
public:
    GreenSlime(int32_t x, int32_t y, int32_t width, int32_t height);

    void touch(Quorble& creature) override;
    void draw(const DrawContext& ctx) override;
};
