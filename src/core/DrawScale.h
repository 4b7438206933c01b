#pragma once
// The two scales drawing works with. The world zoom is the camera's: a level's
// objects are drawn at it (the level opens that layer with its camera's zoom
// and view). The interface scale fits a 480 x 320 unit screen into the window
// (the smaller of long side / 480 and short side / 320): the parallax
// background, head-up controls, overlays, menus and boxes are laid out in these
// units and drawn at it, so the window is always at least 480 x 320 units.
//
// Pages and screens designed for a 480-unit-wide screen stand on the stage: the
// 480 units wide column centred in the window (stageOffsetX pixels from its left
// edge). Head-up controls and backdrops use the whole window instead.
//
// While something draws, one scale is in force: a DrawScaleScope chooses it
// together with the 2D transform, sets the transform on the 2D layer and hands
// both on in the context it derives from the one it was given (drawables test
// against them whether they are on screen); it gives the transform back when it
// ends. Taps on controls are always measured at the interface scale, whatever
// was drawn or stepped last: an update that runs without a frame (catching up)
// hits the control under the finger. The two values below are written when the
// screen's size changes, and read where a frame or a layer starts and where
// taps are measured.
#include "core/DrawContext.h"
#include "platform/Draw2D.h"

namespace drawscale {
double interfaceScale();
// The game writes the scale here whenever the screen size is known.
void setInterfaceScale(double scale);
// Left edge of the centred 480-unit stage in window pixels (0 on a 3:2 screen).
int stageOffsetX();
void setStageOffsetX(int pixels);
} // namespace drawscale

class DrawScaleScope {
public:
    enum Layer { Interface, Stage };

    // The interface layer: its scale in force and the transform scaled by it.
    // The stage: the same, moved right to the centred stage.
    DrawScaleScope(const DrawContext& outer, Layer layer);
    // Any scale with its transform: the level's world at the camera's zoom and
    // view, backdrops at their covering scale, tests.
    DrawScaleScope(const DrawContext& outer, double scale, const draw2d::Matrix& transform);
    ~DrawScaleScope();

    // The outer context at this layer's scale and transform.
    const DrawContext& context() const { return context_; }

    DrawScaleScope(const DrawScaleScope&) = delete;
    DrawScaleScope& operator=(const DrawScaleScope&) = delete;

private:
    draw2d::Matrix savedTransform_;
    DrawContext context_;
};
