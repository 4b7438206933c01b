#include "core/Notification.h"

#include "core/ScreenMetrics.h"
#include "platform/Draw2D.h"
#include "platform/Font.h"
#include "platform/Graphics.h"

#include <algorithm>

void Notification::tick()
{
    if (counter > 0) --counter;
}

void Notification::draw()
{
    // Screen pixels: the identity transform while the banner draws.
    const draw2d::Matrix saved = draw2d::getTransform();
    draw2d::setTransform(draw2d::Matrix::identity());
    if (counter > 0 && text) {
        // The text at the size of the pages' own text, whatever was drawn
        // before, on a veil a little wider and higher than the text, so that it
        // reads against any screen behind it. The veil lies along the top edge:
        // the pages keep their back and action buttons along the bottom.
        const ScreenMetrics screen = screenMetrics();
        font::setScale(static_cast<int32_t>(0.5 * screen.scale * 4096.0));
        const int32_t size = font::pixelSize();
        const int32_t margin = std::max(3, size / 4);
        const int32_t width = std::min(screen.longSide, draw2d::stringWidth(text) + 2 * margin);
        const int32_t height = size + 2 * margin;
        draw2d::setColour(0xAA000000);
        draw2d::fillRect(static_cast<int16_t>(screen.longSide / 2 - width / 2), 0, static_cast<int16_t>(width),
                         static_cast<int16_t>(height));
        gfx::flush();
        draw2d::setColour(0xFFFFFFFF);
        font::setColour(0xFFFFFFFF);
        font::drawText(text, 0, 0, screen.longSide, height, font::ALIGN_CENTRE, font::ALIGN_MIDDLE);
    }
    draw2d::setTransform(saved);
}
