/*
 * A tutorial overlay whose update and draw are called by its owner. Update steps an index through
 * lines, replacing the shown text at each step and clearing active after the last line. Draw
 * paints the sample picture, then the rounded box and the current line on the stage.
 */
#include "level/TutorialBox.h"

#include "core/ScreenMetrics.h"
#include <cmath>

#include "core/Collision.h"
#include "core/DrawScale.h"
#include "core/InputManager.h"
#include "core/SpriteBatcher.h"
#include "platform/Draw2D.h"

namespace {
constexpr double kTextX = 210.0;
constexpr double kTextY = 175.0;
constexpr uint32_t kBoxColour = 0xEEEEEEEE;
} // namespace

void TutorialBox::setSample(std::unique_ptr<Drawable> picture)
{
    sample = std::move(picture);
    if (sample) sample->position = Vector2(0.0, 0.0);
}

void TutorialBox::showLine(size_t index)
{
    current = index;
    text = std::make_unique<DrawableText>(kTextX, kTextY, lines[index], 1.0);
}

void TutorialBox::update(InputManager* input)
{
    if (!text && !lines.empty()) showLine(0);

    if (!input) return;
    const Vector2 tap = input->tap();
    bool advance = tap.x != 0.0 || tap.y != 0.0;
    if (!advance) {
        // A tap is any non-zero tap position. Without one, a held confirm returns early, and only
        // confirmPressed can advance.
        if (input->confirmHeld()) return;
        advance = input->confirmPressed();
    }
    if (!advance) return;

    if (!lines.empty() && text && current + 1 < lines.size()) {
        showLine(current + 1);
        return;
    }
    text.reset();
    active = false;
}

void TutorialBox::draw(const DrawContext& ctx)
{
    if (sample) {
        const int32_t height = truncateToInt(screenMetrics().layoutHeight());
        // This is the integer ratio of height to width. A 64 by 128 frame gives 2, so on a
        // 480-pixel layout the sample is drawn 240 wide; a 100 by 150 frame gives 1 and is drawn
        // square.
        const int32_t ratio = sample->frameSize.w != 0 ? sample->frameSize.h / sample->frameSize.w : 0;
        // A sample wider than tall (or without width) gets no width and is not seen.
        const int32_t width = ratio != 0 ? height / ratio : 0;
        sample->drawSize = Size16{static_cast<int16_t>(width), static_cast<int16_t>(height)};
        sample->position = Vector2(0.0, 0.0);
        if (width > 0) sample->draw(ctx);
    }
    // The box and its line stand on the centred stage, like the other screens
    // over the level; the sample picture keeps to the window's left edge.
    DrawScaleScope stage(ctx, DrawScaleScope::Stage);
    // Once the 30-pixel radius is added, the box spans 195..455 across and 155..265 down.
    drawRoundedBox(225, 185, 200, 50, 30);
    flushSprites();
    if (text) {
        text->setScale(0.7);
        text->setBoxSize(Size16{230, 115});
        text->draw(stage.context());
    }
}

void TutorialBox::drawRoundedBox(int16_t x, int16_t y, int16_t width, int16_t height, int16_t radius)
{
    draw2d::setColour(kBoxColour);
    const double half = M_PI / 2.0;
    // Quarter discs on the corners, each facing away from the rectangle.
    draw2d::fillArc(x, y, radius, radius, 2.0 * half, 3.0 * half);
    draw2d::fillArc(x, static_cast<int16_t>(y + height), radius, radius, 1.0 * half, 2.0 * half);
    draw2d::fillArc(static_cast<int16_t>(x + width), y, radius, radius, 3.0 * half, 4.0 * half);
    draw2d::fillArc(static_cast<int16_t>(x + width), static_cast<int16_t>(y + height), radius, radius, 0.0, half);
    // Four strips of radius thickness on the sides plus the centre rectangle; together with the
    // corner arcs they make the grown shape.
    draw2d::fillRect(static_cast<int16_t>(x - radius), y, radius, height);
    draw2d::fillRect(x, static_cast<int16_t>(y - radius), width, radius);
    draw2d::fillRect(x, y, width, height);
    draw2d::fillRect(x, static_cast<int16_t>(y + height), width, radius);
    draw2d::fillRect(static_cast<int16_t>(x + width), y, radius, height);
}
