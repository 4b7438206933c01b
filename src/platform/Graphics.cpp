/*
 * Opens the game's window and picks its SDL renderer, then batches solid fills and presents
 * frames. init creates the window and a renderer, chosen by createRenderer from the dummy driver,
 * QUORBLE_RENDERER, the device folder and the OpenGL renderer string; terminate destroys both and
 * bumps the renderer generation. Fills queued by queueFillFan collect in drawState()'s vertex and
 * index vectors with a single alpha mode, and flush hands them to the renderer in one call.
 * swapBuffers, rasterise and a change of alpha mode all flush. The platform state holds the window
 * and renderer, while drawState() holds counters and buffers that outlive a restart.
 */
#include "platform/Graphics.h"

#include "platform/DrawList.h"
#include "platform/FrameCounter.h"
#include "platform/GraphicsState.h"
#include "platform/Platform.h"
#include "platform/PlatformState.h"
#include "platform/s3eDebug.h"
#include "platform/s3eTimer.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

using platform::detail::state;

namespace gfx {

namespace detail {

DrawState& drawState()
{
    // A function-local static, built on first use. terminate only empties its buffers, so the
    // counters keep counting across restarts of the graphics.
    static DrawState s;
    return s;
}

SDL_BlendMode blendFor(int alphaMode)
{
    // Mode 2 is additive; every other value, 1 included, blends with straight alpha.
    return alphaMode == 2 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

SDL_Color toColor(uint32_t abgr, int alphaMode)
{
    // The colour is 0xAABBGGRR, so red is the low byte. For example, 0x80FF0000 gives r 0, g 0, b
    // 255 and a 128; in mode 1 a becomes 64.
    Uint8 a = static_cast<Uint8>(abgr >> 24);
    if (alphaMode == 1)
        a = static_cast<Uint8>(a / 2);
    return SDL_Color{static_cast<Uint8>(abgr), static_cast<Uint8>(abgr >> 8), static_cast<Uint8>(abgr >> 16), a};
}

} // namespace detail

using detail::drawState;

namespace {

// The game's icon for the window's title bar and the task switcher, from the
// data root; without it the window keeps the desktop's default icon.
void setWindowIcon(SDL_Window* window, const std::string& dataRoot)
{
    if (SDL_Surface* icon = detail::loadImageFile(dataRoot + "/icons/hicolor/128x128/apps/quorble.png")) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}

bool usesDummyDriver()
{
    // This is null while no video driver is running, which is why the pointer is checked before
    // strcmp.
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "dummy") == 0;
}

// The renderer string of the OpenGL context the renderer made current; empty
// when the renderer does not draw through OpenGL.
std::string openGlRendererString(SDL_Renderer* r)
{
    SDL_RendererInfo info;
    // This is a prefix match on six characters, so "opengles2" passes as well as "opengl". Any
    // other renderer, or no current context, gives an empty string, which isSoftwareRasteriser
    // never matches.
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name || std::strncmp(info.name, "opengl", 6) != 0 ||
        !SDL_GL_GetCurrentContext())
        return {};
    using GetString = const unsigned char* (*)(unsigned);
    // glGetString is looked up at run time through SDL; a missing function or a null answer also
    // gives the empty string.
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
    // An index of -1 takes the first driver that offers the software flag.
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// The window's renderer as decision rules: the dummy driver and a forced choice
// first, then the accelerated renderer unless its OpenGL runs on the processor.
SDL_Renderer* createRenderer(SDL_Window* window)
{
    // This is nullopt when the variable is unset or holds anything but the two recognised words.
    const std::optional<RendererKind> forced = rendererOverride(SDL_getenv("QUORBLE_RENDERER"));
    // The dummy driver gets the software renderer even when "opengl" is forced.
    if (usesDummyDriver() || forced == RendererKind::Software)
        return createSoftwareRenderer(window);
    // A forced "opengl" skips the device check, so an accelerated renderer is tried even without a
    // card.
    if (!forced && !graphicsDeviceShown("/dev")) {
        s3eDebugOutputString("No graphics card: software renderer");
        return createSoftwareRenderer(window);
    }
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    // A forced accelerated renderer is kept even when its OpenGL runs on the processor.
    if (r && !forced) {
        const std::string glName = openGlRendererString(r);
        if (isSoftwareRasteriser(glName)) {
            s3eDebugTracePrintf("OpenGL renders on the processor (%.80s): software renderer", glName.c_str());
            SDL_DestroyRenderer(r);
            r = nullptr;
        }
    }
    // If accelerated creation failed, software is tried; this can still be null, and init reports
    // that.
    return r ? r : createSoftwareRenderer(window);
}

} // namespace

bool init()
{
    auto& st = state();
    // A second call while a renderer exists changes nothing and succeeds.
    if (st.renderer)
        return true;
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "Video init failed: %s\n", SDL_GetError());
        return false;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
    // A width or height of zero or less falls back to 960 x 640.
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
        // The window goes too, so a later init starts again from a state with neither.
        SDL_DestroyWindow(st.window);
        st.window = nullptr;
        return false;
    }
    SDL_RendererInfo info;
    st.softwareRenderer = SDL_GetRendererInfo(st.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    st.textureFormat = detail::textureFormatFor(SDL_GetWindowPixelFormat(st.window));
    s3eDebugTracePrintf("Renderer: %s", info.name ? info.name : "?");
    SDL_SetRenderDrawBlendMode(st.renderer, SDL_BLENDMODE_BLEND);
    detail::DrawState& ds = drawState();
    // This is a 2 x 2 texture; the pitch of 8 is 2 pixels of 4 bytes. If creation fails, white
    // stays null and fills draw untextured.
    ds.white = SDL_CreateTexture(st.renderer, detail::textureFormat(), SDL_TEXTUREACCESS_STATIC, 2, 2);
    if (ds.white) {
        const uint32_t white[4] = {0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff};
        SDL_UpdateTexture(ds.white, nullptr, white, 8);
    }
    // Fills queued before the renderer existed are dropped.
    ds.fillVertices.clear();
    ds.fillIndices.clear();
    return true;
}

