#pragma once
// The head-up controls a level shows over the world for the current input method:
// touch marks, the finger hint, the pad's button hints and the menu button.
#include <cstdint>
#include <vector>

struct HudElement {
    bool button;        // the menu button; otherwise an image of folder "overlay"
    const char* sheet;
    int32_t width;
    int32_t height;
    int32_t x;
    int32_t y;
};

// The elements for an input method on a virtual screen of W by H units, in the
// order they are created.
std::vector<HudElement> hudLayout(int32_t inputMethod, double W, double H);
