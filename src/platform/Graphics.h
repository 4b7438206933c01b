#pragma once
// Graphics layer: the window's renderer, textures and vertex submission.
#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Blitter.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;
struct SDL_Window;

namespace gfx {

// Which of SDL's renderers draws the game.
enum class RendererKind { Software, Accelerated };

// QUORBLE_RENDERER's value: "software" or "opengl" force a renderer; anything
// else (or nothing) leaves the choice to init.
std::optional<RendererKind> rendererOverride(const char* value);
// An OpenGL renderer string naming a rasteriser that runs on the processor
// (llvmpipe, softpipe, swrast): drawing through it costs more than SDL's own
// software renderer.
bool isSoftwareRasteriser(const std::string& openGlRenderer);
// The device folder (normally "/dev") shows a graphics card: a DRM node
// (dri/card*, dri/renderD*) or an NVIDIA device (nvidia0). Without one, OpenGL
// can only be a software rasteriser, and init does not start OpenGL to ask.
bool graphicsDeviceShown(const std::string& deviceFolder);

// Opens the window and renderer. SDL's accelerated renderer where OpenGL runs
// on a graphics card; where OpenGL is a software rasteriser, SDL's software
// renderer presenting straight to the window (also where no graphics card is
// shown at all); QUORBLE_RENDERER overrides.
// SDL_VIDEODRIVER=dummy renders into a software surface.
bool init();
// The renderer init chose (Software before init).
RendererKind rendererKind();
void terminate();
bool isInitialised();
SDL_Renderer* renderer();
SDL_Window* window();

int32_t maxTextureSize();               // GL_MAX_TEXTURE_SIZE equivalent
void setClearColour(uint32_t abgr);     // 0xAABBGGRR
uint32_t clearColour();
void clear();                           // clears the frame with the clear colour
void flush();                           // submits pending fills (no-op when nothing pending)
void swapBuffers();                     // presents the frame

// Lazy raster, for tests that run many frames and read the pixels of few: the
// draws on the window are recorded instead of rasterised (the drawing code runs
// in full, up to the renderer's draw calls) and filled in only when something
// reads the window's pixels: platform::readFrame, the text prompt's backdrop and
// every other read-back rasterise what is pending first. Drawing into a texture
// (a captured screen layer) always rasterises at once. Off in the game; the
// end-to-end harness turns it on. Turning it off rasterises what is pending.
void setLazyRaster(bool on);
bool lazyRaster();
// Submits pending fills and fills the pixels of every draw held back, so the
// window's pixels are the frame's (for reads that go to the renderer itself).
void rasterise();

// A texture loaded from a PNG (or JPEG). A file that cannot be read gives an empty
// texture (width and height 0) that draws nothing. The picture's size is read
// from its header at once and its pixels are decoded when the texture is first
// drawn (or uploaded), so sheets that are never shown cost neither time nor
// memory; pixels that turn out unreadable then draw nothing. No decoded copy
// stays once the renderer holds the pixels.
//
// A PNG drawn at half its size or less is kept at a half (or a quarter) of its
// size, each block of pixels averaged into one: what a smaller window shows of
// a large sheet then costs a quarter of the memory and is drawn without
// scaling. It is decoded again at a finer size as soon as it is drawn larger
// than it is kept. Width and height stay the picture's own.
class Texture {
public:
    Texture() = default;
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    bool loadFromFile(const std::string& path);   // path as the file layer names it
    // Makes the pixels ready to be drawn at drawnScale screen pixels for each of
    // the picture's pixels (0: unknown, the full size); true when the texture can
    // be drawn.
    bool upload(double drawnScale = 0.0) const;
    // Starts decoding the pixels off the game thread for a first draw at
    // drawnScale, so that several large pictures decode side by side while the
    // game goes on. The first upload that needs the same reduction takes them
    // (waiting for the rest); one that needs another decodes as usual. Nothing
    // once decoded or asked for, or for a picture that is not a PNG.
    void decodeAhead(double drawnScale) const;
    uint16_t getWidth() const { return width_; }
    uint16_t getHeight() const { return height_; }
    SDL_Texture* handle() const { return texture_; }
    // The pixels are uploaded to the renderer that is current now.
    bool isUsable() const;
    // The pixels still wait in the file (for tests).
    bool isWaiting() const { return !path_.empty() && !tried_; }
    // How many of the picture's pixels each side of a kept pixel holds: 1, 2 or 4.
    int reduction() const { return reduction_; }
    // Every pixel is fully opaque (known once the pixels are decoded; false before).
    bool isOpaque() const { return opaque_ && isUsable(); }
    // Which stretches of the kept pixels' rows are transparent, opaque or mixed
    // (on SDL's software renderer, once decoded; null otherwise). Shared: a draw
    // held back by lazy raster keeps them until it is drawn, even when the
    // texture is decoded again or released before then.
    std::shared_ptr<const blit::Spans> spans() const { return isUsable() ? spans_ : nullptr; }
    // The reduction a picture drawn at drawnScale is kept at.
    static int reductionFor(double drawnScale);
    // Drops the decoded pixels (and pixels still being decoded ahead): the
    // picture waits in its file again and is decoded when next drawn. Its
    // size and file stay, and so does every pointer to it.
    void releasePixels();
    // The clock (s3eTimerGetMs) when the texture was last made ready to draw;
    // 0 before that.
    uint64_t lastDrawnMs() const { return lastDrawnMs_; }
    // Bytes of decoded pixels held (0 while none).
    size_t keptBytes() const;
private:
    bool decode(int reduction) const;
    // Makes made the texture, kept at reduction.
    bool adopt(SDL_Texture* made, int reduction, bool opaque, std::unique_ptr<blit::Spans> spans) const;
    // Pixels decoded off the game thread, in the renderer's texture format.
    struct AheadPixels {
        std::unique_ptr<uint8_t[]> pixels;   // every byte written by the decode
        int width = 0, height = 0;
        bool ok = false, opaque = false;
        std::unique_ptr<blit::Spans> spans;
    };
    mutable std::future<AheadPixels> ahead_;
    mutable int aheadReduction_ = 0;
    mutable SDL_Texture* texture_ = nullptr;
    std::string path_;             // the real path of the picture file
    mutable bool tried_ = false;   // its pixels were decoded once (or failed to)
    mutable int reduction_ = 1;
    mutable bool opaque_ = false;
    mutable std::shared_ptr<const blit::Spans> spans_;
    uint16_t width_ = 0, height_ = 0;
    mutable uint32_t generation_ = 0;   // renderer generation the texture was made for
    mutable uint64_t lastDrawnMs_ = 0;
    void release();
};

// One textured, vertex-coloured quad list: 4 vertices per quad in the order
// (uL,vT) (uL,vB) (uR,vB) (uR,vT); texture coordinates with 4096 = full size.
// Straight alpha blending, linear filtering; one SDL_RenderGeometry call.
void drawQuads(const Texture& texture, const int16_t* xy, const int16_t* uv, const uint32_t* colours, int quadCount);

// On SDL's software renderer, drawing into the window, every quad that is one
// axis-aligned rectangle (mirrored or not) in one colour is drawn by the
// platform's own blitter (platform/Blitter.h), straight into the window's
// pixels: only where it lands on the screen, skipping what is transparent in
// the texture, copying what is opaque. So is a turned quad in one colour, the
// way SDL draws it (two triangles, the nearest source pixel). Other quads, and
// drawing into a target texture, go to SDL.

// Overdraw left out: a scene whose later layers cover the lower part of the
// window with opaque pixels (a landscape in front of the sky) says so, and our
// blitter leaves those rows out of what it draws before them.
//
// The first row of the window from which texture's quads (as drawQuads takes
// them), drawn now, cover the window's whole width with opaque pixels down to
// its bottom; the window's height or more where they do not, or where that is
// not known for certain (the pixels not decoded yet, or kept reduced and so
// decoded again by any draw; not our blitter).
int opaqueCoverFrom(const Texture& texture, const int16_t* xy, const int16_t* uv, const uint32_t* colours,
                    int quadCount);
// From now on our blitter leaves out the window's rows from top down (what it
// would draw there is covered later in the frame), until this is called again;
// top at or past the window's height leaves nothing out. SDL draws as before.
void leaveOutRowsFrom(int top);

namespace detail {

// A picture the platform makes and draws itself (a line of text), with its
// row spans where our blitter draws it.
struct OwnPicture {
    SDL_Texture* texture = nullptr;
    std::shared_ptr<const blit::Spans> spans;
};
// The picture of a 32-bit surface with alpha (the surface stays the caller's).
OwnPicture makePicture(SDL_Surface* surface);
// Draws the whole picture over the rectangle (x, y, w, h), scaled to it,
// modulated by the colour (0xAABBGGRR) and blended with straight alpha, like a
// quad of drawQuads in alpha mode 0 (and not counted with them).
void drawPicture(const OwnPicture& picture, int x, int y, int w, int h, uint32_t abgr);

} // namespace detail

// Number of drawQuads submissions (SDL_RenderGeometry calls with a texture) since
// start; fills are not counted (for tests and benchmarks).
uint64_t submissionCount();
// Quads drawn by the platform's own blitter, and how many of those were large
// scaled pictures, 128 x 128 pixels or more (for tests).
uint64_t ownBlitCount();
uint64_t ownStretchCount();
// Turned quads drawn by the platform's own blitter (for tests).
uint64_t ownTurnCount();

} // namespace gfx
