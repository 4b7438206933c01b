/*
 * Frames the level for drawing. Each update has followCrowd choose a target centre and zoom from
 * the bounding box of the creatures not lost. It then eases zoom and centre a tenth of the way
 * there, adds any shake and clamps the view inside the world. The lead shifts the drawn view
 * across, ahead of a crowd walking one way, and decays each step. The visible size is the screen's
 * sides divided by the zoom, so each zoom change needs updateVisibleSize before those sizes are
 * read.
 */
#include "level/Camera.h"

#include "core/ScreenMetrics.h"
#include <algorithm>
#include <climits>
#include <cmath>

#include "level/Quorble.h"

namespace {
constexpr double kLeadDecay = 0.925;
constexpr double kLeadGain = 1.7;
constexpr double kCreatureWidth = 32.0;
constexpr double kCreatureHeight = 64.0;
// A level's extent as the zoom takes it.
int32_t clampToInt32(int64_t value)
{
    // Keeps a 64-bit level extent in int32 range before fitZoom turns it into a double.
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace

Camera::Camera()
{
    updateVisibleSize();
}

Camera::~Camera() = default;

double Camera::longSide() const
{
    return screenMetrics().longSide;
}

double Camera::shortSide() const
{
    return screenMetrics().shortSide;
}

double Camera::fitZoom(int32_t width, int32_t height) const
{
    // The smaller ratio makes both axes fit. Example: a 1920 by 1080 screen and a 1000 by 600
    // level give min(1920/1500, 1080/1000) = 1.08.
    return std::min(longSide() / (kMarginX + static_cast<double>(width)),
                    shortSide() / (kMarginY + static_cast<double>(height)));
}

void Camera::showWholeLevel(int64_t x, int64_t y, int64_t width, int64_t height)
{
    const int32_t halfMarginX = kMarginX / 2;
    const int32_t halfMarginY = kMarginY / 2;
    zoom_ = fitZoom(clampToInt32(width), clampToInt32(height));
    targetZoom_ = zoom_;
    position_ = Vector2(static_cast<double>(x - halfMarginX), static_cast<double>(y - halfMarginY));
    updateVisibleSize();
    // A level narrower than the view (its height decided the zoom) stands in
    // the middle of the view, not at its left edge.
    const double spareWidth = visibleWidth_ - static_cast<double>(width + 2 * halfMarginX);
    if (spareWidth > 0.0)
        position_.x -= spareWidth / 2.0;
    target_ = position_;
    clamp();
}

void Camera::updateVisibleSize()
{
    visibleWidth_ = longSide() / zoom_;
    visibleHeight_ = shortSide() / zoom_;
}

void Camera::clamp()
{
    // A view wider than the whole world is zoomed in to fit the world plus margins. The target
    // zoom follows, so easing doesn't undo it.
    if (visibleWidth_ > kWorldSize) {
        const double z = std::min(longSide() / (kMarginX + kWorldSize), shortSide() / (kMarginY + kWorldSize));
        zoom_ = z;
        targetZoom_ = z;
        updateVisibleSize();
    }

    // The vertical limits count the lead's y; the horizontal ones use the position alone.
    const double bottom = position_.y + lead_.y + visibleHeight_;
    if (bottom >= kWorldLimit) {
        position_.y = kWorldLimit - visibleHeight_ - 1.0;
    } else if (position_.y + lead_.y <= -kWorldLimit) {
        position_.y = -kWorldLimit;
    }

    if (position_.x <= -kWorldLimit) {
        position_.x = -kWorldLimit;
    } else if (position_.x + visibleWidth_ >= kWorldLimit) {
        position_.x = kWorldLimit - visibleWidth_;
    }
}

void Camera::followCrowd(double steering)
{
    if (!crowd_ || crowd_->empty()) {
        target_ = viewCentre();
        targetZoom_ = zoom_;
        lead_.x *= kLeadDecay;
        return;
    }

    // The first creature not lost seeds the bounds and the slowest speed. If every creature is
    // lost, the old bounds stay and the loop runs over nothing.
    auto first = std::find_if(crowd_->begin(), crowd_->end(), [](const auto& q) { return !q->lost; });
    if (first != crowd_->end()) {
        minX_ = maxX_ = (*first)->position.x;
        minY_ = maxY_ = (*first)->position.y;
        slowestSpeed_ = std::fabs((*first)->velocity.x);
    }

    movingLeft_ = false;
    movingRight_ = false;
    for (auto it = first; it != crowd_->end(); ++it) {
        const Quorble& q = **it;
        if (q.lost) continue;
        const double vx = q.worldVelocity().x;
        if (vx < 0.0) movingLeft_ = true;
        if (vx > 0.0) movingRight_ = true;
        slowestSpeed_ = std::min(slowestSpeed_, std::fabs(vx));
        minX_ = std::min(minX_, q.position.x);
        maxX_ = std::max(maxX_, q.position.x);
        minY_ = std::min(minY_, q.position.y);
        maxY_ = std::max(maxY_, q.position.y);
    }

    // Example: a lead of 100 with no gain becomes 92.5, and 83.25 if steering is also 0. The lead
    // grows only while every moving creature walks the same way.
    lead_.x *= kLeadDecay;
    if (movingRight_ && !movingLeft_) lead_.x += kLeadGain * slowestSpeed_;
    else if (movingLeft_ && !movingRight_) lead_.x -= kLeadGain * slowestSpeed_;

    if (steering == 0.0) lead_.x -= 0.1 * lead_.x;

    const double left = minX_;
    const double top = minY_;
    // Positions are top-left corners, so the box widens by one creature's size to take in the
    // rightmost and lowest ones.
    const double right = maxX_ + kCreatureWidth;
    const double bottom = maxY_ + kCreatureHeight;
    const int32_t w = std::max(0, truncateToInt(right - left));
    const int32_t h = std::max(0, truncateToInt(bottom - top));
    targetZoom_ = std::min(longSide() / (kMarginX + static_cast<double>(w)),
                           shortSide() / (kMarginY + static_cast<double>(h)));
    target_ = Vector2((left + right) / 2.0, (top + bottom) / 2.0);
}

void Camera::update(double steering)
{
    updateVisibleSize();
    const double halfWidth = visibleWidth_ / 2.0;
    const double halfHeight = visibleHeight_ / 2.0;

    followCrowd(steering);

    if (shakeTime_ > 0.0) {
        const double s = std::sin(shakeTime_) * shakeAmplitude_;
        position_.x += s;
        position_.y -= s;
        shakeTime_ -= 2.0;
    }

    const double dz = (targetZoom_ - zoom_) * kZoomEase;
    position_.x += halfWidth * dz;
    position_.y += halfHeight * dz;
    zoom_ += dz;

    const double cx = position_.x + halfWidth;
    const double cy = position_.y + halfHeight;
    // The centre eases a tenth of the way to the target: centre 1000 with target 1200 becomes
    // 1020.
    position_.x = cx + (target_.x - cx) * kCentreEase - halfWidth;
    position_.y = cy + (target_.y - cy) * kCentreEase - halfHeight;

    clamp();
}

void Camera::setZoom(double zoom)
{
    zoom_ = zoom;
    updateVisibleSize();
}

void Camera::placeView(Vector2 position, Vector2 lead)
{
    position_ = position;
    lead_ = lead;
}

void Camera::shake(double amplitude, double seconds)
{
    shakeAmplitude_ = amplitude;
    // Seconds become steps at 60 a second. update removes 2 a step, so a one-second shake lasts 30
    // updates.
    shakeTime_ = seconds * 60.0;
}
