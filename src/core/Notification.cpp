#include "core/Notification.h"

#include "core/ScreenMetrics.h"
#include "platform/Draw2D.h"
#include "platform/Font.h"
#include "platform/Graphics.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Pixels the smallest text on a screen has.
constexpr int32_t kLeastTextPixels = 12;

// The text's words in lines no wider than room at the current font size, as
// many to a line as fit; a word wider than room stands on a line of its own.
std::vector<std::string> wrapped(const char* text, int32_t room)
{
    std::vector<std::string> lines;
    std::string line, word;
    const std::string all = std::string(text) + " ";
    for (const char c : all) {
        if (c != ' ') {
            word += c;
            continue;
        }
        if (word.empty())
            continue;
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && draw2d::stringWidth(longer.c_str()) > room) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
        word.clear();
    }
    if (!line.empty() || lines.empty())
        lines.push_back(line);
    return lines;
}

} // namespace

void Notification::tick()
{
    if (counter > 0) --counter;
}

void Notification::draw(const DrawContext& /*ctx*/)
{
    // Screen pixels: the identity transform while the banner draws.
    const draw2d::Matrix saved = draw2d::getTransform();
    draw2d::setTransform(draw2d::Matrix::identity());
    if (counter > 0 && text) {
        // The text at the size of the pages' own text, whatever was drawn
        // before, on a veil a little wider and higher than the text, so that it
        // reads against any screen behind it. The veil lies along the top edge:
        // the pages keep their back and action buttons along the bottom. A text
        // wider than the screen (a long address) takes more lines, and a word
        // that fits no line makes the text smaller, down to the least size text has.
        const ScreenMetrics screen = screenMetrics();
        int32_t scale = static_cast<int32_t>(0.5 * screen.scale * 4096.0);
        font::setScale(scale);
        const int32_t margin = std::max(3, font::pixelSize() / 4);
        const int32_t room = std::max(1, screen.longSide - 2 * margin);
        const std::vector<std::string> lines = wrapped(text, room);
        int32_t widest = 0;
        for (const std::string& line : lines)
            widest = std::max(widest, draw2d::stringWidth(line.c_str()));
        if (widest > room && font::pixelSize() > kLeastTextPixels) {
            const double shrink = std::max(static_cast<double>(room) / widest,
                                           static_cast<double>(kLeastTextPixels) / font::pixelSize());
            scale = static_cast<int32_t>(scale * shrink);
            font::setScale(scale);
            widest = static_cast<int32_t>(widest * shrink);
        }
        const int32_t size = font::pixelSize();
        // Lines a quarter of the size apart, so that one's descenders stay clear of the next.
        const int32_t pitch = size + size / 4;
        const int32_t width = std::min(screen.longSide, widest + 2 * margin);
        const int32_t height = size + pitch * static_cast<int32_t>(lines.size() - 1) + 2 * margin;
        draw2d::setColour(0xAA000000);
        draw2d::fillRect(static_cast<int16_t>(screen.longSide / 2 - width / 2), 0, static_cast<int16_t>(width),
                         static_cast<int16_t>(height));
        gfx::flush();
        draw2d::setColour(0xFFFFFFFF);
        font::setColour(0xFFFFFFFF);
        for (size_t i = 0; i < lines.size(); ++i)
            font::drawText(lines[i].c_str(), 0, margin + pitch * static_cast<int32_t>(i), screen.longSide, size,
                           font::ALIGN_CENTRE, font::ALIGN_MIDDLE);
    }
    draw2d::setTransform(saved);
}
