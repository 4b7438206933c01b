#include "platform/Graphics.h"

#include "platform/Blitter.h"
#include "platform/DrawList.h"
#include "platform/ImageHeader.h"
#include "platform/FrameCounter.h"
#include "platform/Platform.h"
#include "platform/PlatformState.h"
#include "platform/PngRows.h"
#include "platform/s3eDebug.h"
#include "platform/s3eTimer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

using platform::detail::state;

namespace gfx {

namespace {

uint32_t gClearColour = 0xff000000;

uint64_t gSubmissions = 0;
uint64_t gOwnStretches = 0;
uint64_t gOwnBlits = 0;
uint64_t gOwnTurns = 0;
int gAlphaMode = 0;
// Rows of the window from this one down are left out of our blitter's draws.
int gLeftOutFrom = std::numeric_limits<int>::max();

// Pending fills: one batch of triangles with the alpha mode they were queued in.
std::vector<SDL_Vertex> gFillVertices;
std::vector<int> gFillIndices;
int gFillAlphaMode = 0;

// Fills are drawn with this small white texture: SDL's untextured path draws
// rectangle-shaped geometry without additive blending on the software renderer.
SDL_Texture* gWhite = nullptr;

// Reused by drawQuads so a submission does not allocate once warmed up.
std::vector<SDL_Vertex> gQuadVertices;
std::vector<int> gQuadIndices;

SDL_BlendMode blendFor(int alphaMode)
{
    return alphaMode == 2 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

SDL_Color toColor(uint32_t abgr, int alphaMode)
{
    Uint8 a = static_cast<Uint8>(abgr >> 24);
    if (alphaMode == 1)
        a = static_cast<Uint8>(a / 2);
    return SDL_Color{static_cast<Uint8>(abgr), static_cast<Uint8>(abgr >> 8), static_cast<Uint8>(abgr >> 16), a};
}

// The size the picture in file declares; the file is read from its start and
// left there again.
std::optional<ImageSize> declaredSize(SDL_RWops* file)
{
    const Sint64 start = SDL_RWtell(file);
    const auto size = readDeclaredImageSize([file](uint8_t* buffer, size_t count) {
        return SDL_RWread(file, buffer, 1, count);
    });
    SDL_RWseek(file, start, RW_SEEK_SET);
    return size;
}

// The game's images are PNG (and JPEG) files. Only those decoders see a file's
// bytes, whatever else the image library could take apart, and only when the
// size the file declares is one the game uses: the decoder allocates for it
// before it reads a single pixel.
SDL_Surface* loadImageFile(const std::string& realPath)
{
    SDL_RWops* file = SDL_RWFromFile(realPath.c_str(), "rb");
    if (!file)
        return nullptr;
    const auto size = declaredSize(file);
    if (!size || !imageSizeAllowed(*size)) {
        SDL_RWclose(file);
        return nullptr;
    }
    SDL_Surface* surface = nullptr;
    if (IMG_isPNG(file))
        surface = IMG_LoadPNG_RW(file);
    else if (IMG_isJPG(file))
        surface = IMG_LoadJPG_RW(file);
    SDL_RWclose(file);
    return surface;
}

// A picture the game may decode: a PNG or JPEG file declaring an allowed size.
std::optional<ImageSize> decodableImageSize(const std::string& realPath)
{
    SDL_RWops* file = SDL_RWFromFile(realPath.c_str(), "rb");
    if (!file)
        return std::nullopt;
    std::optional<ImageSize> size = declaredSize(file);
    if (size && (!imageSizeAllowed(*size) || (!IMG_isPNG(file) && !IMG_isJPG(file))))
        size.reset();
    SDL_RWclose(file);
    return size;
}

// The game's icon for the window's title bar and the task switcher, from the
// data root; without it the window keeps the desktop's default icon.
void setWindowIcon(SDL_Window* window, const std::string& dataRoot)
{
    if (SDL_Surface* icon = loadImageFile(dataRoot + "/icons/hicolor/128x128/apps/quorble.png")) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}

bool usesDummyDriver()
{
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "dummy") == 0;
}

// The renderer string of the OpenGL context the renderer made current; empty
// when the renderer does not draw through OpenGL.
std::string openGlRendererString(SDL_Renderer* r)
{
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0 ||
        !SDL_GL_GetCurrentContext())
        return {};
    using GetString = const unsigned char* (*)(unsigned);
    const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : std::string{};
}

SDL_Renderer* createSoftwareRenderer(SDL_Window* window)
{
    // Straight to the window: on X11 SDL would otherwise put the window's pixels
    // on the screen through an OpenGL texture.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// The window's renderer as decision rules: the dummy driver and a forced choice
// first, then the accelerated renderer unless its OpenGL runs on the processor.
SDL_Renderer* createRenderer(SDL_Window* window)
{
    const std::optional<RendererKind> forced = rendererOverride(SDL_getenv("QUORBLE_RENDERER"));
    if (usesDummyDriver() || forced == RendererKind::Software)
        return createSoftwareRenderer(window);
    if (!forced && !graphicsDeviceShown("/dev")) {
        s3eDebugOutputString("No graphics card: software renderer");
        return createSoftwareRenderer(window);
    }
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (r && !forced) {
        const std::string glName = openGlRendererString(r);
        if (isSoftwareRasteriser(glName)) {
            s3eDebugTracePrintf("OpenGL renders on the processor (%.80s): software renderer", glName.c_str());
            SDL_DestroyRenderer(r);
            r = nullptr;
        }
    }
    return r ? r : createSoftwareRenderer(window);
}

// Textures are kept in the screen's channel order, with alpha: SDL's software
// renderer blends such a texture with its fast blitter, and a mismatched order
// with its slow, general one.
uint32_t textureFormat()
{
    return state().textureFormat ? state().textureFormat : uint32_t{SDL_PIXELFORMAT_ARGB8888};
}

// The screen's channel order with an alpha channel.
uint32_t textureFormatFor(uint32_t screen)
{
    switch (screen) {
    case SDL_PIXELFORMAT_XBGR8888:
    case SDL_PIXELFORMAT_ABGR8888:
        return SDL_PIXELFORMAT_ABGR8888;
    case SDL_PIXELFORMAT_RGBX8888:
    case SDL_PIXELFORMAT_RGBA8888:
        return SDL_PIXELFORMAT_RGBA8888;
    case SDL_PIXELFORMAT_BGRX8888:
    case SDL_PIXELFORMAT_BGRA8888:
        return SDL_PIXELFORMAT_BGRA8888;
    default:
        return SDL_PIXELFORMAT_ARGB8888;
    }
}

// The alpha mask of a 32-bit texture format.
uint32_t alphaMask(uint32_t format)
{
    int bpp = 0;
    Uint32 r = 0, g = 0, b = 0, a = 0;
    return SDL_PixelFormatEnumToMasks(format, &bpp, &r, &g, &b, &a) && bpp == 32 ? a : 0;
}

// Every pixel of a 32-bit picture has its alpha at the full value.
bool allOpaque(const uint8_t* pixels, int pitch, int w, int h, uint32_t mask)
{
    if (mask == 0)
        return false;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = pixels + static_cast<ptrdiff_t>(y) * pitch;
        for (int x = 0; x < w; ++x) {
            uint32_t p;
            std::memcpy(&p, row + x * 4, 4);
            if ((p & mask) != mask)
                return false;
        }
    }
    return true;
}

// Whether every pixel of a decoded 32-bit picture is opaque, and, for our
// blitter (withSpans: SDL's software renderer draws), what its rows hold. The
// blitter takes pixels whose alpha is the top byte.
struct Classified {
    bool opaque = false;
    std::unique_ptr<blit::Spans> spans;
};
Classified classify(const uint8_t* pixels, int pitch, int w, int h, uint32_t format, bool withSpans)
{
    Classified c;
    const uint32_t mask = alphaMask(format);
    if (withSpans && mask == 0xFF000000u && pitch % 4 == 0 && w <= 0xFFFF) {
        c.spans = std::make_unique<blit::Spans>(
            blit::Spans::of(blit::ConstPixels{reinterpret_cast<const uint32_t*>(pixels), w, h, pitch / 4}));
        c.opaque = c.spans->allOpaque();
    } else {
        c.opaque = allOpaque(pixels, pitch, w, h, mask);
    }
    return c;
}

} // namespace

