#pragma once
// The screen as layouts see it: its sides in pixels and the interface scale
// (long side / 480). Without a running game (tools, tests of single objects) it is
// a 480 x 320 screen at scale 1.
#include <cstdint>

struct ScreenMetrics {
    int32_t longSide = 480;
    int32_t shortSide = 320;
    double scale = 1.0;   // never 0: a screen without size counts as scale 1

    // The screen in 480-unit layout units.
    double layoutWidth() const { return longSide / scale; }
    double layoutHeight() const { return shortSide / scale; }
};

ScreenMetrics screenMetrics();
