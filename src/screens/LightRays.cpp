#include "screens/LightRays.h"

#include <numbers>

#include "core/SpriteBatcher.h"
#include "platform/Draw2D.h"
#include "platform/Graphics.h"

namespace {
constexpr double kFullTurn = 4096.0;
constexpr uint32_t kRayColour = 0x44FFFFFF;   // white, alpha 68
constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;
// Two straight pieces per ray stay within two pixels of the true arc even at
// 1920 pixels wide, and the arc's edge lies outside the screen anyway. Finer fans
// cost far more to fill in software (every thin triangle is scanned over its
// whole bounding box) for no visible difference.
constexpr int kSegmentsPerRay = 2;

double toRadians(int32_t turn4096)
{
    return turn4096 / kFullTurn * 2.0 * std::numbers::pi;
}
}

void LightRays::draw() const
{
    if (count < 2)
        return;
    flushSprites();
    gfx::flush();
    draw2d::setColour(kRayColour);
    const int32_t slice = 4096 / count;
    for (int32_t j = 0; j < count / 2; ++j) {
        const int32_t start = angle + 4096 - 2 * slice * j;
        draw2d::fillArc(240, 320, 400, 400, toRadians(start), toRadians(start + slice), kSegmentsPerRay);
    }
    draw2d::setColour(kOpaqueWhite);
    gfx::flush();
}