bool init()
{
    auto& st = state();
    if (st.renderer)
        return true;
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "Video init failed: %s\n", SDL_GetError());
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    const int w = st.options.windowWidth > 0 ? st.options.windowWidth : 960;
    const int h = st.options.windowHeight > 0 ? st.options.windowHeight : 640;
    st.window = SDL_CreateWindow("Quorble", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                 SDL_WINDOW_RESIZABLE);
    if (!st.window) {
        std::fprintf(stderr, "Can not open the window: %s\n", SDL_GetError());
        return false;
    }
    setWindowIcon(st.window, st.dataRoot);
    st.renderer = createRenderer(st.window);
    if (!st.renderer) {
        std::fprintf(stderr, "Can not create a renderer: %s\n", SDL_GetError());
        SDL_DestroyWindow(st.window);
        st.window = nullptr;
        return false;
    }
    SDL_RendererInfo info;
    st.softwareRenderer = SDL_GetRendererInfo(st.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    st.textureFormat = textureFormatFor(SDL_GetWindowPixelFormat(st.window));
    s3eDebugTracePrintf("Renderer: %s", info.name ? info.name : "?");
    SDL_SetRenderDrawBlendMode(st.renderer, SDL_BLENDMODE_BLEND);
    gWhite = SDL_CreateTexture(st.renderer, textureFormat(), SDL_TEXTUREACCESS_STATIC, 2, 2);
    if (gWhite) {
        const uint32_t white[4] = {0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff};
        SDL_UpdateTexture(gWhite, nullptr, white, 8);
    }
    gFillVertices.clear();
    gFillIndices.clear();
    return true;
}

void terminate()
{
    auto& st = state();
    gFillVertices.clear();
    gFillIndices.clear();
    detail::dropPending(st.renderer != nullptr);
    gWhite = nullptr;
    if (st.renderer) {
        SDL_DestroyRenderer(st.renderer);   // frees every texture made for it
        st.renderer = nullptr;
        ++st.rendererGeneration;
    }
    if (st.window) {
        SDL_DestroyWindow(st.window);
        st.window = nullptr;
    }
}

std::optional<RendererKind> rendererOverride(const char* value)
{
    std::string v = value ? value : "";
    for (char& c : v)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (v == "software")
        return RendererKind::Software;
    if (v == "opengl")
        return RendererKind::Accelerated;
    return std::nullopt;
}

bool isSoftwareRasteriser(const std::string& openGlRenderer)
{
    std::string name = openGlRenderer;
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* rasteriser : {"llvmpipe", "softpipe", "swrast"})
        if (name.find(rasteriser) != std::string::npos)
            return true;
    return false;
}

