#pragma once
// A door that a switch opens and closes: it slides 80 px up or back down at 1 px
// per tick and can be reversed half-way.
#include <cstdint>

#include "level/Entity.h"

class Door : public Entity {
public:

    Door(int32_t x, int32_t y);

    void update() override;
    void draw(const DrawContext& ctx) override;
    // Toggles open and closed (the value is ignored).
    void switchAction(int32_t value) override;

    int32_t closedY;
    int32_t travel = 80;
    bool moving = false;
    bool open = false;
};
