/*
 * Keeps the interface scale and the stage offset in one function-local static, which every
 * accessor reads and writes, and builds the layer transforms from them. A DrawScaleScope saves the
 * 2D layer's current transform, installs its own, and puts the saved one back when it is
 * destroyed, so nested scopes must end in the reverse order of their start.
 */
#include "core/DrawScale.h"

namespace {
struct Scales {
    double interfaceScale = 1.0;
    int stageOffsetX = 0;
};

Scales& scales()
{
    static Scales instance;
    return instance;
}

draw2d::Matrix layerTransform(DrawScaleScope::Layer layer)
{
    draw2d::Matrix m = draw2d::Matrix::scaled(scales().interfaceScale);
    // The stage offset is whole window pixels, set directly as the translation and not scaled.
    if (layer == DrawScaleScope::Stage)
        m.tx = scales().stageOffsetX;
    return m;
}
} // namespace

namespace drawscale {
double interfaceScale() { return scales().interfaceScale; }
void setInterfaceScale(double scale) { scales().interfaceScale = scale; }
int stageOffsetX() { return scales().stageOffsetX; }
void setStageOffsetX(int pixels) { scales().stageOffsetX = pixels; }
} // namespace drawscale

DrawScaleScope::DrawScaleScope(const DrawContext& outer, Layer layer)
    : DrawScaleScope(outer, scales().interfaceScale, layerTransform(layer))
{
}

DrawScaleScope::DrawScaleScope(const DrawContext& outer, double scale, const draw2d::Matrix& transform)
    : savedTransform_(draw2d::getTransform()), context_(outer.at(scale, transform))
{
    draw2d::setTransform(transform);
}

DrawScaleScope::~DrawScaleScope()
{
    draw2d::setTransform(savedTransform_);
}