bool graphicsDeviceShown(const std::string& deviceFolder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    if (fs::exists(fs::path(deviceFolder) / "nvidia0", error))
        return true;
    for (fs::directory_iterator it(fs::path(deviceFolder) / "dri", error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0)
            return true;
    }
    return false;
}

RendererKind rendererKind()
{
    return state().softwareRenderer ? RendererKind::Software : RendererKind::Accelerated;
}

bool isInitialised()
{
    return state().renderer != nullptr;
}

SDL_Renderer* renderer()
{
    return state().renderer;
}

SDL_Window* window()
{
    return state().window;
}

int32_t maxTextureSize()
{
    SDL_RendererInfo info;
    if (state().renderer && SDL_GetRendererInfo(state().renderer, &info) == 0 && info.max_texture_width > 0)
        return info.max_texture_width;
    return 4096;
}

void setClearColour(uint32_t abgr)
{
    gClearColour = abgr;
}

uint32_t clearColour()
{
    return gClearColour;
}

void clear()
{
    gFillVertices.clear();   // fills queued before a clear would be cleared anyway
    gFillIndices.clear();
    SDL_Renderer* r = state().renderer;
    if (!r)
        return;
    detail::renderClear(r, toColor(gClearColour, 0));
}

void flush()
{
    SDL_Renderer* r = state().renderer;
    if (gFillIndices.empty() || !r) {
        gFillVertices.clear();
        gFillIndices.clear();
        return;
    }
    SDL_SetRenderDrawBlendMode(r, blendFor(gFillAlphaMode));
    if (gWhite)
        SDL_SetTextureBlendMode(gWhite, blendFor(gFillAlphaMode));
    detail::renderGeometry(r, gWhite, gFillVertices.data(), static_cast<int>(gFillVertices.size()),
                           gFillIndices.data(), static_cast<int>(gFillIndices.size()));
    gFillVertices.clear();
    gFillIndices.clear();
}

void swapBuffers()
{
    flush();
    if (SDL_Renderer* r = state().renderer)
        SDL_RenderPresent(r);
    if (const std::optional<double> perSecond = state().frames.frame(s3eTimerGetMs()))
        s3eDebugTracePrintf("Frames per second: %.1f", *perSecond);
    if (state().presentHook) {
        const auto hook = state().presentHook;
        hook();
    }
}

Texture::~Texture()
{
    release();
}

void Texture::release()
{
    releasePixels();
    path_.clear();
    width_ = height_ = 0;
}

void Texture::releasePixels()
{
    if (texture_ && isUsable())
        detail::destroyTexture(texture_);
    texture_ = nullptr;
    ahead_ = {};   // waits for a decode still running
    aheadReduction_ = 0;
    tried_ = false;
    reduction_ = 1;
    opaque_ = false;
    spans_.reset();
}

size_t Texture::keptBytes() const
{
    if (!isUsable())
        return 0;
    return static_cast<size_t>(reducedSide(width_, reduction_)) * reducedSide(height_, reduction_) * 4;
}

bool Texture::isUsable() const
{
    return texture_ && state().renderer && generation_ == state().rendererGeneration;
}

bool Texture::loadFromFile(const std::string& path)
{
    release();
    const std::string real = platform::resolveRead(path);
    if (!state().renderer || real.empty())
        return false;
    const std::optional<ImageSize> size = decodableImageSize(real);
    if (!size)
        return false;
    width_ = static_cast<uint16_t>(size->width);
    height_ = static_cast<uint16_t>(size->height);
    path_ = real;
    return true;
}

int Texture::reductionFor(double drawnScale)
{
    constexpr double kSlack = 1.0 / 1024;   // rounding of the drawn size
    for (int reduction : {4, 2})
        if (drawnScale > 0.0 && drawnScale * reduction <= 1.0 + kSlack)
            return reduction;
    return 1;
}

bool Texture::upload(double drawnScale) const
{
    lastDrawnMs_ = s3eTimerGetMs();
    // Made for a renderer that is gone (the graphics started again): the old
    // renderer took its texture along, the file is decoded again for this one.
    if (tried_ && texture_ && state().renderer && generation_ != state().rendererGeneration) {
        texture_ = nullptr;
        tried_ = false;
    }
    if (!tried_) {
        tried_ = true;
        return decode(reductionFor(drawnScale));
    }
    // Drawn larger than kept: decoded again at the reduction a first draw at
    // this size would have chosen, so a window that grew is as sharp as one
    // that started at its size. A smaller draw keeps the finer pixels.
    if (texture_ && reduction_ > 1) {
        const int finer = reductionFor(drawnScale);
        if (finer < reduction_)
            decode(finer);
    }
    return isUsable();
}

void Texture::decodeAhead(double drawnScale) const
{
    if (tried_ || ahead_.valid() || path_.empty() || !state().renderer)
        return;
    const uint32_t format = textureFormat();
    const bool bgra = format == SDL_PIXELFORMAT_ARGB8888;
    if (!bgra && format != SDL_PIXELFORMAT_ABGR8888)
        return;
    SDL_RWops* file = SDL_RWFromFile(path_.c_str(), "rb");
    const bool png = file && IMG_isPNG(file);
    if (file)
        SDL_RWclose(file);
    if (!png)
        return;
    const int reduction = reductionFor(drawnScale);
    auto work = [path = path_, w = width_, h = height_, reduction, bgra, format, spans = state().softwareRenderer] {
        AheadPixels ahead;
        ahead.width = static_cast<int>(reducedSide(w, reduction));
        ahead.height = static_cast<int>(reducedSide(h, reduction));
        // Not zeroed first: the decode writes every pixel, and a sheet's
        // megabytes would be touched twice.
        ahead.pixels = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(ahead.width) *
                                                                 static_cast<size_t>(ahead.height) * 4);
        ahead.ok = decodePngRows(path, w, h, reduction, bgra, ahead.pixels.get(), ahead.width * 4);
        if (ahead.ok) {
            Classified c = classify(ahead.pixels.get(), ahead.width * 4, ahead.width, ahead.height, format, spans);
            ahead.opaque = c.opaque;
            ahead.spans = std::move(c.spans);
        }
        return ahead;
    };
    try {
        ahead_ = std::async(std::launch::async, std::move(work));
        aheadReduction_ = reduction;
    } catch (const std::system_error&) {
        // No thread to be had: the first draw decodes as usual.
    }
}

