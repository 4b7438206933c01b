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

    // Draws everything at the scale at which the scene covers the window: the
    // kept picture when nothing moved since it was taken. Replaces whatever the
    // frame held before.
    void draw();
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

private:
    // Where one piece lands on the screen and what of its sheet it shows: the
    // texture's pixels as uploaded, then x, y, width and height on the screen,
    // x, y, width and height in the sheet, the mirroring. All zero for a piece
    // that draws nothing.
    struct Placed {
        const void* pixels = nullptr;
        int reduction = 0;
        std::array<int16_t, 8> rects{};
        bool flipX = false, flipY = false;
        bool operator==(const Placed&) const = default;
    };
    // Everything the picture depends on besides the screen and the transform
    // (the screen layer checks those).
    struct Scene {
        std::vector<Placed> pieces;
        uint32_t colour = 0;
        int alphaMode = 0;
        bool operator==(const Scene&) const = default;
    };

    void updateCloudOffset();
    // Places every piece in drawing order and hands it to visit.
    template <class Visit>
    void forEachPiece(Visit&& visit);
    void drawPieces();
    // The scene as it would be drawn now, into scene.
    void placeAll(Scene& scene);

    const Camera& camera_;
    gfx::ScreenLayer picture_;
    Scene pictured_;   // what the kept picture shows
    Scene placed_;     // this frame's, its storage reused
    Scene previous_;   // the last frame's
    bool keptLastFrame_ = false;   // the last frame showed the kept picture as it was
};
