/*
 * Draws outlined text: four black copies shifted diagonally by DrawableText's outline width for
 * the current font pixel size, then the white text on top; both entry points only widen their
 * arguments into one helper.
 */
#include "screens/OutlinedText.h"

#include "core/DrawableText.h"
#include "platform/Font.h"
#include "platform/s3eSurface.h"

namespace {

void outlined(int32_t x, int32_t y, int32_t w, int32_t h, const std::string& text)
{
    font::setColour(0xFF000000);
    const int32_t o = DrawableText::outlineWidth(font::pixelSize());
    const int32_t offsets[4][2] = {{o, o}, {o, -o}, {-o, o}, {-o, -o}};
    // This o shadows the width above; each pair is one diagonal offset.
    for (const auto& o : offsets) {
        font::setRect(x + o[0], y + o[1], w, h);
        font::drawText(text.c_str());
    }
    font::setColour(0xFFFFFFFF);
    font::setRect(x, y, w, h);
    font::drawText(text.c_str());
}

} // namespace

void drawOutlinedText(int16_t x, int16_t y, int16_t width, int16_t height, const std::string& text)
{
    outlined(x, y, width, height, text);
}

void drawOutlinedTextLine(int16_t y, const std::string& text)
{
    // The line's copies sit at x = +-1 and 0 across the surface's width.
    outlined(0, y, s3eSurfaceGetInt(S3E_SURFACE_WIDTH), 100, text);
}