bool Texture::decode(int reduction) const
{
    SDL_Renderer* r = state().renderer;
    if (!r || path_.empty())
        return false;
    const uint32_t format = textureFormat();
    const bool bgra = format == SDL_PIXELFORMAT_ARGB8888;   // bytes in memory B, G, R, A
    const bool rgba = format == SDL_PIXELFORMAT_ABGR8888;

    SDL_Texture* made = nullptr;
    Classified kind;
    const bool software = state().softwareRenderer;
    // Pixels decoded ahead at this reduction: they only need copying in. (Ahead
    // of another reduction they are left to finish on their own.)
    if (ahead_.valid() && aheadReduction_ == reduction) {
        AheadPixels ahead = ahead_.get();
        const int access = state().softwareRenderer ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
        made = ahead.ok ? SDL_CreateTexture(r, format, access, ahead.width, ahead.height) : nullptr;
        if (made && SDL_UpdateTexture(made, nullptr, ahead.pixels.get(), ahead.width * 4) != 0) {
            SDL_DestroyTexture(made);
            made = nullptr;
        }
        if (made)
            return adopt(made, reduction, ahead.opaque, std::move(ahead.spans));
    }

    SDL_RWops* file = SDL_RWFromFile(path_.c_str(), "rb");
    const bool png = file && IMG_isPNG(file);
    if (file)
        SDL_RWclose(file);
    if (png && (bgra || rgba)) {
        // Straight from the file into the renderer's memory, row by row.
        const int w = static_cast<int>(reducedSide(width_, reduction));
        const int h = static_cast<int>(reducedSide(height_, reduction));
        if (software) {
            made = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STREAMING, w, h);
            void* pixels = nullptr;
            int pitch = 0;
            if (made && SDL_LockTexture(made, nullptr, &pixels, &pitch) == 0) {
                const bool ok = decodePngRows(path_, width_, height_, reduction, bgra, static_cast<uint8_t*>(pixels), pitch);
                if (ok)
                    kind = classify(static_cast<const uint8_t*>(pixels), pitch, w, h, format, true);
                SDL_UnlockTexture(made);
                if (!ok) {
                    SDL_DestroyTexture(made);
                    made = nullptr;
                }
            }
        } else {
            std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
            if (decodePngRows(path_, width_, height_, reduction, bgra, pixels.data(), w * 4)) {
                kind = classify(pixels.data(), w * 4, w, h, format, false);
                made = SDL_CreateTexture(r, format, SDL_TEXTUREACCESS_STATIC, w, h);
                if (made && SDL_UpdateTexture(made, nullptr, pixels.data(), w * 4) != 0) {
                    SDL_DestroyTexture(made);
                    made = nullptr;
                }
            }
        }
    } else {
        reduction = 1;
        SDL_Surface* surface = loadImageFile(path_);
        // The pixels must be the picture the header promised.
        if (surface && (surface->w != width_ || surface->h != height_)) {
            SDL_FreeSurface(surface);
            surface = nullptr;
        }
        if (surface && surface->format->format != format) {
            SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, format, 0);
            SDL_FreeSurface(surface);
            surface = converted;
        }
        if (surface) {
            if (SDL_MUSTLOCK(surface) == 0)
                kind = classify(static_cast<const uint8_t*>(surface->pixels), surface->pitch, surface->w, surface->h,
                                surface->format->format, software);
            // Streaming on the software renderer, so that our blitter can read it.
            made = SDL_CreateTexture(r, format, software ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC,
                                     surface->w, surface->h);
            if (made && SDL_UpdateTexture(made, nullptr, surface->pixels, surface->pitch) != 0) {
                SDL_DestroyTexture(made);
                made = nullptr;
            }
            SDL_FreeSurface(surface);
        }
    }
    if (!made)
        return false;
    return adopt(made, reduction, kind.opaque, std::move(kind.spans));
}

bool Texture::adopt(SDL_Texture* made, int reduction, bool opaque, std::unique_ptr<blit::Spans> spans) const
{
    if (texture_ && isUsable())
        detail::destroyTexture(texture_);
    texture_ = made;
    reduction_ = reduction;
    opaque_ = opaque;
    spans_ = std::move(spans);
    generation_ = state().rendererGeneration;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeLinear);
    return true;
}