void terminate()
{
    auto& st = state();
    detail::DrawState& ds = drawState();
    ds.fillVertices.clear();
    ds.fillIndices.clear();
    // This runs before the renderer is destroyed and is told whether there is one.
    detail::dropPending(st.renderer != nullptr);
    ds.white = nullptr;
    if (st.renderer) {
        SDL_DestroyRenderer(st.renderer);   // frees every texture made for it
        st.renderer = nullptr;
        // Textures remember the generation they were made for, so the bump marks theirs as gone
        // with this renderer.
        ++st.rendererGeneration;
    }
    if (st.window) {
        SDL_DestroyWindow(st.window);
        st.window = nullptr;
    }
}

std::optional<RendererKind> rendererOverride(const char* value)
{
    // Null counts as empty. The match ignores case, so "Software" and "OPENGL" both count.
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
    // This is a case-insensitive substring test, so "LLVMpipe" anywhere in the string matches; an
    // empty string matches none.
    for (const char* rasteriser : {"llvmpipe", "softpipe", "swrast"})
        if (name.find(rasteriser) != std::string::npos)
            return true;
    return false;
}

bool graphicsDeviceShown(const std::string& deviceFolder)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // The error_code overloads throw nothing: a missing or unreadable folder just yields false.
    if (fs::exists(fs::path(deviceFolder) / "nvidia0", error))
        return true;
    // The loop stops at the first iteration error, and anything not found by then counts as no
    // card.
    for (fs::directory_iterator it(fs::path(deviceFolder) / "dri", error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // rfind at position 0 is a prefix test: "card0" and "renderD128" match, while "by-path"
        // does not.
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
    // When there is no renderer, or SDL reports 0, the answer is 4096.
    if (state().renderer && SDL_GetRendererInfo(state().renderer, &info) == 0 && info.max_texture_width > 0)
        return info.max_texture_width;
    return 4096;
}

void setClearColour(uint32_t abgr)
{
    drawState().clearColour = abgr;
}

uint32_t clearColour()
{
    return drawState().clearColour;
}

void clear()
{
    detail::DrawState& ds = drawState();
    ds.fillVertices.clear();   // fills queued before a clear would be cleared anyway
    ds.fillIndices.clear();
    SDL_Renderer* r = state().renderer;
    if (!r)
        return;
    // Alpha mode 0 is used, so the clear colour's alpha is not halved.
    detail::renderClear(r, detail::toColor(ds.clearColour, 0));
}

void flush()
{
    detail::DrawState& ds = drawState();
    SDL_Renderer* r = state().renderer;
    // The vectors are emptied even with no renderer, so stale fills never reach a later frame.
    if (ds.fillIndices.empty() || !r) {
        ds.fillVertices.clear();
        ds.fillIndices.clear();
        return;
    }
    // Both blend modes are set: the fill is drawn through the white texture, whose mode governs a
    // textured draw.
    SDL_SetRenderDrawBlendMode(r, detail::blendFor(ds.fillAlphaMode));
    if (ds.white)
        SDL_SetTextureBlendMode(ds.white, detail::blendFor(ds.fillAlphaMode));
    detail::renderGeometry(r, ds.white, ds.fillVertices.data(), static_cast<int>(ds.fillVertices.size()),
                           ds.fillIndices.data(), static_cast<int>(ds.fillIndices.size()));
    ds.fillVertices.clear();
    ds.fillIndices.clear();
}

void swapBuffers()
{
    // Queued fills are flushed first so they land in the frame being presented.
    flush();
    if (SDL_Renderer* r = state().renderer)
        SDL_RenderPresent(r);
    // This yields a value only at the frame that closes a five-second period.
    if (const std::optional<double> perSecond = state().frames.frame(s3eTimerGetMs()))
        s3eDebugTracePrintf("Frames per second: %.1f", *perSecond);
    if (state().presentHook) {
        // A copy is called, so reassigning presentHook inside the hook does not change the one
        // running.
        const auto hook = state().presentHook;
        hook();
    }
}

void setLazyRaster(bool on)
{
    // Held draws are filled before the flag drops, while they are still recorded.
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
    // Queued fills reach the renderer first, and then the draws held back are filled in.
    flush();
    detail::rasterisePending();
}

uint64_t submissionCount()
{
    return drawState().submissions;
}

uint64_t ownStretchCount()
{
    return drawState().ownStretches;
}

uint64_t ownBlitCount()
{
    return drawState().ownBlits;
}

uint64_t ownTurnCount()
{
    return drawState().ownTurns;
}

} // namespace gfx

