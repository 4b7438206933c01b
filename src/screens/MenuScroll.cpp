/*
 * Builds the two list-page layouts and steps the scroll once a tick: the pointer's drag, in menu
 * units, sets the offset and feeds a fling speed, a horizontal key or pad press starts an
 * automatic scroll toward the selected button, the ends ease the page back, and the fling then
 * decays.
 */
#include "screens/MenuScroll.h"

#include <cmath>

#include "core/Collision.h"
#include "core/InputManager.h"

ScrollLayout ScrollLayout::oneRow(bool rightEndAlways)
{
    ScrollLayout layout;
    layout.rows = Rows::One;
    layout.minButtons = 3;
    layout.columnWidth = 200.0;
    layout.autoStepPerButton = 167.0;
    layout.rightEndAlways = rightEndAlways;
    return layout;
}

ScrollLayout ScrollLayout::twoRows(bool rightEndAlways)
{
    ScrollLayout layout;
    layout.rows = Rows::Two;
    layout.minButtons = 9;
    layout.columnWidth = 100.0;
    layout.autoStepPerButton = 36.0;
    layout.rightEndAlways = rightEndAlways;
    return layout;
}

void MenuScroll::reset()
{
    offset = 0.0;
    dragOffset = 0.0;
    dragBase = 0.0;
    autoScroll = false;
    dragSamples.clear();
    velocity = 0.0;
}

void MenuScroll::step(const ScrollLayout& layout, const Page& page, InputManager& input, double scale)
{
    // Pages without a scroll layout or without buttons, and pages below minButtons, leave the
    // state untouched.
    if (layout.rows == ScrollLayout::Rows::None || page.buttons.empty())
        return;
    const bool oneRow = layout.rows == ScrollLayout::Rows::One;
    const double n = static_cast<double>(page.buttons.size());
    if (n < layout.minButtons)
        return;
    const double i = page.selected < 0 ? 0.0 : page.selected;
    const Button& first = *page.buttons.front();

    dragOffset = input.dragDelta(false) / scale;
    dragSamples.push_front(dragOffset);
    if (dragSamples.size() > layout.maxDragSamples)
        dragSamples.pop_back();
    // Fling speed is the newest minus the oldest of up to 8 samples, over their count, doubled;
    // e.g. samples 40 and 0 over 8 give 10 units a tick. A tick without a drag empties the
    // samples.
    if (truncateToInt(dragOffset) != 0)
        velocity = (dragSamples.front() - dragSamples.back()) / static_cast<double>(dragSamples.size()) * 2.0;
    else
        dragSamples.clear();

    if (input.horizontalAxis() != 0.0)
        autoScroll = true;
    if (autoScroll) {
        double step;
        if (oneRow) {
            // Eases offset toward -i * autoStepPerButton: with i 2 and offset 0 the step is 334 /
            // 5 = 66.8; the scroll ends once a step truncates to 0.
            step = (i * layout.autoStepPerButton + offset) / layout.easing;
        } else {
            // Columns up to and including the selected button's.
            const double a = std::trunc((n - i) / n * (i * layout.autoStepPerButton + offset));
            const double c = std::ceil((i + 1.0) / 2.0) * layout.columnWidth;
            const double b = std::trunc((c - layout.viewWidth + offset) * i / n);
            step = (a + b) / layout.easing;
        }
        if (truncateToInt(step) == 0) {
            autoScroll = false;
        } else {
            dragBase -= step;
            dragOffset -= step;
        }
    }

    const bool moved = truncateToInt(dragOffset) != 0;
    bool pulledAtLeftEnd = false;
    if (moved) {
        offset = dragBase + dragOffset;
        for (auto& button : page.buttons)
            button->movesWithScroll = true;
        for (auto& text : page.texts)
            text->movesWithScroll = true;
        for (auto& decoration : page.decorations)
            decoration->movesWithScroll = true;
    } else {
        // At rest dragBase takes the offset, so the next drag continues from it.
        dragBase = offset;
        // The left end pulls offset a fifth of the way toward 0, e.g. 10 becomes 8.
        if (first.position.x + offset > layout.leftEnd) {
            offset -= offset / layout.easing;
            velocity *= layout.endDamping;
            pulledAtLeftEnd = true;
        }
    }

    if (!pulledAtLeftEnd && (layout.rightEndAlways || !moved)) {
        double width;
        double limit;
        if (oneRow) {
            // One row, 5 buttons, no first start: width 1000, limit 620; a first button at 70 and
            // offset -600 give 670, so offset moves by 6 toward -570.
            width = (page.firstStart ? n - 1.0 : n) * layout.columnWidth;
            limit = width - (page.firstStart ? layout.viewWidth : layout.rightMargin);
        } else {
            width = std::ceil(n / 2.0) * layout.columnWidth;
            limit = width - layout.rightMargin;
        }
        if (first.position.x - offset > limit) {
            offset -= (width - layout.viewWidth + offset) / layout.easing;
            velocity *= layout.endDamping;
        }
    }

    if (truncateToInt(velocity) != 0) {
        if (input.pointerDown())
            velocity *= layout.heldFlingDamping;
        else
            offset += velocity;
    }
    velocity *= layout.flingDamping;
}
