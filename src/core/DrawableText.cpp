/*
 * Draws labels. draw skips text that isOnScreen rejects and flushes the queued sprites first, so
 * the text lands above them. The font scale comes from the text scale times the interface scale.
 * The scrolled position goes through the saved 2D transform, with products shifted down 12 bits.
 * Four black copies offset by the outline width go down before the coloured text.
 */
#include "core/DrawableText.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "core/Collision.h"
#include "core/SpriteBatcher.h"
#include "core/WidgetHost.h"
#include "platform/Draw2D.h"
#include "platform/Font.h"

namespace {

constexpr double kTextCullMargin = 3000.0;

} // namespace

DrawableText::DrawableText(double x, double y, int32_t value, double textScale, bool counting)
    : position(x, y), text(counting ? "0" : std::to_string(value)), countUp(counting), target(value),
      scale(textScale)
{
}

DrawableText::DrawableText(double x, double y, const std::string& content, double textScale)
    : position(x, y), text(content), scale(textScale)
{
}

DrawableText::DrawableText() = default;

int DrawableText::outlineWidth(int pixelSize)
{
    // Rounds up a sixteenth of the pixel size: 12 gives 27/16 = 1, 32 gives 47/16 = 2, and 0 gives
    // 0, raised to 1.
    return std::max(1, (pixelSize + 15) / 16);
}

void DrawableText::countUpStep()
{
    // shown never passes target; a target of zero or below leaves the text as it is.
    if (countUp && shown < target) {
        ++shown;
        text = std::to_string(shown);
    }
}

bool DrawableText::isOnScreen(const DrawContext& ctx) const
{
    const Point16 p = Vector2(position.x + ctx.scroll.x, position.y + ctx.scroll.y).toPoint();
    const draw2d::Matrix& m = ctx.transform;
    return (p.x + 1) * scale + m.tx < kTextCullMargin
        && p.x * scale + m.tx > -kTextCullMargin
        && (p.y + 1) * scale + m.ty < kTextCullMargin
        && p.y * scale + m.ty > -kTextCullMargin;
}

void DrawableText::draw(const DrawContext& ctx)
{
    const draw2d::Matrix saved = draw2d::getTransform();
    if (isOnScreen(ctx)) {
        // Sprites queued before the text lie beneath it.
        flushSprites();
        const double uiScale = widgetHost().uiScale();
        // For example, scale 2 at uiScale 1.5 gives 1.5, sent to the font as 6144.
        const float fontScale = static_cast<float>(std::max(scale, kMinScale) * 0.5 * uiScale);
        font::setScale(static_cast<int32_t>(fontScale * 4096.0f));

        // 64-bit so the matrix products below cannot overflow before the shift.
        const int64_t qx = static_cast<int64_t>(truncateToInt(ctx.scroll.x)) + truncateToInt(position.x);
        const int64_t qy = static_cast<int64_t>(truncateToInt(ctx.scroll.y)) + truncateToInt(position.y);
        const int32_t sumX = static_cast<int32_t>(saved.m00 * qx + saved.m10 * qy);
        const int32_t sumY = static_cast<int32_t>(saved.m01 * qx + saved.m11 * qy);
        const int32_t sx = (sumX >> 12) + saved.tx;
        const int32_t sy = (sumY >> 12) + saved.ty;
        const int16_t boxW = static_cast<int16_t>(truncateToInt(boxSize.w * uiScale));
        const int16_t boxH = static_cast<int16_t>(truncateToInt(boxSize.h * uiScale));

        font::setAlignment(alignment, font::ALIGN_TOP);
        font::setColour(0xFF000000);
        const int o = outlineWidth(font::pixelSize());
        const int outline[4][2] = {{o, o}, {-o, -o}, {o, -o}, {-o, o}};
        for (const auto& d : outline) {
            // With the outline off, this leaves on the first pass and only the coloured text is
            // drawn.
            if (!outlined)
                break;
            font::setRect(sx + d[0], sy + d[1], boxW, boxH);
            font::drawText(text.c_str());
        }
        font::setColour(colour);
        font::setRect(sx, sy, boxW, boxH);
        font::drawText(text.c_str());
    }
    // Runs even when the text was culled.
    flushSprites();
    draw2d::setTransform(saved);
}