namespace {

// Screen pixels for each of the texture's pixels, the largest over the quads.
double drawnScale(const Texture& texture, const int16_t* xy, const int16_t* uv, int quadCount)
{
    double scale = 0.0;
    for (int q = 0; q < quadCount; ++q) {
        const int16_t* p = xy + q * 8;
        const int16_t* t = uv + q * 8;
        // Corner 0 to 3 runs along u, corner 0 to 1 along v.
        const double across = std::hypot(p[6] - p[0], p[7] - p[1]);
        const double down = std::hypot(p[2] - p[0], p[3] - p[1]);
        const double us = std::abs(t[6] - t[0]) / 4096.0 * texture.getWidth();
        const double vs = std::abs(t[3] - t[1]) / 4096.0 * texture.getHeight();
        if (us > 0.0)
            scale = std::max(scale, across / us);
        if (vs > 0.0)
            scale = std::max(scale, down / vs);
    }
    return scale;
}

// Scaled pictures at least this large count as stretches (see ownStretchCount).
constexpr int64_t kLargeStretchArea = 128 * 128;

// Buffers the blitter reuses, so that a draw does not allocate once warmed up.
blit::Scratch gBlitScratch;
// Small stretched pictures kept between draws.
blit::StretchCache gStretchCache;

// Where our blitter draws: the window's own pixels, when SDL's software
// renderer draws straight to them (no target texture, clip, scale or viewport
// offset) in the textures' channel order, with the alpha in the top byte.
std::optional<blit::Pixels> blitTarget()
{
    const auto& st = state();
    SDL_Renderer* r = st.renderer;
    if (!st.softwareRenderer || !r || !st.window || SDL_GetRenderTarget(r) || SDL_RenderIsClipEnabled(r) ||
        alphaMask(textureFormat()) != 0xFF000000u)
        return std::nullopt;
    float scaleX = 1.0f, scaleY = 1.0f;
    SDL_RenderGetScale(r, &scaleX, &scaleY);
    SDL_Rect view{};
    SDL_RenderGetViewport(r, &view);
    if (scaleX != 1.0f || scaleY != 1.0f || view.x != 0 || view.y != 0)
        return std::nullopt;
    SDL_Surface* surface = SDL_GetWindowSurface(st.window);
    int bpp = 0;
    Uint32 rMask = 0, gMask = 0, bMask = 0, aMask = 0;
    if (!surface || !surface->pixels || SDL_MUSTLOCK(surface) || surface->format->BytesPerPixel != 4 ||
        !SDL_PixelFormatEnumToMasks(textureFormat(), &bpp, &rMask, &gMask, &bMask, &aMask) ||
        surface->format->Rmask != rMask || surface->format->Gmask != gMask || surface->format->Bmask != bMask)
        return std::nullopt;
    return blit::Pixels{static_cast<uint32_t*>(surface->pixels), std::min(view.w, surface->w),
                        std::min(view.h, surface->h), surface->pitch / 4};
}

// The size of a texture our blitter can read: streaming (SDL's software
// renderer hands out its own pixels for it) and in the textures' format.
bool blittable(SDL_Texture* texture, int& width, int& height)
{
    Uint32 format = 0;
    int access = 0;
    return texture && SDL_QueryTexture(texture, &format, &access, &width, &height) == 0 &&
           access == SDL_TEXTUREACCESS_STREAMING && format == textureFormat();
}

// A texture's pixels, locked for the blitter.
struct LockedPixels {
    SDL_Texture* texture = nullptr;
    blit::ConstPixels pixels;
    LockedPixels() = default;
    LockedPixels(const LockedPixels&) = delete;
    LockedPixels& operator=(const LockedPixels&) = delete;
    ~LockedPixels()
    {
        if (texture)
            SDL_UnlockTexture(texture);
    }
    bool lock(SDL_Texture* source)
    {
        int w = 0, h = 0;
        if (!blittable(source, w, h))
            return false;
        void* data = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(source, nullptr, &data, &pitch) != 0)
            return false;
        texture = source;
        pixels = blit::ConstPixels{static_cast<const uint32_t*>(data), w, h, pitch / 4};
        return true;
    }
};

// The colour (0xAABBGGRR) in alphaMode as a factor for each byte of a pixel.
void colourFactors(uint32_t abgr, int alphaMode, uint8_t (&factors)[4])
{
    const SDL_Color colour = toColor(abgr, alphaMode);
    int bpp = 0;
    Uint32 masks[4] = {};
    SDL_PixelFormatEnumToMasks(textureFormat(), &bpp, &masks[0], &masks[1], &masks[2], &masks[3]);
    const uint8_t channels[4] = {colour.r, colour.g, colour.b, colour.a};
    for (int c = 0; c < 4; ++c)
        if (masks[c])
            factors[std::countr_zero(masks[c]) / 8] = channels[c];
}

// The quad (4 corners, see drawQuads) as the blitter takes it: one axis-aligned
// rectangle, mirrored or not, in one colour; its source rectangle taken from the
// texture coordinates the way SDL takes it for a rectangle, in a source of
// sourceW x sourceH pixels. False for any other quad, which SDL draws.
bool blitQuad(int sourceW, int sourceH, const int16_t* xy, const int16_t* uv, const uint32_t* colours, int alphaMode,
              blit::Quad& quad)
{
    // Corners 0 and 1 share the left texture edge, 2 and 3 the right; 0 and 3
    // the top, 1 and 2 the bottom.
    if (xy[2] != xy[0] || xy[6] != xy[4] || xy[7] != xy[1] || xy[5] != xy[3] || xy[0] == xy[4] || xy[1] == xy[3])
        return false;
    if (uv[2] != uv[0] || uv[6] != uv[4] || uv[7] != uv[1] || uv[5] != uv[3] || uv[4] <= uv[0] || uv[3] <= uv[1])
        return false;
    if (colours[1] != colours[0] || colours[2] != colours[0] || colours[3] != colours[0])
        return false;
    quad.flipX = xy[0] > xy[4];
    quad.flipY = xy[1] > xy[3];
    quad.x0 = std::min(xy[0], xy[4]);
    quad.x1 = std::max(xy[0], xy[4]);
    quad.y0 = std::min(xy[1], xy[3]);
    quad.y1 = std::max(xy[1], xy[3]);
    const float u0 = uv[0] / 4096.0f, u1 = uv[4] / 4096.0f, v0 = uv[1] / 4096.0f, v1 = uv[3] / 4096.0f;
    quad.sx = static_cast<int>(u0 * sourceW);
    quad.sy = static_cast<int>(v0 * sourceH);
    quad.sw = static_cast<int>(u1 * sourceW - quad.sx);
    quad.sh = static_cast<int>(v1 * sourceH - quad.sy);
    if (quad.sx < 0 || quad.sy < 0 || quad.sw <= 0 || quad.sh <= 0 || quad.sx + quad.sw > sourceW ||
        quad.sy + quad.sh > sourceH)
        return false;
    colourFactors(colours[0], alphaMode, quad.factors);
    quad.blend = alphaMode == 2 ? blit::Blend::Add : blit::Blend::Blend;
    return true;
}

