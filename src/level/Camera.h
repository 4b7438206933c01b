#pragma once
// Decides which part of the level is on screen and how large: follows the crowd
// of live creatures, zooms so the crowd plus a margin fits, leads ahead in the
// direction the crowd walks, shakes on explosions and keeps the view inside the
// world (-3500 to 3500 on both axes).
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Geometry.h"

class Quorble;

class Camera {
public:
    using Crowd = std::vector<std::unique_ptr<Quorble>>;

    static constexpr double kWorldLimit = 3500.0;
    static constexpr double kWorldSize = 7000.0;

    Camera();
    // Puts the global draw scale back to the game's UI scale.
    ~Camera();
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    void setTarget(const Crowd* creatures) { crowd = creatures; }
    // The zoom that fits width x height plus the margins on the screen.
    double fitZoom(int32_t width, int32_t height) const;
    void updateVisibleSize();
    void clamp();
    // steering is the player's steering this step: while it is 0 the lead ahead
    // of the crowd shrinks by a tenth.
    void followCrowd(double steering);
    void update(double steering);
    // Shows the whole level, whose objects span width x height from (x, y), at
    // once: the zoom that fits it with the margins, the view on it (centred
    // across when it is narrower than the view), kept inside the world.
    void showWholeLevel(int64_t x, int64_t y, int64_t width, int64_t height);
    // A shake of amplitude world units for the given seconds.
    void shake(double amplitude, double seconds);

    double getZoom() const { return zoom; }
    Vector2 visibleSize() const { return Vector2(visibleWidth, visibleHeight); }
    Vector2 viewTopLeft() const { return Vector2(position.x + lead.x, position.y + lead.y); }
    Vector2 viewCentre() const { return Vector2(position.x + visibleWidth / 2.0, position.y + visibleHeight / 2.0); }
    Vector2 viewBottomRight() const
    {
        return Vector2(position.x + lead.x + visibleWidth, position.y + lead.y + visibleHeight);
    }

    const Crowd* crowd = nullptr;
    double zoom = 0.5;
    double targetZoom = 0.5;
    int16_t marginX = 500;
    int16_t marginY = 400;
    Vector2 lead;
    Vector2 position;
    Vector2 target;
    bool movingLeft = false;
    bool movingRight = false;
    double slowestSpeed = 0.0;
    double centreEase = 0.1;
    double zoomEase = 0.1;
    double visibleWidth = 0.0;
    double visibleHeight = 0.0;
    double minX = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;
    double shakeAmplitude = 0.0;
    double shakeTime = 0.0;

private:
    double longSide() const;
    double shortSide() const;
};
