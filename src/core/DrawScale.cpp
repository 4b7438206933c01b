#include "core/DrawScale.h"

namespace {
struct Scales {
    double worldZoom = 1.0;
    double interfaceScale = 1.0;
    int stageOffsetX = 0;
};

Scales& scales()
{
    static Scales instance;
    return instance;
}

double layerScale(DrawScaleScope::Layer layer)
{
    return layer == DrawScaleScope::World ? scales().worldZoom : scales().interfaceScale;
}

draw2d::Matrix layerTransform(DrawScaleScope::Layer layer)
{
    draw2d::Matrix m = draw2d::Matrix::scaled(layerScale(layer));
    if (layer == DrawScaleScope::Stage)
        m.tx = scales().stageOffsetX;
    return m;
}
} // namespace

namespace drawscale {
double worldZoom() { return scales().worldZoom; }
void setWorldZoom(double zoom) { scales().worldZoom = zoom; }
double interfaceScale() { return scales().interfaceScale; }
void setInterfaceScale(double scale) { scales().interfaceScale = scale; }
int stageOffsetX() { return scales().stageOffsetX; }
void setStageOffsetX(int pixels) { scales().stageOffsetX = pixels; }
} // namespace drawscale

DrawScaleScope::DrawScaleScope(const DrawContext& outer, Layer layer)
    : DrawScaleScope(outer, layerScale(layer), layerTransform(layer))
{
}

DrawScaleScope::DrawScaleScope(const DrawContext& outer, Layer layer, const draw2d::Matrix& transform)
    : DrawScaleScope(outer, layerScale(layer), transform)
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