// A quad that is no axis-aligned rectangle on the screen (SDL's software
// renderer copies those as rectangles, whatever their texture coordinates)
// in one colour, its texture coordinates inside the texture: the two
// triangles SDL draws of it, corners 0, 1, 2 and 0, 2, 3, mapped the way SDL
// maps them. False for any other quad.
bool turnedQuad(int sourceW, int sourceH, const int16_t* xy, const int16_t* uv, const uint32_t* colours,
                int alphaMode, blit::Triangle (&triangles)[2])
{
    const bool rectangle = (xy[0] == xy[2] && xy[4] == xy[6] && xy[1] == xy[7] && xy[3] == xy[5]) ||
                           (xy[1] == xy[3] && xy[5] == xy[7] && xy[0] == xy[6] && xy[2] == xy[4]);
    if (rectangle || colours[1] != colours[0] || colours[2] != colours[0] || colours[3] != colours[0])
        return false;
    for (int i = 0; i < 8; ++i)
        if (uv[i] < 0 || uv[i] > 4096)
            return false;
    const int corners[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (int t = 0; t < 2; ++t) {
        blit::Triangle& triangle = triangles[t];
        for (int i = 0; i < 3; ++i) {
            const int c = corners[t][i];
            triangle.x[i] = xy[2 * c] * 2;
            triangle.y[i] = xy[2 * c + 1] * 2;
            triangle.u[i] = static_cast<int>(uv[2 * c] / 4096.0f * static_cast<float>(sourceW));
            triangle.v[i] = static_cast<int>(uv[2 * c + 1] / 4096.0f * static_cast<float>(sourceH));
        }
        colourFactors(colours[0], alphaMode, triangle.factors);
        triangle.blend = alphaMode == 2 ? blit::Blend::Add : blit::Blend::Blend;
    }
    return true;
}

// A quad as our blitter draws it: one rectangle, or two triangles.
struct OwnQuad {
    enum class Kind { None, Rectangle, Turned } kind = Kind::None;
    blit::Quad rectangle;
    blit::Triangle triangles[2];

    bool of(int sourceW, int sourceH, const int16_t* xy, const int16_t* uv, const uint32_t* colours, int alphaMode)
    {
        rectangle = blit::Quad{};
        kind = blitQuad(sourceW, sourceH, xy, uv, colours, alphaMode, rectangle) ? Kind::Rectangle
               : turnedQuad(sourceW, sourceH, xy, uv, colours, alphaMode, triangles) ? Kind::Turned
                                                                                     : Kind::None;
        return kind != Kind::None;
    }
    void draw(blit::Pixels target, const blit::ConstPixels& source,
              const std::shared_ptr<const blit::Spans>& spans) const
    {
        if (kind == Kind::Rectangle) {
            if (!gStretchCache.draw(target, source, spans, rectangle, gBlitScratch))
                blit::draw(target, source, spans.get(), rectangle, gBlitScratch);
        } else if (kind == Kind::Turned)
            for (const blit::Triangle& triangle : triangles)
                blit::draw(target, source, triangle, gBlitScratch);
    }
};

// Quads handed to SDL: one SDL_RenderGeometry call.
void submitToSdl(SDL_Texture* texture, const int16_t* xy, const int16_t* uv, const uint32_t* colours, int quadCount,
                 int alphaMode)
{
    const size_t vertexCount = static_cast<size_t>(quadCount) * 4;
    gQuadVertices.resize(vertexCount);
    gQuadIndices.resize(static_cast<size_t>(quadCount) * 6);
    for (size_t i = 0; i < vertexCount; ++i) {
        SDL_Vertex& v = gQuadVertices[i];
        v.position = SDL_FPoint{static_cast<float>(xy[2 * i]), static_cast<float>(xy[2 * i + 1])};
        v.tex_coord = SDL_FPoint{uv[2 * i] / 4096.0f, uv[2 * i + 1] / 4096.0f};
        v.color = toColor(colours[i], alphaMode);
    }
    for (int q = 0; q < quadCount; ++q) {
        const int base = q * 4;
        int* idx = &gQuadIndices[static_cast<size_t>(q) * 6];
        idx[0] = base;
        idx[1] = base + 1;
        idx[2] = base + 2;
        idx[3] = base;
        idx[4] = base + 2;
        idx[5] = base + 3;
    }
    SDL_SetTextureBlendMode(texture, blendFor(alphaMode));
    detail::renderGeometry(state().renderer, texture, gQuadVertices.data(), static_cast<int>(vertexCount),
                           gQuadIndices.data(), static_cast<int>(gQuadIndices.size()));
}

// A quad held back under lazy raster, drawn when the list plays: by our
// blitter into the window's pixels, after what SDL queued before it, as it
// would have been drawn at once; by SDL should the window's pixels no longer
// be ours to draw into.
void replayBlit(SDL_Texture* picture, const std::shared_ptr<const blit::Spans>& spans, const int16_t* xy,
                const int16_t* uv, const uint32_t* colours, int alphaMode, int leftOutFrom)
{
    std::optional<blit::Pixels> target = blitTarget();
    if (target)
        target->height = std::min(target->height, leftOutFrom);
    LockedPixels source;
    OwnQuad quad;
    if (!target || !source.lock(picture) ||
        !quad.of(source.pixels.width, source.pixels.height, xy, uv, colours, alphaMode)) {
        submitToSdl(picture, xy, uv, colours, 1, alphaMode);
        return;
    }
    SDL_RenderFlush(state().renderer);
    quad.draw(*target, source.pixels, spans);
}

// What drawQuadsOf drew itself.
struct OwnDraws {
    uint64_t blits = 0, stretches = 0, turned = 0;
};

// Quads of picture (whose row spans, when known, are spans) drawn in
// alphaMode: rectangles and turned quads in one colour by our blitter where it
// can draw into the window, the rest by SDL, in their order: SDL's queue is
// drawn before each of our own.
OwnDraws drawQuadsOf(SDL_Texture* picture, const std::shared_ptr<const blit::Spans>& spans, const int16_t* xy,
                    const int16_t* uv, const uint32_t* colours, int quadCount, int alphaMode)
{
    OwnDraws own;
    // Held back under lazy raster, a quad for our blitter is recorded with what
    // it needs to be drawn again when the list plays (the texture and its row
    // spans stay as they are until then); the window's pixels are not touched.
    const bool holdBack = detail::recording();
    std::optional<blit::Pixels> target = blitTarget();
    const int leftOutFrom = gLeftOutFrom;
    if (target)
        target->height = std::min(target->height, leftOutFrom);
    LockedPixels source;
    int sourceW = 0, sourceH = 0;
    if (!target || !(holdBack ? blittable(picture, sourceW, sourceH) : source.lock(picture))) {
        submitToSdl(picture, xy, uv, colours, quadCount, alphaMode);
        return own;
    }
    if (!holdBack) {
        sourceW = source.pixels.width;
        sourceH = source.pixels.height;
    }
    SDL_Renderer* r = state().renderer;
    OwnQuad quad;
    for (int q = 0; q < quadCount;) {
        const int16_t* corners = xy + q * 8;
        const int16_t* coordinates = uv + q * 8;
        const uint32_t* tints = colours + q * 4;
        if (!quad.of(sourceW, sourceH, corners, coordinates, tints, alphaMode)) {
            int n = 1;
            OwnQuad skipped;
            while (q + n < quadCount &&
                   !skipped.of(sourceW, sourceH, xy + (q + n) * 8, uv + (q + n) * 8, colours + (q + n) * 4, alphaMode))
                ++n;
            submitToSdl(picture, corners, coordinates, tints, n, alphaMode);
            q += n;
            continue;
        }
        if (holdBack) {
            std::array<int16_t, 8> keptCorners, keptCoordinates;
            std::array<uint32_t, 4> keptTints;
            std::copy_n(corners, 8, keptCorners.begin());
            std::copy_n(coordinates, 8, keptCoordinates.begin());
            std::copy_n(tints, 4, keptTints.begin());
            detail::recordCustom(picture, [=] {
                replayBlit(picture, spans, keptCorners.data(), keptCoordinates.data(), keptTints.data(),
                           alphaMode, leftOutFrom);
            });
        } else {
            SDL_RenderFlush(r);
            quad.draw(*target, source.pixels, spans);
        }
        ++(quad.kind == OwnQuad::Kind::Turned ? own.turned : own.blits);
        const blit::Quad& rectangle = quad.rectangle;
        const int w = rectangle.x1 - rectangle.x0, h = rectangle.y1 - rectangle.y0;
        if (quad.kind == OwnQuad::Kind::Rectangle && (rectangle.sw != w || rectangle.sh != h) &&
            static_cast<int64_t>(w) * h >= kLargeStretchArea)
            ++own.stretches;
        ++q;
    }
    return own;
}

} // namespace

