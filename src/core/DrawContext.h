#pragma once
// What a draw call is handed: the 2D transform and the scale drawn at (the
// layer's, see core/DrawScale.h), the scroll offset added to every position,
// where the frame reports its controls (the layout probe a test put in place,
// null for nothing reported) and whether a focused button shows its marker.
// The top of each frame builds one and every draw hands it, or a context
// derived from it, to what it draws: a scrolled page hands its offset to its
// buttons, a page under a box hands its buttons one without focus and probe.
// A small value, cheap to copy; the platform's immediate-mode layer below
// (platform/Draw2D) still holds the transform the pixels are drawn with.
#include "core/Geometry.h"
#include "platform/Draw2D.h"

struct LayoutProbe;

struct DrawContext {
    draw2d::Matrix transform;   // as set on the 2D layer while this context draws
    double scale = 1.0;         // units to pixels: the scale in force
    Vector2 scroll;             // added to the positions of what is drawn, in units
    LayoutProbe* probe = nullptr;
    bool showFocus = true;      // a selected button draws its focus marker

    // Moved on by an offset (a page's scroll, an object's own shake).
    DrawContext scrolled(Vector2 by) const
    {
        DrawContext moved = *this;
        moved.scroll = Vector2(scroll.x + by.x, scroll.y + by.y);
        return moved;
    }
    DrawContext withoutFocus() const
    {
        DrawContext covered = *this;
        covered.showFocus = false;
        return covered;
    }
    DrawContext withoutProbe() const
    {
        DrawContext unreported = *this;
        unreported.probe = nullptr;
        return unreported;
    }
    // Another layer: its scale and transform, the rest kept.
    DrawContext at(double layerScale, const draw2d::Matrix& layerTransform) const
    {
        DrawContext layer = *this;
        layer.scale = layerScale;
        layer.transform = layerTransform;
        return layer;
    }
};
