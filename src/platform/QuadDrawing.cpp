// Textured quads handed to our blitter, where it can draw into the window's
// own pixels, or to SDL's renderer otherwise, in their order.
#include "platform/Graphics.h"

#include "platform/Blitter.h"
#include "platform/DrawList.h"
#include "platform/GraphicsState.h"
#include "platform/PlatformState.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

using platform::detail::state;

namespace gfx {

using detail::alphaMask;
using detail::blendFor;
using detail::drawState;
using detail::textureFormat;
using detail::toColor;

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
            detail::DrawState& ds = drawState();
            if (!ds.stretchCache.draw(target, source, spans, rectangle, ds.blitScratch))
                blit::draw(target, source, spans.get(), rectangle, ds.blitScratch);
        } else if (kind == Kind::Turned)
            for (const blit::Triangle& triangle : triangles)
                blit::draw(target, source, triangle, drawState().blitScratch);
    }
};

// Quads handed to SDL: one SDL_RenderGeometry call.
void submitToSdl(SDL_Texture* texture, const int16_t* xy, const int16_t* uv, const uint32_t* colours, int quadCount,
                 int alphaMode)
{
    detail::DrawState& ds = drawState();
    const size_t vertexCount = static_cast<size_t>(quadCount) * 4;
    ds.quadVertices.resize(vertexCount);
    ds.quadIndices.resize(static_cast<size_t>(quadCount) * 6);
    for (size_t i = 0; i < vertexCount; ++i) {
        SDL_Vertex& v = ds.quadVertices[i];
        v.position = SDL_FPoint{static_cast<float>(xy[2 * i]), static_cast<float>(xy[2 * i + 1])};
        v.tex_coord = SDL_FPoint{uv[2 * i] / 4096.0f, uv[2 * i + 1] / 4096.0f};
        v.color = toColor(colours[i], alphaMode);
    }
    for (int q = 0; q < quadCount; ++q) {
        const int base = q * 4;
        int* idx = &ds.quadIndices[static_cast<size_t>(q) * 6];
        idx[0] = base;
        idx[1] = base + 1;
        idx[2] = base + 2;
        idx[3] = base;
        idx[4] = base + 2;
        idx[5] = base + 3;
    }
    SDL_SetTextureBlendMode(texture, blendFor(alphaMode));
    detail::renderGeometry(state().renderer, texture, ds.quadVertices.data(), static_cast<int>(vertexCount),
                           ds.quadIndices.data(), static_cast<int>(ds.quadIndices.size()));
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
    const int leftOutFrom = drawState().leftOutFrom;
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
    detail::DrawState& ds = drawState();
    ++ds.submissions;
    const OwnDraws own = drawQuadsOf(texture.handle(), texture.spans(), xy, uv, colours, quadCount, ds.alphaMode);
    ds.ownBlits += own.blits;
    ds.ownStretches += own.stretches;
    ds.ownTurns += own.turned;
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
        if (!blitQuad(w, h, xy + q * 8, uv + q * 8, colours + q * 4, drawState().alphaMode, quad))
            return none;
        if (quad.x1 <= 0 || quad.x0 >= target->width)
            continue;
        if (quad.y1 < target->height)
            return none;
        top = std::max(top, blit::opaqueRowsFrom(*spans, quad, target->height, drawState().blitScratch));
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
    drawState().leftOutFrom = top;
}

namespace detail {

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

} // namespace gfx
