/*
 * Holds the 2D drawing state (colour, image transform and a fixed-point matrix) and turns shapes
 * into screen-space fans queued for filling. Each point passes through transformPoint, which
 * applies the matrix and truncates the result to 16 bits. The image transforms are three flag
 * bits, and they are composed by testing unit-square corners.
 */
#include "platform/Draw2D.h"

#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/PlatformState.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace draw2d {

namespace {

uint32_t gColour = 0xffffffff;
int gImageTransform = 0;
// The matrix uses 12 fractional bits, with 4096 standing for 1.0.
Matrix gMatrix;

// Where a unit-square corner (u, v) lands under an image transform: swap the
// axes first (4), then mirror x (1) and y (2).
std::pair<int, int> applyImageTransform(int t, int u, int v)
{
    int x = u, y = v;
    if (t & IMAGE_SWAP_XY)
        std::swap(x, y);
    if (t & IMAGE_FLIP_X)
        x = 1 - x;
    if (t & IMAGE_FLIP_Y)
        y = 1 - y;
    return {x, y};
}

void transformPoint(int32_t x, int32_t y, int32_t* out)
{
    const Matrix& m = gMatrix;
    // The result is shifted down by 12 bits, then the translation is added unscaled. For example,
    // m00 = 8192 doubles x.
    const int64_t tx = ((int64_t{x} * m.m00 + int64_t{y} * m.m10) >> 12) + m.tx;
    const int64_t ty = ((int64_t{x} * m.m01 + int64_t{y} * m.m11) >> 12) + m.ty;
    // Values outside the int16 range wrap.
    out[0] = static_cast<int16_t>(tx);   // screen points are 16-bit
    out[1] = static_cast<int16_t>(ty);
}

} // namespace

Matrix Matrix::scaled(double scale)
{
    // The scale becomes fixed point. For example, 1.5 gives s = 6144, and (4096 * 6144) >> 12
    // gives 6144 again for both diagonal entries.
    const int64_t s = static_cast<int64_t>(scale * 4096.0);
    Matrix m;
    m.m00 = static_cast<int32_t>((4096 * s) >> 12);
    m.m11 = static_cast<int32_t>((4096 * s) >> 12);
    return m;
}

void init()
{
    gColour = 0xffffffff;
    gImageTransform = 0;
    gMatrix = Matrix{};
    platform::detail::setAlphaMode(ALPHA_NORMAL);
}

void terminate()
{
    gfx::flush();
    init();
}

void setColour(uint32_t abgr)
{
    gColour = abgr;
}

uint32_t getColour()
{
    return gColour;
}

void setAlphaMode(int mode)
{
    // Modes outside 0–2 are clamped to the nearest end.
    platform::detail::setAlphaMode(std::clamp(mode, 0, 2));
}

int getAlphaMode()
{
    return platform::detail::alphaMode();
}

void setImageTransform(int t)
{
    gImageTransform = t & 7;
}

int getImageTransform()
{
    return gImageTransform;
}

int combineImageTransform(int a, int b)
{
    a &= 7;
    b &= 7;
    // Searches for the one transform c that sends every unit-square corner where a followed by b
    // sends it. For example, IMAGE_FLIP_X combined with IMAGE_FLIP_X matches c = 0.
    for (int c = 0; c < 8; ++c) {
        bool same = true;
        for (int corner = 0; corner < 4 && same; ++corner) {
            const auto [u, v] = applyImageTransform(a, corner & 1, corner >> 1);
            same = applyImageTransform(b, u, v) == applyImageTransform(c, corner & 1, corner >> 1);
        }
        if (same)
            return c;
    }
    return 0;   // not reached: the eight transforms form a group
}

void setTransform(const Matrix& m)
{
    gMatrix = m;
}

const Matrix& getTransform()
{
    return gMatrix;
}

void fillRect(int16_t x, int16_t y, int16_t w, int16_t h)
{
    // The far corner is computed in 16 bits, so it wraps when x + w leaves the int16 range.
    const int16_t x1 = static_cast<int16_t>(x + w);
    const int16_t y1 = static_cast<int16_t>(y + h);
    int32_t xy[8];
    transformPoint(x, y, xy);
    transformPoint(x1, y, xy + 2);
    transformPoint(x1, y1, xy + 4);
    transformPoint(x, y1, xy + 6);
    platform::detail::queueFillFan(xy, 4, gColour);
}

int arcFan(int16_t cx, int16_t cy, int16_t rx, int16_t ry, double startAngle, double endAngle, int segments,
           std::vector<int32_t>& xy)
{
    const double sweep = endAngle - startAngle;
    if (sweep == 0.0 || (rx == 0 && ry == 0))
        return 0;
    // With no segment count given, it uses about one segment per 6 units of arc, clamped to 6–96.
    // For example, a full circle of radius 30 gives ceil(6.283 * 30 / 6) = 32.
    if (segments <= 0) {
        const double radius = std::max(std::abs(int{rx}), std::abs(int{ry}));
        segments = std::clamp(static_cast<int>(std::ceil(std::abs(sweep) * radius / 6.0)), 6, 96);
    }
    // The fan holds the centre plus segments + 1 rim points, two coordinates each. The return
    // value is that point count.
    xy.resize(static_cast<size_t>(segments + 2) * 2);
    transformPoint(cx, cy, xy.data());
    // Using <= includes the end angle, so the rim reaches endAngle exactly.
    for (int i = 0; i <= segments; ++i) {
        const double a = startAngle + sweep * i / segments;
        const int32_t px = cx + static_cast<int32_t>(std::lround(rx * std::cos(a)));
        const int32_t py = cy + static_cast<int32_t>(std::lround(ry * std::sin(a)));
        transformPoint(px, py, xy.data() + 2 * (i + 1));
    }
    return segments + 2;
}

void fillArc(int16_t cx, int16_t cy, int16_t rx, int16_t ry, double startAngle, double endAngle, int segments)
{
    std::vector<int32_t> xy;
    const int count = arcFan(cx, cy, rx, ry, startAngle, endAngle, segments, xy);
    if (count > 0)
        platform::detail::queueFillFan(xy.data(), count, gColour);
}

void surfaceClear(uint32_t abgr)
{
    gfx::setClearColour(abgr);
    gfx::clear();
}

void surfaceShow()
{
    gfx::flush();
    gfx::swapBuffers();
}

int32_t stringWidth(const char* text)
{
    return font::textWidth(text);
}

} // namespace draw2d
