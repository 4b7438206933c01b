/*
 * Implements sprites cut from a sheet. The constructors record the frame layout and look the
 * texture up through the texture cache. update advances the frame value by speed, optionally
 * bouncing between the ends. draw picks the current frame's source rectangle and draws it when the
 * sprite is shown and inside the cull limits. Frames lie side by side on the sheet, one pixel
 * apart, and wrap to the next row once they pass the sheet's width.
 */
#include "core/Drawable.h"

#include <algorithm>
#include <cmath>

#include "core/ScreenMetrics.h"
#include "core/SpriteBatcher.h"
#include "core/TextureCache.h"
#include "platform/Draw2D.h"

namespace {
// Objects are culled only this far off a 480 x 320 screen, in pixels. On a
// larger window the limits grow with it (a backdrop tile drawn at the window's
// scale is as many pixels wider), never past what 16-bit screen coordinates hold.
constexpr double kCullMargin = 4000.0;
// Upper bound of the cull limits, below the int16 maximum of 32767.
constexpr double kLargestCoordinate = 32000.0;
}

Drawable::Drawable(const std::string& sheet, const std::string& dir)
    : Drawable(sheet, dir, 100, 0, 0, 32, 32, 2.0)
{
}

Drawable::Drawable(const std::string& sheet, const std::string& dir,
                   int frames, int sourceX, int sourceY, int width, int height, double animSpeed)
{
    init(sheet, dir, frames, sourceX, sourceY, width, height, animSpeed);
}

Drawable::Drawable(const std::string& sheet, const std::string& dir,
                   int frames, int sourceX, int sourceY, int width, int height, double animSpeed,
                   int x, int y)
    : Drawable(sheet, dir, frames, sourceX, sourceY, width, height, animSpeed)
{
    position = Vector2(x, y);
}

Drawable::Drawable(const std::string& sheet, const std::string& dir,
                   int frames, int sourceX, int sourceY, int width, int height, double animSpeed,
                   int x, int y, double drawingScale)
    : Drawable(sheet, dir, frames, sourceX, sourceY, width, height, animSpeed, x, y)
{
    // The scaled draw size is truncated: a 30-wide frame at 1.5 gives 45, and at 0.33 it gives 9.
    drawSize.w = static_cast<int16_t>(static_cast<int32_t>(std::trunc(frameSize.w * drawingScale)));
    drawSize.h = static_cast<int16_t>(static_cast<int32_t>(std::trunc(frameSize.h * drawingScale)));
}

Drawable::Drawable(const std::string& sheet, const std::string& dir,
                   int frames, int sourceX, int sourceY, int width, int height, double animSpeed,
                   int x, int y, bool backAndForth)
    : Drawable(sheet, dir, frames, sourceX, sourceY, width, height, animSpeed, x, y)
{
    pingPong = backAndForth;
}

Drawable::Drawable(const std::string& path, int frames, int sourceX, int sourceY, int width, int height,
                   double animSpeed)
{
    // setFrames clears the texture, so it has to come before the lookup.
    setFrames(frames, sourceX, sourceY, width, height, animSpeed);
    // A path is split after its last slash, with the slash kept on the folder: gfx/menu/a.png
    // gives a.png in gfx/menu/. A path without a slash uses an empty folder.
    const std::string::size_type slash = path.rfind('/');
    if (slash == std::string::npos)
        texture = getTexture(path, "");
    else
        texture = getTexture(path.substr(slash + 1), path.substr(0, slash + 1));
}

Drawable::Drawable() = default;

void Drawable::setFrames(int frames, int sourceX, int sourceY, int width, int height, double animSpeed)
{
    frameCount = frames;
    sourceOrigin = Point16{static_cast<int16_t>(sourceX), static_cast<int16_t>(sourceY)};
    frameSize = Size16{static_cast<int16_t>(width), static_cast<int16_t>(height)};
    drawSize = frameSize;
    frame = 0.0;
    position = Vector2(0.0, 0.0);
    // Speed is given per second and stored as a thirtieth per update: 2.0 becomes about 0.067
    // frames per update.
    speed = animSpeed / 30.0;
    pingPong = false;
    direction = 1;
    flipX = false;
    flipY = false;
    hidden = false;
    movesWithScroll = false;
    texture = nullptr;
}

void Drawable::init(const std::string& sheet, const std::string& dir,
                    int frames, int sourceX, int sourceY, int width, int height, double animSpeed)
{
    setFrames(frames, sourceX, sourceY, width, height, animSpeed);
    texture = loadImage(sheet, dir);
}

void Drawable::initWithFolder(const std::string& fileName, const std::string& folder,
                              int frames, int sourceX, int sourceY, int width, int height, double animSpeed)
{
    setFrames(frames, sourceX, sourceY, width, height, animSpeed);
    texture = getTexture(fileName, folder);
}

gfx::Texture* Drawable::loadImage(const std::string& sheet, const std::string& dir)
{
    // A sheet resolves to dir/sheet.png under gfx/: ("selected", "menu") looks up
    // menu/selected.png there.
    return getTexture(dir + "/" + sheet + ".png", "gfx/");
}

