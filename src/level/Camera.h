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

    void setTarget(const Crowd* creatures) { crowd_ = creatures; }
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

    double getZoom() const { return zoom_; }
    // The zoom the view eases towards.
    double targetZoom() const { return targetZoom_; }
    Vector2 visibleSize() const { return Vector2(visibleWidth_, visibleHeight_); }
    Vector2 viewTopLeft() const { return Vector2(position_.x + lead_.x, position_.y + lead_.y); }
    Vector2 viewCentre() const
    {
        return Vector2(position_.x + visibleWidth_ / 2.0, position_.y + visibleHeight_ / 2.0);
    }
    Vector2 viewBottomRight() const
    {
        return Vector2(position_.x + lead_.x + visibleWidth_, position_.y + lead_.y + visibleHeight_);
    }
    // Where the view stands before the lead, and the lead ahead of the crowd
    // added to it across.
    Vector2 position() const { return position_; }
    Vector2 lead() const { return lead_; }
    // The centre the view eases towards.
    Vector2 target() const { return target_; }
    // The smallest and largest positions of the crowd's creatures the last time
    // it was framed (kept while every creature is lost).
    Vector2 crowdMin() const { return Vector2(minX_, minY_); }
    Vector2 crowdMax() const { return Vector2(maxX_, maxY_); }
    // The slowest walker of the crowd framed last, in world units a step.
    double slowestSpeed() const { return slowestSpeed_; }
    // The steps of shaking left (each takes two), 0 or less when still.
    double shakeTime() const { return shakeTime_; }

    // Zooms to zoom at once, with the visible size it gives; the view stays where
    // it stands and nothing eases.
    void setZoom(double zoom);
    // Puts the view at position with lead ahead of it, as it stands: not eased
    // and not kept inside the world until the next clamp.
    void placeView(Vector2 position, Vector2 lead);

private:
    // The room kept around the crowd (or the whole level) on screen, in world units.
    static constexpr int16_t kMarginX = 500;
    static constexpr int16_t kMarginY = 400;
    // The part of the way to the target centre and zoom the view goes each step.
    static constexpr double kCentreEase = 0.1;
    static constexpr double kZoomEase = 0.1;

    const Crowd* crowd_ = nullptr;
    double zoom_ = 0.5;
    double targetZoom_ = 0.5;
    Vector2 lead_;
    Vector2 position_;
    Vector2 target_;
    bool movingLeft_ = false;
    bool movingRight_ = false;
    double slowestSpeed_ = 0.0;
    double visibleWidth_ = 0.0;
    double visibleHeight_ = 0.0;
    double minX_ = 0.0;
    double maxX_ = 0.0;
    double minY_ = 0.0;
    double maxY_ = 0.0;
    double shakeAmplitude_ = 0.0;
    double shakeTime_ = 0.0;

    double longSide() const;
    double shortSide() const;
};
