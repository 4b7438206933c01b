#include "screens/DownloadLine.h"

#include <algorithm>

#include "core/ScreenMetrics.h"
#include "core/SpriteBatcher.h"
#include "platform/Draw2D.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "progress/MapDownloader.h"

std::string downloadProgressLine(size_t queued, int32_t batchSize, bool waiting)
{
    if (queued == 0 || batchSize <= 0)
        return {};
    if (waiting)
        return "Waiting to retry";
    const int32_t percent = 100 - static_cast<int32_t>(100.0 / batchSize * static_cast<double>(queued));
    if (percent == 100)
        return {};
    return "Downloading " + std::to_string(percent) + "%";
}

void drawDownloadLine(const MapDownloader& downloads)
{
    const std::string line = downloadProgressLine(downloads.queue().size(), downloads.batchSize(), downloads.waiting());
    if (line.empty())
        return;
    flushSprites();
    // Screen pixels, at the size of the pages' own text, on a veil along the
    // bottom edge, centred: below the pages' buttons, which stand clear of the
    // bottom edge on every window shape, and clear of the banner along the top.
    const draw2d::Matrix saved = draw2d::getTransform();
    draw2d::setTransform(draw2d::Matrix::identity());
    const ScreenMetrics screen = screenMetrics();
    font::setScale(static_cast<int32_t>(0.5 * screen.scale * 4096.0));
    const int32_t size = font::pixelSize();
    const int32_t margin = std::max(3, size / 4);
    const int32_t width = std::min(screen.longSide, draw2d::stringWidth(line.c_str()) + 2 * margin);
    const int32_t height = size + 2 * margin;
    const int32_t top = screen.shortSide - height;
    draw2d::setColour(0xAA000000);
    draw2d::fillRect(static_cast<int16_t>(screen.longSide / 2 - width / 2), static_cast<int16_t>(top),
                     static_cast<int16_t>(width), static_cast<int16_t>(height));
    gfx::flush();
    draw2d::setColour(0xFFFFFFFF);
    font::setColour(0xFFFFFFFF);
    font::drawText(line.c_str(), 0, top + margin, screen.longSide, size, font::ALIGN_CENTRE, font::ALIGN_MIDDLE);
    draw2d::setTransform(saved);
}
