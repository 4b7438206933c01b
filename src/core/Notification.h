#pragma once
// A text banner along the top of the screen, shown for a number of frames.
#include <cstdint>

struct DrawContext;

class Notification {
public:
    Notification() = default;
    virtual ~Notification() = default;
    // One frame less to show.
    virtual void tick();
    // Draws the banner in screen pixels while counter is above 0.
    virtual void draw(const DrawContext& ctx);

    int32_t counter = 0;          // frames left to show
    const char* text = nullptr;   // not owned
};