void drawQuads(const Texture& texture, const int16_t* xy, const int16_t* uv, const uint32_t* colours, int quadCount)
{
    if (quadCount <= 0 || !xy || !uv || !colours || texture.getWidth() == 0 || texture.getHeight() == 0 ||
        !texture.upload(drawnScale(texture, xy, uv, quadCount)))
        return;
    flush();   // fills queued earlier lie below these quads
    ++gSubmissions;
    const OwnDraws own = drawQuadsOf(texture.handle(), texture.spans(), xy, uv, colours, quadCount, gAlphaMode);
    gOwnBlits += own.blits;
    gOwnStretches += own.stretches;
    gOwnTurns += own.turned;
}

int opaqueCoverFrom(const Texture& texture, const int16_t* xy, const int16_t* uv, const uint32_t* colours,
                    int quadCount)
{
    const std::optional<blit::Pixels> target = blitTarget();
    if (!target)
        return std::numeric_limits<int>::max();
    const int none = target->height;
    const std::shared_ptr<const blit::Spans> spans = texture.spans();
    int w = 0, h = 0;
    // A texture kept reduced may be decoded again, finer, by the very next draw.
    if (quadCount <= 0 || !xy || !uv || !colours || !spans || !texture.isUsable() || texture.reduction() != 1 ||
        !blittable(texture.handle(), w, h))
        return none;
    int top = 0;
    std::vector<std::pair<int, int>> across;   // the columns each quad covers
    for (int q = 0; q < quadCount; ++q) {
        blit::Quad quad;
        if (!blitQuad(w, h, xy + q * 8, uv + q * 8, colours + q * 4, gAlphaMode, quad))
            return none;
        if (quad.x1 <= 0 || quad.x0 >= target->width)
            continue;
        if (quad.y1 < target->height)
            return none;
        top = std::max(top, blit::opaqueRowsFrom(*spans, quad, target->height, gBlitScratch));
        across.emplace_back(std::max(quad.x0, 0), std::min(quad.x1, target->width));
    }
    std::sort(across.begin(), across.end());
    int reached = 0;
    for (const auto& [left, right] : across) {
        if (left > reached)
            return none;
        reached = std::max(reached, right);
    }
    return reached >= target->width ? top : none;
}

