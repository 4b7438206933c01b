#pragma once
// An animated sprite cut from a sprite sheet: equal frames read left to right with
// a one-pixel gap between them, wrapping to further rows, animated at a speed in
// frames per second, optionally back and forth. Drawables do not own their
// textures: the texture cache does.
#include <cstdint>
#include <string>

#include "core/DrawContext.h"
#include "core/Geometry.h"
#include "platform/Graphics.h"

class Drawable {
public:
    // Sheet "sheet" in directory "dir": 100 frames of 32 by 32 from (0, 0), speed 2.0.
    Drawable(const std::string& sheet, const std::string& dir);
    Drawable(const std::string& sheet, const std::string& dir,
             int frames, int sourceX, int sourceY, int width, int height, double speed);
    Drawable(const std::string& sheet, const std::string& dir,
             int frames, int sourceX, int sourceY, int width, int height, double speed,
             int x, int y);
    // Drawn at the frame size times drawingScale (each truncated toward zero).
    Drawable(const std::string& sheet, const std::string& dir,
             int frames, int sourceX, int sourceY, int width, int height, double speed,
             int x, int y, double drawingScale);
    Drawable(const std::string& sheet, const std::string& dir,
             int frames, int sourceX, int sourceY, int width, int height, double speed,
             int x, int y, bool pingPong);
    // A path such as "gfx/menu/logo.png": folder up to and including the last "/".
    Drawable(const std::string& path, int frames, int sourceX, int sourceY, int width, int height,
             double speed);
    // No texture and no frames: the owner calls init before use.
    Drawable();

    Drawable(const Drawable&) = default;
    Drawable& operator=(const Drawable&) = default;

    // Advances the animation by one update tick.
    virtual void update();
    virtual ~Drawable() = default;
    virtual void draw(const DrawContext& ctx);

    // Frame data, position (0, 0), flags cleared; forgets the texture.
    void setFrames(int frames, int sourceX, int sourceY, int width, int height, double speed);
    void init(const std::string& sheet, const std::string& dir,
              int frames, int sourceX, int sourceY, int width, int height, double speed);
    void initWithFolder(const std::string& fileName, const std::string& folder,
                        int frames, int sourceX, int sourceY, int width, int height, double speed);
    // The cached texture of gfx/<dir>/<sheet>.png.
    static gfx::Texture* loadImage(const std::string& sheet, const std::string& dir);
    void setImage(gfx::Texture* newTexture) { texture = newTexture; }

    // Draws a region of the sheet unscaled at pos, with the flips, the cull test and
    // hidden applied; the image transform is none afterwards.
    void drawAt(const DrawContext& ctx, Point16 pos, Point16 source, Size16 size);
    // False only for objects far off screen at the context's scale and translation.
    bool isOnScreen(const DrawContext& ctx, Point16 pos, Size16 size) const;

    // The sheet position of the current frame (after the row wrap).
    Point16 currentFrameSource() const;
    // The sheet position of frame in a strip of frameCount frames from origin, with a
    // one-pixel gap between frames and rows, wrapping at sheetWidth ("1024/" pixels).
    static Point16 frameSource(Point16 origin, Size16 frameSize, int32_t frameCount, double frame,
                               int32_t sheetWidth);

    bool pingPong = false;
    int32_t direction = 1;
    Point16 sourceOrigin;
    Size16 drawSize;
    Vector2 position;
    Size16 frameSize;
    double speed = 0.0;
    int32_t frameCount = 0;
    double frame = 0.0;
    bool flipX = false;
    bool flipY = false;
    bool hidden = false;
    // Moves with the scroll of the list it stands in: its owner hands it the
    // scroll offset in the context (drawing adds the context's offset to the
    // position whatever this says).
    bool movesWithScroll = false;
    gfx::Texture* texture = nullptr;   // shared, owned by the texture cache

protected:
    // True when the texture has pixels and there is a frame to show.
    bool canDraw() const;
};
