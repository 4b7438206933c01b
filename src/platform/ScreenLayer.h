#pragma once
// A still picture as large as the screen, kept in memory, with translucent fans
// blended over it on the processor every frame.
//
// What a few draw calls put on a cleared screen (a backdrop) is captured once per
// screen size, 2D transform and clear colour. A frame then starts from a copy of
// it, blends its fans into that copy and puts it on the screen in one opaque copy.
// Without a graphics card the renderer fills a thin triangle by testing every
// pixel of its bounding box and blending the covered ones one by one; here a
// fan costs only the pixels it covers. The fans cover the same pixels with the
// same colours as filling them through the renderer: the pixel whose centre lies
// inside a triangle, an edge pixel going to the triangle whose edge is a top or
// left one, and straight alpha blending rounded down.
#include <cstdint>
#include <functional>
#include <vector>

struct SDL_Texture;

namespace gfx {

class ScreenLayer {
public:
    ScreenLayer() = default;
    ~ScreenLayer();
    ScreenLayer(const ScreenLayer&) = delete;
    ScreenLayer& operator=(const ScreenLayer&) = delete;

    // The captured picture was made for the screen as it is now: same size, same
    // 2D transform, same clear colour, same renderer.
    bool isCurrent() const;
    // Captures what draw puts on a screen cleared with the clear colour; draw
    // must submit everything it queues (sprite batches included). Fills queued
    // before are submitted to the screen first. False when the renderer cannot
    // draw into a texture: the caller then draws the picture itself.
    bool capture(const std::function<void()>& draw);

    // A frame: the captured picture, fans blended over it, then put on the
    // screen, replacing everything drawn before in the frame.
    bool beginFrame();
    // A fan (centre, then the rim points) in screen pixels, in one colour
    // (0xAABBGGRR) under the current alpha mode.
    void blendFan(const int32_t* xy, int count, uint32_t abgr);
    void drawFrame();

private:
    struct Point {
        int32_t x, y;   // in half pixels
    };
    void blendTriangle(Point d0, Point d1, Point d2);
    void release();

    SDL_Texture* texture_ = nullptr;   // streaming, the screen's size and pixel format
    std::vector<uint32_t> picture_;
    uint32_t* pixels_ = nullptr;       // the texture's pixels while a frame is open
    int pitch_ = 0;                    // in pixels
    int width_ = 0, height_ = 0;
    uint32_t format_ = 0;
    // What the picture was captured for.
    int32_t transform_[6] = {};
    uint32_t clearColour_ = 0;
    uint32_t generation_ = 0;
    // Per channel: what a byte becomes under the fan colour being blended.
    uint8_t blendTable_[4][256] = {};
    uint32_t shifts_[4] = {};          // red, green, blue, alpha
    bool hasAlpha_ = false;
};

} // namespace gfx