void leaveOutRowsFrom(int top)
{
    gLeftOutFrom = top;
}

namespace detail {

OwnPicture makePicture(SDL_Surface* surface)
{
    OwnPicture made;
    SDL_Renderer* r = state().renderer;
    if (!r || !surface)
        return made;
    if (state().softwareRenderer) {
        // Streaming, in the textures' format, its rows' spans known: for our blitter.
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, textureFormat(), 0);
        SDL_Texture* texture = converted ? SDL_CreateTexture(r, textureFormat(), SDL_TEXTUREACCESS_STREAMING,
                                                             converted->w, converted->h)
                                         : nullptr;
        if (texture && SDL_UpdateTexture(texture, nullptr, converted->pixels, converted->pitch) == 0) {
            if (!SDL_MUSTLOCK(converted)) {
                Classified kind = classify(static_cast<const uint8_t*>(converted->pixels), converted->pitch,
                                           converted->w, converted->h, textureFormat(), true);
                made.spans = std::move(kind.spans);
            }
            made.texture = texture;
        } else if (texture) {
            SDL_DestroyTexture(texture);
        }
        SDL_FreeSurface(converted);
    }
    if (!made.texture)
        made.texture = SDL_CreateTextureFromSurface(r, surface);
    if (made.texture) {
        SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(made.texture, SDL_ScaleModeLinear);
    }
    return made;
}

void drawPicture(const OwnPicture& picture, int x, int y, int w, int h, uint32_t abgr)
{
    if (!picture.texture || w <= 0 || h <= 0 || !state().renderer)
        return;
    flush();   // fills queued earlier lie below the picture
    const auto side = [](int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); };
    const int16_t x0 = side(x), y0 = side(y), x1 = side(x + w), y1 = side(y + h);
    const int16_t xy[8] = {x0, y0, x0, y1, x1, y1, x1, y0};
    const int16_t uv[8] = {0, 0, 0, 4096, 4096, 4096, 4096, 0};
    const uint32_t colours[4] = {abgr, abgr, abgr, abgr};
    drawQuadsOf(picture.texture, picture.spans, xy, uv, colours, 1, 0);
}

} // namespace detail

void setLazyRaster(bool on)
{
    if (!on)
        detail::rasterisePending();
    state().lazyRaster = on;
}

bool lazyRaster()
{
    return state().lazyRaster;
}

void rasterise()
{
    flush();
    detail::rasterisePending();
}

uint64_t submissionCount()
{
    return gSubmissions;
}

uint64_t ownStretchCount()
{
    return gOwnStretches;
}

uint64_t ownBlitCount()
{
    return gOwnBlits;
}

uint64_t ownTurnCount()
{
    return gOwnTurns;
}

} // namespace gfx

namespace platform::detail {

void setAlphaMode(int mode)
{
    gfx::gAlphaMode = mode;
}

int alphaMode()
{
    return gfx::gAlphaMode;
}

void queueFillFan(const int32_t* xy, int count, uint32_t abgr)
{
    if (count < 3 || !xy)
        return;
    if (!gfx::gFillIndices.empty() && gfx::gFillAlphaMode != gfx::gAlphaMode)
        gfx::flush();
    gfx::gFillAlphaMode = gfx::gAlphaMode;
    const SDL_Color colour = gfx::toColor(abgr, gfx::gAlphaMode);
    // Texture coordinates span the white texture over the shape's bounds: SDL then
    // treats a rectangle like a texture copy and keeps every blend mode.
    int32_t minX = xy[0], maxX = xy[0], minY = xy[1], maxY = xy[1];
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, xy[2 * i]);
        maxX = std::max(maxX, xy[2 * i]);
        minY = std::min(minY, xy[2 * i + 1]);
        maxY = std::max(maxY, xy[2 * i + 1]);
    }
    const float spanX = maxX > minX ? static_cast<float>(maxX - minX) : 1.0f;
    const float spanY = maxY > minY ? static_cast<float>(maxY - minY) : 1.0f;
    const int base = static_cast<int>(gfx::gFillVertices.size());
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>(xy[2 * i]), y = static_cast<float>(xy[2 * i + 1]);
        gfx::gFillVertices.push_back(SDL_Vertex{SDL_FPoint{x, y}, colour,
                                                SDL_FPoint{(x - minX) / spanX, (y - minY) / spanY}});
    }
    for (int i = 1; i + 1 < count; ++i) {
        gfx::gFillIndices.push_back(base);
        gfx::gFillIndices.push_back(base + i);
        gfx::gFillIndices.push_back(base + i + 1);
    }
}

} // namespace platform::detail
