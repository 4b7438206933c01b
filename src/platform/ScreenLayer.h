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
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

struct SDL_Texture;

namespace gfx {

class HeldPicture;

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
    // before are submitted to the screen first. On SDL's software renderer the
    // picture is drawn on the screen itself (the frame replaces it). While lazy
    // raster holds the window's draws back, the picture's draws wait too, and
    // fill it only when something reads it. False when the renderer cannot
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
    // One triangle of a fan, clipped to the screen. Each edge is a function of
    // the pixel centre, at least 0 inside.
    struct Triangle {
        struct Edge {
            int64_t atTopLeft;   // at the centre of pixel (left, top)
            int64_t stepX, stepY;
        } edges[3];
        int32_t left, right, top, bottom;
        size_t blend;   // its colour's entry in blendTables_
    };
    // One colour under one alpha mode: what each byte of a channel (red, green,
    // blue, alpha) becomes under it; for a plain blend also the source's bytes
    // in pixel order and the share of the pixel below that is kept (of 255).
    struct Blend {
        std::array<std::array<uint8_t, 256>, 4> table;
        bool plain = false;
        uint32_t source = 0;
        uint32_t kept = 0;
    };

    void queueTriangle(Point d0, Point d1, Point d2);
    void blendRow(const Triangle& t, int32_t y, uint32_t* row) const;
    void release();

    // Takes picture (w x h) as the one captured for the screen as it is now.
    bool adopt(SDL_Texture* picture, int w, int h);
    // Draws a picture held back into the texture now.
    void settle();

    SDL_Texture* texture_ = nullptr;   // streaming, the screen's size and pixel format
    std::shared_ptr<HeldPicture> held_;   // its picture, while held back
    std::vector<uint32_t> picture_;
    bool shown_ = false;               // the texture holds the picture, no fan blended into it
    bool frameOpen_ = false;
    std::vector<Triangle> triangles_;  // of the open frame, in drawing order
    std::vector<Blend> blendTables_;
    std::vector<std::pair<uint32_t, int>> tableColours_;   // colour and alpha mode each table is for
    int width_ = 0, height_ = 0;
    uint32_t format_ = 0;
    // What the picture was captured for.
    int32_t transform_[6] = {};
    uint32_t clearColour_ = 0;
    uint32_t generation_ = 0;
    uint32_t shifts_[4] = {};          // red, green, blue, alpha
    bool hasAlpha_ = false;
    // Red and blue in the low bytes of the two halves, green between, no alpha:
    // a plain blend works on two channels at once.
    bool packed_ = false;
};

} // namespace gfx
