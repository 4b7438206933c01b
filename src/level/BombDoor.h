#pragma once
// A solid block that only a bomb's blast can open.
#include <cstdint>

#include "level/Box.h"

class BombDoor : public Box {
public:
    static const BoxTiles kBombDoorTiles;

    // The body is exactly width by height at (x, y + 2), not padded.
    BombDoor(int32_t x, int32_t y, int32_t width, int32_t height);

    void draw(const DrawContext& ctx) override;
    bool isDecor() const override { return false; }   // a bomb opens it
    void switchAction(int32_t value) override;
};