namespace platform::detail {

using gfx::detail::drawState;

void setAlphaMode(int mode)
{
    // This applies to fills and quads queued from now on; a pending batch keeps the mode it was
    // queued in.
    drawState().alphaMode = mode;
}

int alphaMode()
{
    return drawState().alphaMode;
}

// This is a fan over count points, xy holding 2 * count values; fewer than 3 points draws nothing.
void queueFillFan(const int32_t* xy, int count, uint32_t abgr)
{
    if (count < 3 || !xy)
        return;
    gfx::detail::DrawState& ds = drawState();
    // A batch has one alpha mode, so fills of the old mode are drawn before this one joins.
    if (!ds.fillIndices.empty() && ds.fillAlphaMode != ds.alphaMode)
        gfx::flush();
    ds.fillAlphaMode = ds.alphaMode;
    const SDL_Color colour = gfx::detail::toColor(abgr, ds.alphaMode);
    // Texture coordinates span the white texture over the shape's bounds: SDL then
    // treats a rectangle like a texture copy and keeps every blend mode.
    int32_t minX = xy[0], maxX = xy[0], minY = xy[1], maxY = xy[1];
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, xy[2 * i]);
        maxX = std::max(maxX, xy[2 * i]);
        minY = std::min(minY, xy[2 * i + 1]);
        maxY = std::max(maxY, xy[2 * i + 1]);
    }
    // A span of 1 stands in for a flat side to avoid dividing by zero.
    const float spanX = maxX > minX ? static_cast<float>(maxX - minX) : 1.0f;
    const float spanY = maxY > minY ? static_cast<float>(maxY - minY) : 1.0f;
    // Indices are offset by the vertices already batched from earlier fans.
    const int base = static_cast<int>(ds.fillVertices.size());
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>(xy[2 * i]), y = static_cast<float>(xy[2 * i + 1]);
        // For a box from (10,20) to (30,60), the corner (10,20) gets (0,0) and (30,60) gets (1,1).
        ds.fillVertices.push_back(SDL_Vertex{SDL_FPoint{x, y}, colour, SDL_FPoint{(x - minX) / spanX, (y - minY) / spanY}});
    }
    // There are count - 2 triangles, each from vertex 0: four points give (0,1,2) and (0,2,3).
    for (int i = 1; i + 1 < count; ++i) {
        ds.fillIndices.push_back(base);
        ds.fillIndices.push_back(base + i);
        ds.fillIndices.push_back(base + i + 1);
    }
}

} // namespace platform::detail
