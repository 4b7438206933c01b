#include "level/Camera.h"

#include "core/ScreenMetrics.h"
#include <algorithm>
#include <climits>
#include <cmath>

#include "core/DrawScale.h"
#include "level/Quorble.h"

namespace {
constexpr double kLeadDecay = 0.925;
constexpr double kLeadGain = 1.7;
constexpr double kCreatureWidth = 32.0;
constexpr double kCreatureHeight = 64.0;
// A level's extent as the zoom takes it.
int32_t clampToInt32(int64_t value)
{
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
    return std::min(longSide() / (marginX + static_cast<double>(width)),
                    shortSide() / (marginY + static_cast<double>(height)));
}

void Camera::showWholeLevel(int64_t x, int64_t y, int64_t width, int64_t height)
{
    const int32_t halfMarginX = marginX / 2;
    const int32_t halfMarginY = marginY / 2;
    zoom = fitZoom(clampToInt32(width), clampToInt32(height));
    targetZoom = zoom;
    drawscale::setWorldZoom(zoom);
    position = Vector2(static_cast<double>(x - halfMarginX), static_cast<double>(y - halfMarginY));
    updateVisibleSize();
    // A level narrower than the view (its height decided the zoom) stands in
    // the middle of the view, not at its left edge.
    const double spareWidth = visibleWidth - static_cast<double>(width + 2 * halfMarginX);
    if (spareWidth > 0.0)
        position.x -= spareWidth / 2.0;
    target = position;
    clamp();
}

void Camera::updateVisibleSize()
{
    visibleWidth = longSide() / zoom;
    visibleHeight = shortSide() / zoom;
}

void Camera::clamp()
{
    if (visibleWidth > kWorldSize) {
        const double z = std::min(longSide() / (marginX + kWorldSize), shortSide() / (marginY + kWorldSize));
        zoom = z;
        targetZoom = z;
        updateVisibleSize();
    }

    const double bottom = position.y + lead.y + visibleHeight;
    if (bottom >= kWorldLimit) {
        position.y = kWorldLimit - visibleHeight - 1.0;
    } else if (position.y + lead.y <= -kWorldLimit) {
        position.y = -kWorldLimit;
    }

    if (position.x <= -kWorldLimit) {
        position.x = -kWorldLimit;
    } else if (position.x + visibleWidth >= kWorldLimit) {
        position.x = kWorldLimit - visibleWidth;
    }
}

void Camera::followCrowd(double steering)
{
    if (!crowd || crowd->empty()) {
        target = viewCentre();
        targetZoom = zoom;
        lead.x *= kLeadDecay;
        return;
    }

    auto first = std::find_if(crowd->begin(), crowd->end(), [](const auto& q) { return !q->lost; });
    if (first != crowd->end()) {
        minX = maxX = (*first)->position.x;
        minY = maxY = (*first)->position.y;
        slowestSpeed = std::fabs((*first)->velocity.x);
    }

    movingLeft = false;
    movingRight = false;
    for (auto it = first; it != crowd->end(); ++it) {
        const Quorble& q = **it;
        if (q.lost) continue;
        const double vx = q.worldVelocity().x;
        if (vx < 0.0) movingLeft = true;
        if (vx > 0.0) movingRight = true;
        slowestSpeed = std::min(slowestSpeed, std::fabs(vx));
        minX = std::min(minX, q.position.x);
        maxX = std::max(maxX, q.position.x);
        minY = std::min(minY, q.position.y);
        maxY = std::max(maxY, q.position.y);
    }

    lead.x *= kLeadDecay;
    if (movingRight && !movingLeft) lead.x += kLeadGain * slowestSpeed;
    else if (movingLeft && !movingRight) lead.x -= kLeadGain * slowestSpeed;

    if (steering == 0.0) lead.x -= 0.1 * lead.x;

    const double left = minX;
    const double top = minY;
    const double right = maxX + kCreatureWidth;
    const double bottom = maxY + kCreatureHeight;
    const int32_t w = std::max(0, truncateToInt(right - left));
    const int32_t h = std::max(0, truncateToInt(bottom - top));
    targetZoom = std::min(longSide() / (marginX + static_cast<double>(w)),
                          shortSide() / (marginY + static_cast<double>(h)));
    target = Vector2((left + right) / 2.0, (top + bottom) / 2.0);
}

void Camera::update(double steering)
{
    updateVisibleSize();
    const double halfWidth = visibleWidth / 2.0;
    const double halfHeight = visibleHeight / 2.0;

    followCrowd(steering);

    if (shakeTime > 0.0) {
        const double s = std::sin(shakeTime) * shakeAmplitude;
        position.x += s;
        position.y -= s;
        shakeTime -= 2.0;
    }

    const double dz = (targetZoom - zoom) * zoomEase;
    position.x += halfWidth * dz;
    position.y += halfHeight * dz;
    zoom += dz;
    drawscale::setWorldZoom(zoom);

    const double cx = position.x + halfWidth;
    const double cy = position.y + halfHeight;
    position.x = cx + (target.x - cx) * centreEase - halfWidth;
    position.y = cy + (target.y - cy) * centreEase - halfHeight;

    clamp();
}

void Camera::shake(double amplitude, double seconds)
{
    shakeAmplitude = amplitude;
    shakeTime = seconds * 60.0;
}
