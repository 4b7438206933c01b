#pragma once
// Sideways drag scrolling of the menu's list pages. A page's ScrollLayout holds
// its numbers: how its buttons are laid out (one row, or two rows filled column
// by column), from how many buttons on it scrolls, how far the automatic scroll
// towards the selected button goes, and where the two ends pull the page back.
// MenuScroll holds the scroll's state, which the menu keeps from page to page,
// and steps it once a tick.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "core/Button.h"
#include "core/Drawable.h"
#include "core/DrawableText.h"

class InputManager;

struct ScrollLayout {
    enum class Rows { None, One, Two };

    // The two layouts of the list pages; rightEndAlways: the right end pulls
    // the page back even while it is being dragged.
    static ScrollLayout none() { return {}; }
    static ScrollLayout oneRow(bool rightEndAlways);
    static ScrollLayout twoRows(bool rightEndAlways);

    Rows rows = Rows::None;          // None: the page never scrolls
    int32_t minButtons = 0;          // the page scrolls with this many buttons or more
    double columnWidth = 0.0;        // units from one column of buttons to the next
    double autoStepPerButton = 0.0;  // the automatic scroll's distance per button before the selected one
    bool rightEndAlways = false;
    double leftEnd = 50.0;           // the first button further right than this pulls the page back
    double viewWidth = 430.0;        // the right end pulls the last column back to here
    double rightMargin = 380.0;      // past this the right end pulls
    double easing = 5.0;             // pulls and automatic steps cover this fraction (1/easing) a tick
    double endDamping = 0.8;         // the fling's speed kept at each pull of an end
    double heldFlingDamping = 0.5;   // the fling's speed kept a tick while the pointer is down
    double flingDamping = 0.97;      // the fling's speed kept every tick
    size_t maxDragSamples = 8;       // drag offsets averaged into the fling
};

class MenuScroll {
public:
    // What one tick scrolls: the page's buttons (the first one is the layout's
    // anchor), the selected one, and what moves with them.
    struct Page {
        std::vector<std::unique_ptr<Button>>& buttons;
        int32_t selected;   // -1 none
        std::vector<std::unique_ptr<DrawableText>>& texts;
        std::vector<std::unique_ptr<Drawable>>& decorations;
        // The player's first start: the pack page then ends with its "Start here"
        // bubble, which is no column of its own.
        bool firstStart;
    };

    // One tick of dragging, automatic scrolling, end pulls and fling; scale turns
    // the drag's pixels into menu units.
    void step(const ScrollLayout& layout, const Page& page, InputManager& input, double scale);
    // Everything at rest at the left end, as the map-select page starts.
    void reset();

    double offset = 0.0;             // the page's horizontal offset in menu units
    double dragOffset = 0.0;         // this tick's drag distance
    double velocity = 0.0;           // the fling's speed in units a tick
    std::deque<double> dragSamples;  // the last drag offsets, newest first
    double dragBase = 0.0;           // offset as it stood at the last tick without a drag
    bool autoScroll = false;         // scroll towards the selected button
};
