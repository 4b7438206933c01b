#pragma once
// The scenery behind a level, drawn in screen space before the world: a sky
// strip, a fixed corner image, four landscape layers that scroll slower than the
// world and five drifting clouds.
//
// It is the first thing of a level's frame and, while the camera rests, often
// the same from frame to frame: its picture is kept (gfx::ScreenLayer) and put
// on the screen in one copy, until a piece moves (the camera, its zoom, a cloud
// crossing to the next unit) or the screen changes. While the camera moves it
// is drawn piece by piece.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Drawable.h"
#include "core/Geometry.h"
#include "platform/ScreenLayer.h"

class Camera;

class Background {
public:
    static constexpr int kCloudCount = 5;

    // Scrolls with the view of camera, which must outlive it.
    explicit Background(const Camera& camera);
    ~Background();
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    // What the level draws right over the scenery and keeps in the same
    // picture while none of it moves either (the decoration and the blocks
    // while the camera rests): key appends what its drawing depends on, draw
    // draws it.
    struct Over {
        std::function<void(std::vector<int64_t>& key)> key;
        std::function<void(const DrawContext& ctx)> draw;
    };

    // Draws everything at the scale at which the scene covers the window, then
    // over (when given): the kept picture when nothing moved since it was
    // taken. Replaces whatever the frame held before.
    void draw(const DrawContext& ctx, const Over* over = nullptr);
    // Cloud offset and cloud drift, once per step.
    void update();
    // Cloud offset only (after a level is parsed).
    void reset();

    Drawable midLayer;
    Drawable backLayer;
    Drawable frontLayer;
    Drawable farLayer;
    Drawable cornerImage;
    Vector2 cloudOffset;
    Drawable skyStrip;
    std::array<Drawable, kCloudCount> clouds;
    // False: every frame draws the pieces afresh (what the kept picture must
    // look like).
    bool keepsPicture = true;
    // The three landscape layers in front, each tiled across the whole window,
    // cover its lower part with opaque pixels: what is drawn before a layer is
    // left out of the rows it covers (most of the sky behind the hills). False:
    // everything is drawn in full (what a frame must look like).
    bool leavesCoveredOut = true;
    // The topmost row of the window the pieces drawn last were left out from
    // (those behind all three layers); the window's height or more for none.
    int leftOutFrom() const { return leftOutFrom_; }

    // Appends to key where piece lands on the screen and what of its sheet it
    // shows, drawn with ctx (zeros for a piece that draws nothing).
    static void appendPlaced(const DrawContext& ctx, std::vector<int64_t>& key, const Drawable& piece);

private:
    void updateCloudOffset();
    // Places every piece in drawing order and hands it to visit with the
    // offset it is drawn at (the clouds' drift, none for the rest).
    template <class Visit>
    void forEachPiece(Visit&& visit);
    void drawPieces(const DrawContext& ctx);
    // The rows from which each landscape layer covers the window (see
    // gfx::opaqueCoverFrom), back, middle and front, as drawn now.
    std::array<int, 3> layerCovers(const DrawContext& ctx);
    // Everything the picture depends on besides the screen and the transform
    // (the screen layer checks those), as it would be drawn now.
    void keyAll(const DrawContext& ctx, std::vector<int64_t>& key, const Over* over);

    const Camera& camera_;
    gfx::ScreenLayer picture_;
    std::vector<int64_t> pictured_;   // what the kept picture shows
    std::vector<int64_t> placed_;     // this frame's, its storage reused
    std::vector<int64_t> previous_;   // the last frame's
    bool keptLastFrame_ = false;      // the last frame showed the kept picture as it was
    // A landscape layer's quads as the sprite batch would take them, storage reused.
    struct LayerQuads {
        std::vector<int16_t> xy, uv;
        std::vector<uint32_t> colours;
    };
    std::array<LayerQuads, 3> layerQuads_;
    int leftOutFrom_ = 0;
};
