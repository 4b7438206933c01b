#pragma once
// The slowly turning light rays behind the menu: every other slice of a circle
// drawn as a translucent white arc.
#include <cstdint>

namespace gfx { class ScreenLayer; }

struct DrawContext;

struct LightRays {
    // Draws `count` slices of a full turn, every other one lit, starting with the
    // first, centred at (240, 320) in menu units. Flushes before and after.
    void draw(const DrawContext& ctx) const;
    // The same rays blended into a frame of a still picture (begun, not yet drawn).
    void blendInto(gfx::ScreenLayer& layer) const;

    int32_t angle = 0;   // the turn of the rays, in 4096ths of a full turn
    int32_t count = 32;  // slices: half of them lit
};
