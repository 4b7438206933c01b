/*
 * Each constructor hands its arguments straight to Drawable. draw sets the image transform from
 * the mirror flags, lets Drawable draw, then clears the transform.
 */
#include "core/DrawableImage.h"

#include "platform/Draw2D.h"

DrawableImage::DrawableImage(const std::string& sheet, const std::string& dir,
                             int frames, int sourceX, int sourceY, int width, int height, double speed,
                             int x, int y, bool pingPong)
    : Drawable(sheet, dir, frames, sourceX, sourceY, width, height, speed, x, y, pingPong)
{
}

DrawableImage::DrawableImage(const std::string& facing, int x, int y)
    : Drawable("environment", "world", 1, 817, 103, 32, 32, 6.0, x, y)
{
    // Any other facing keeps the frame at (817, 103); "right" takes the frame at (1, 1) instead.
    if (facing == "right")
        sourceOrigin = Point16{1, 1};
}

DrawableImage::DrawableImage(const std::string& path, int frames, int sourceX, int sourceY, int width,
                             int height, double speed)
    : Drawable(path, frames, sourceX, sourceY, width, height, speed)
{
}

void DrawableImage::draw(const DrawContext& ctx)
{
    if (mirrorX)
        draw2d::setImageTransform(draw2d::IMAGE_FLIP_X);
    if (mirrorY)
        draw2d::setImageTransform(draw2d::IMAGE_FLIP_Y);
    Drawable::draw(ctx);
    // Cleared here so that whatever is drawn next is not mirrored.
    draw2d::setImageTransform(0);
}
