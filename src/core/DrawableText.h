#pragma once
// A line of text, or a number that counts up, drawn with the game font and
// (unless it is dark panel text) a black outline about a sixteenth of its height (at least one pixel), so
// light text stays readable on light ground at every size. No text is drawn
// smaller than text scale 1 (12 pixels on a 480 x 320 screen, growing with the
// interface scale).
#include <cstdint>
#include <string>

#include "core/DrawContext.h"
#include "core/Geometry.h"

class DrawableText {
public:
    // Shows value, or counts up to it from "0" when countUp is set.
    DrawableText(double x, double y, int32_t value, double scale, bool countUp);
    DrawableText(double x, double y, const std::string& text, double scale);
    DrawableText();
    DrawableText(const DrawableText&) = default;
    DrawableText& operator=(const DrawableText&) = default;
    virtual ~DrawableText() = default;

    // Draws the outlined text when on screen; always flushes the sprite batch and
    // leaves the 2D transform as it found it.
    virtual void draw(const DrawContext& ctx);

    // Dark brown (0xAABBGGRR), for text on the cream panels and bubbles: white
    // there is too faint to read.
    static constexpr uint32_t kPanelColour = 0xFF1A2E4A;
    // The smallest text scale drawn.
    static constexpr double kMinScale = 1.0;
    // The outline's width in pixels for text of a pixel size.
    static int outlineWidth(int pixelSize);

    void setColour(uint32_t abgr) { colour = abgr; }
    // Dark text without an outline, for the cream panels and bubbles.
    void setPanelColour()
    {
        colour = kPanelColour;
        outlined = false;
    }
    void setScale(double newScale) { scale = newScale; }
    void setBoxSize(Size16 size) { boxSize = size; }
    // One step of counting up: the number shown goes up by one until it reaches target.
    void countUpStep();
    // False only for text far off screen (margin 3000 pixels at the text's own
    // scale and the context's translation).
    bool isOnScreen(const DrawContext& ctx) const;

    Vector2 position;
    std::string text;
    uint32_t colour = 0xFFFFFFFF;
    bool outlined = true;
    // Moves with the scroll of the list it stands in (see Drawable).
    bool movesWithScroll = false;
    int32_t alignment = 0;   // font layer's horizontal alignment: 0 left, 1 centre, 2 right
    bool countUp = false;
    int32_t target = 0;
    int32_t shown = 0;
    Size16 boxSize{400, 200};   // in 480-wide virtual units
    double scale = 1.0;
};
