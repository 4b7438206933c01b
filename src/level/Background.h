#pragma once
// The scenery behind a level, drawn in screen space before the world: a sky
// strip, a fixed corner image, four landscape layers that scroll slower than the
// world and five drifting clouds.
#include <array>

#include "core/Drawable.h"
#include "core/Geometry.h"

class Camera;

class Background {
public:
    static constexpr int kCloudCount = 5;

    // Scrolls with the view of camera, which must outlive it.
    explicit Background(const Camera& camera);
    ~Background();
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

    // Draws everything with the 2D transform scaled by scale (the UI scale).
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

private:
    void updateCloudOffset();

    const Camera& camera_;
};
