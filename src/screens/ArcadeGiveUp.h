#pragma once
// The arcade prompt after a failed level: the picture over the standing level
// offers to continue (confirm, at a cost of 10000 points) or to give up (either
// give-up key). It is a screen of the overlay, updated by the main loop like any
// other, so closing the window still works while it is up.
#include <cstdint>

class InputCore;
struct DrawContext;

class ArcadeGiveUp {
public:
    enum class Choice { None, Continue, GiveUp };

    // The player's answer on this tick; pointer input is not read.
    Choice update(const InputCore& input) const;
    // The picture across the 480-unit-wide screen, centred vertically.
    void draw(const DrawContext& ctx, int32_t shortSide, double scale) const;
};
