#include "screens/LightRays.h"

#include <numbers>
#include <vector>

#include "core/SpriteBatcher.h"
#include "platform/Draw2D.h"
#include "platform/Graphics.h"
#include "platform/ScreenLayer.h"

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

// Calls lit(start, end) with the angles in radians of every lit slice.
template <class Lit>
void forEachLitSlice(int32_t angle, int32_t count, Lit lit)
{
    const int32_t slice = 4096 / count;
    for (int32_t j = 0; j < count / 2; ++j) {
        const int32_t start = angle + 4096 - 2 * slice * j;
        lit(toRadians(start), toRadians(start + slice));
    }
}

constexpr int16_t kCentreX = 240, kCentreY = 320, kRadius = 400;
}

void LightRays::draw(const DrawContext& /*ctx*/) const
{
    if (count < 2)
        return;
    flushSprites();
    gfx::flush();
    draw2d::setColour(kRayColour);
    forEachLitSlice(angle, count, [](double start, double end) {
        draw2d::fillArc(kCentreX, kCentreY, kRadius, kRadius, start, end, kSegmentsPerRay);
    });
    draw2d::setColour(kOpaqueWhite);
    gfx::flush();
}

void LightRays::blendInto(gfx::ScreenLayer& layer) const
{
    if (count < 2)
        return;
    std::vector<int32_t> xy;
    forEachLitSlice(angle, count, [&](double start, double end) {
        const int points = draw2d::arcFan(kCentreX, kCentreY, kRadius, kRadius, start, end, kSegmentsPerRay, xy);
        layer.blendFan(xy.data(), points, kRayColour);
    });
    draw2d::setColour(kOpaqueWhite);   // as drawing them leaves it
}
