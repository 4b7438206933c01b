#include "core/DrawScale.h"

namespace {
struct Scales {
    double worldZoom = 1.0;
    double interfaceScale = 1.0;
    int stageOffsetX = 0;
    bool scoped = false;      // a DrawScaleScope is open
    double scopedScale = 1.0; // its scale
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
double inForce() { return scales().scoped ? scales().scopedScale : scales().interfaceScale; }
} // namespace drawscale

DrawScaleScope::DrawScaleScope(Layer layer)
    : DrawScaleScope(layerScale(layer), layerTransform(layer))
{
}

DrawScaleScope::DrawScaleScope(Layer layer, const draw2d::Matrix& transform)
    : DrawScaleScope(layerScale(layer), transform)
{
}

DrawScaleScope::DrawScaleScope(double scale, const draw2d::Matrix& transform)
    : hadScope_(scales().scoped), savedScale_(scales().scopedScale), savedTransform_(draw2d::getTransform())
{
    scales().scoped = true;
    scales().scopedScale = scale;
    draw2d::setTransform(transform);
}

DrawScaleScope::~DrawScaleScope()
{
    scales().scoped = hadScope_;
    scales().scopedScale = savedScale_;
    draw2d::setTransform(savedTransform_);
}
