#pragma once
// A line of text, or a number that counts up, drawn with the game font and a
// one-pixel black outline.
#include <cstdint>
#include <string>

#include "core/Geometry.h"

class DrawableText {
public:
    // Shows value, or counts up to it from "0" when countUp is set.
    DrawableText(double x, double y, int32_t value, double scale, bool countUp);
    DrawableText(double x, double y, const std::string& text, double scale);
    DrawableText();

    DrawableText(const DrawableText& other);
    DrawableText& operator=(const DrawableText& other);
    virtual ~DrawableText() = default;

    // Draws the outlined text when on screen; always flushes the sprite batch and
    // leaves the 2D transform as it found it.
    virtual void draw();

    void setColour(uint32_t abgr) { colour = abgr; }
    void setScale(double newScale) { scale = newScale; }
    void setBoxSize(Size16 size) { boxSize = size; }
    // One step of counting up: the number shown goes up by one until it reaches target.
    void countUpStep();
    // False only for text far off screen (margin 3000 pixels at the text's own scale).
    bool isOnScreen() const;

    Vector2 position;
    std::string text;
    uint32_t colour = 0xFFFFFFFF;
    double* offsetX = &zeroOffset;
    double* offsetY = &zeroOffset;
    double zeroOffset = 0.0;
    int32_t alignment = 0;   // font layer's horizontal alignment: 0 left, 1 centre, 2 right
    bool countUp = false;
    int32_t target = 0;
    int32_t shown = 0;
    Size16 boxSize{400, 200};   // in 480-wide virtual units
    double scale = 1.0;
};