void Drawable::update()
{
    // Without pingPong the value grows without bound; frameSource wraps it with fmod.
    frame += direction * speed;
    if (!pingPong)
        return;
    // Past frameCount it turns back to frameCount - 1, and below 0 it turns to 1. With 4 frames at
    // speed 0.5 it runs 3.5, 4, 4.5, then jumps to 3 and counts down.
    if (frame > frameCount) {
        direction = -1;
        frame = frameCount - 1;
    } else if (frame < 0.0) {
        direction = 1;
        frame = 1.0;
    }
}

bool Drawable::canDraw() const
{
    // frameSource's modulo needs a frame count above zero, and a texture of zero width or height
    // has nothing to cut.
    return texture && texture->getWidth() > 0 && texture->getHeight() > 0 && frameCount > 0;
}

Point16 Drawable::frameSource(Point16 origin, Size16 size, int32_t frames, double frameValue,
                              int32_t sheetWidth)
{
    Point16 source = origin;
    // With no frames or a non-finite value, the first frame's origin is returned.
    if (frames <= 0 || !std::isfinite(frameValue))
        return source;
    // Frame 5.7 of 4 frames gives index 1; with 32-wide frames that lies at origin x + 33 because
    // of the one-pixel gap.
    const int32_t index = static_cast<int32_t>(std::fmod(std::trunc(frameValue), static_cast<double>(frames)));
    // 16-bit arithmetic: the product is taken wide so a huge frame count from a
    // level file wraps instead of overflowing.
    source.x = static_cast<int16_t>(origin.x + static_cast<int64_t>(index) * (size.w + 1));
    if (sheetWidth <= 0)
        return source;
    // Each time x passes the sheet's width, it moves back by that width and down one frame height
    // plus the gap. On a 100-wide sheet with 32-wide frames from 0, index 4 gives 132, which
    // becomes x 32 on the next row.
    while (source.x > sheetWidth) {
        source.x = static_cast<int16_t>(source.x - sheetWidth);
        source.y = static_cast<int16_t>(source.y + size.h + 1);
    }
    return source;
}

Point16 Drawable::currentFrameSource() const
{
    if (!canDraw())
        return sourceOrigin;
    // Source coordinates are "1024/" pixels, so the row wraps at the sheet's width
    // in those pixels whatever set is loaded.
    const int32_t sheetWidth = texture->getWidth() / (assetScale > 0 ? assetScale : 1);
    return frameSource(sourceOrigin, frameSize, frameCount, frame, sheetWidth);
}

void Drawable::draw(const DrawContext& ctx)
{
    // The scroll is added before the position is converted to a 16-bit screen point.
    const Point16 screen = Vector2(position.x + ctx.scroll.x, position.y + ctx.scroll.y).toPoint();
    // One image transform: with both flags the vertical mirror wins. It is not set
    // back here (callers that set their own mirror rely on that).
    if (flipX)
        draw2d::setImageTransform(draw2d::IMAGE_FLIP_X);
    if (flipY)
        draw2d::setImageTransform(draw2d::IMAGE_FLIP_Y);
    // The mirror is set before this return, so it is set even when nothing is drawn.
    if (hidden || !canDraw())
        return;
    // Culling uses drawSize, the size the picture is drawn at, not the frame's size on the sheet.
    if (isOnScreen(ctx, screen, drawSize))
        drawImageRegion(texture, screen, drawSize, currentFrameSource(), frameSize);
}

void Drawable::drawAt(const DrawContext& ctx, Point16 pos, Point16 source, Size16 size)
{
    if (flipX)
        draw2d::setImageTransform(draw2d::IMAGE_FLIP_X);
    if (flipY)
        draw2d::setImageTransform(draw2d::IMAGE_FLIP_Y);
    // Unlike draw, pos is used as given with no scroll added, and the mirror is cleared whether or
    // not anything was drawn.
    if (!hidden && isOnScreen(ctx, pos, size))
        drawImageRegionUnscaled(texture, pos, source, size);
    draw2d::setImageTransform(0);
}

bool Drawable::isOnScreen(const DrawContext& ctx, Point16 pos, Size16 size) const
{
    const draw2d::Matrix& m = ctx.transform;
    const double s = ctx.scale;
    const ScreenMetrics screen = screenMetrics();
    // The limits grow with the window's sides measured against 480 x 320 and are capped. A long
    // side of 1920 gives 4000 x 4 = 16000, and from 3840 upwards the limit stays at 32000.
    const double across = std::min(kCullMargin * std::max(1.0, screen.longSide / 480.0), kLargestCoordinate);
    const double down = std::min(kCullMargin * std::max(1.0, screen.shortSide / 320.0), kLargestCoordinate);
    // Edges are compared in pixels after the context's scale and translation. The sprite counts as
    // on screen while its right edge is left of +across and its left edge is right of -across, and
    // likewise vertically.
    return (pos.x + size.w) * s + m.tx < across
        && pos.x * s + m.tx > -across
        && (pos.y + size.h) * s + m.ty < down
        && pos.y * s + m.ty > -down;
}
