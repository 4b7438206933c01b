#include "platform/ScreenLayer.h"

#include "platform/Draw2D.h"
#include "platform/DrawList.h"
#include "platform/Graphics.h"
#include "platform/PlatformState.h"

#include <SDL.h>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstring>

using platform::detail::state;

namespace gfx {

namespace {

// Twice the signed area of (a, b, c): positive when the turn is clockwise on screen.
int64_t cross(int32_t ax, int32_t ay, int32_t bx, int32_t by, int64_t cx, int64_t cy)
{
    return int64_t{bx - ax} * (cy - ay) - int64_t{by - ay} * (cx - ax);
}

// Floor of n / d for d > 0.
int64_t floorDiv(int64_t n, int64_t d)
{
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}

// A 32-bit format with one byte per channel, as the screen's pixels are kept.
bool byteChannels(uint32_t format, uint32_t* shifts, bool* hasAlpha)
{
    int bpp = 0;
    Uint32 masks[4] = {};
    if (!SDL_PixelFormatEnumToMasks(format, &bpp, &masks[0], &masks[1], &masks[2], &masks[3]) || bpp < 24 ||
        SDL_BYTESPERPIXEL(format) != 4)
        return false;
    for (int c = 0; c < 4; ++c) {
        if (masks[c] == 0) {
            if (c < 3)
                return false;
            shifts[c] = 0;
            continue;
        }
        uint32_t shift = 0;
        while (!((masks[c] >> shift) & 1u))
            ++shift;
        if (masks[c] >> shift != 0xFFu)
            return false;
        shifts[c] = shift;
    }
    *hasAlpha = masks[3] != 0;
    return true;
}

} // namespace

// A picture taken while lazy raster holds the window's draws back: its draws
// wait here, and fill the layer's texture only when a frame showing it is read
// (or fans are blended over it). Frames nobody reads fill no pixels.
class HeldPicture final : public detail::HeldDraws {
public:
    HeldPicture(SDL_Texture* texture, uint32_t format, int width, int height)
        : texture_(texture), format_(format), width_(width), height_(height),
          generation_(state().rendererGeneration)
    {
    }

    bool played() const { return played_; }

    // Drawn on the window, as every frame is, with the window's pixels kept
    // aside and put back: whatever the window held goes on as if nothing was
    // drawn.
    void play() override
    {
        if (played_)
            return;
        played_ = true;
        auto& st = state();
        SDL_Renderer* r = st.renderer;
        if (!r || generation_ != st.rendererGeneration) {
            draws.drop();
            return;
        }
        SDL_Texture* target = SDL_GetRenderTarget(r);
        if (target)
            SDL_SetRenderTarget(r, nullptr);
        SDL_RenderFlush(r);   // what the renderer still queues for the window lies below
        const bool wasReplaying = st.replayingDraws;
        st.replayingDraws = true;
        SDL_Surface* window = st.window ? SDL_GetWindowSurface(st.window) : nullptr;
        std::vector<uint8_t> kept;
        SDL_Texture* scratch = nullptr;
        if (window && window->pixels && !SDL_MUSTLOCK(window)) {
            const auto* pixels = static_cast<const uint8_t*>(window->pixels);
            kept.assign(pixels, pixels + static_cast<size_t>(window->pitch) * static_cast<size_t>(window->h));
        } else {
            window = nullptr;
            scratch = SDL_CreateTexture(r, format_, SDL_TEXTUREACCESS_TARGET, width_, height_);
            if (scratch && SDL_SetRenderTarget(r, scratch) != 0) {
                SDL_DestroyTexture(scratch);
                scratch = nullptr;
            }
        }
        if (window || scratch) {
            draws.replay(r);
            void* pixels = nullptr;
            int pitch = 0;
            if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) == 0) {
                SDL_RenderReadPixels(r, nullptr, format_, pixels, pitch);
                SDL_UnlockTexture(texture_);
            }
        }
        draws.drop();
        if (window)
            std::copy(kept.begin(), kept.end(), static_cast<uint8_t*>(window->pixels));
        if (scratch) {
            SDL_SetRenderTarget(r, nullptr);
            SDL_DestroyTexture(scratch);
        }
        st.replayingDraws = wasReplaying;
        if (target)
            SDL_SetRenderTarget(r, target);
    }

private:
    SDL_Texture* texture_;
    uint32_t format_;
    int width_, height_;
    uint32_t generation_;
    bool played_ = false;
};

ScreenLayer::~ScreenLayer()
{
    release();
}

void ScreenLayer::release()
{
    if (texture_ && state().renderer && generation_ == state().rendererGeneration)
        detail::destroyTexture(texture_);
    texture_ = nullptr;
    held_.reset();
    shown_ = false;
    frameOpen_ = false;
    triangles_.clear();
    picture_.clear();
    width_ = height_ = 0;
}

bool ScreenLayer::isCurrent() const
{
    SDL_Renderer* r = state().renderer;
    if (!texture_ || !r || generation_ != state().rendererGeneration || clearColour_ != gfx::clearColour())
        return false;
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(r, &w, &h) != 0 || w != width_ || h != height_)
        return false;
    const draw2d::Matrix& m = draw2d::getTransform();
    const int32_t transform[6] = {m.m00, m.m01, m.m10, m.m11, m.tx, m.ty};
    return std::equal(std::begin(transform), std::end(transform), std::begin(transform_));
}

bool ScreenLayer::capture(const std::function<void()>& draw)
{
    SDL_Renderer* r = state().renderer;
    int w = 0, h = 0;
    if (!r || SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0) {
        release();
        return false;
    }
    // The screen's own format, so that drawing into the capture rounds as drawing
    // on the screen does.
    uint32_t format = state().window ? SDL_GetWindowPixelFormat(state().window) : uint32_t{SDL_PIXELFORMAT_UNKNOWN};
    uint32_t shifts[4] = {};
    bool hasAlpha = false;
    if (!byteChannels(format, shifts, &hasAlpha)) {
        format = SDL_PIXELFORMAT_ARGB8888;
        byteChannels(format, shifts, &hasAlpha);
    }
    // A picture taken again for the same screen goes into the same texture (a
    // level's backdrop is taken again whenever a piece of it moves).
    SDL_Texture* reused = nullptr;
    if (texture_ && generation_ == state().rendererGeneration && w == width_ && h == height_ && format == format_) {
        reused = texture_;
        texture_ = nullptr;
    }
    release();
    if (reused)
        detail::texturePixelsChanging(reused);   // a held-back draw may still show the last picture
    format_ = format;
    std::copy(std::begin(shifts), std::end(shifts), std::begin(shifts_));
    hasAlpha_ = hasAlpha;
    packed_ = !hasAlpha_ && shifts_[1] == 8 && shifts_[0] + shifts_[2] == 16 && shifts_[0] % 16 == 0;
    flush();   // fills queued so far belong on the screen
    if (state().softwareRenderer && detail::recording()) {
        // Held back with the window's draws: only recorded now.
        SDL_Texture* picture = reused ? reused : SDL_CreateTexture(r, format_, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!picture)
            return false;
        auto held = std::make_shared<HeldPicture>(picture, format_, w, h);
        {
            detail::RecordInto into(held->draws);
            clear();
            draw();
            flush();
        }
        held_ = std::move(held);
        std::vector<uint32_t>().swap(picture_);
        return adopt(picture, w, h);
    }
    // On SDL's software renderer the picture is drawn on the screen itself, the
    // way every frame is drawn (the platform's own blitter draws into the
    // window, not into target textures); the frame replaces it anyway.
    SDL_Texture* screen = SDL_GetRenderTarget(r);
    SDL_Texture* target = nullptr;
    if (!state().softwareRenderer || screen) {
        target = SDL_CreateTexture(r, format_, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!target || SDL_SetRenderTarget(r, target) != 0) {
            if (target)
                SDL_DestroyTexture(target);
            if (reused)
                detail::destroyTexture(reused);
            return false;
        }
    }
    clear();
    draw();
    flush();
    // On SDL's software renderer a texture's pixels stay in memory: the picture
    // is read straight into the texture and kept nowhere else until a fan needs
    // a copy. Other renderers keep the copy.
    SDL_Texture* picture = reused ? reused : SDL_CreateTexture(r, format_, SDL_TEXTUREACCESS_STREAMING, w, h);
    bool read = false;
    if (picture && state().softwareRenderer) {
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(picture, nullptr, &pixels, &pitch) == 0) {
            read = SDL_RenderReadPixels(r, nullptr, format_, pixels, pitch) == 0;
            SDL_UnlockTexture(picture);
        }
        std::vector<uint32_t>().swap(picture_);
    } else if (picture) {
        picture_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        read = SDL_RenderReadPixels(r, nullptr, format_, picture_.data(), w * 4) == 0;
    }
    if (target) {
        SDL_SetRenderTarget(r, screen);
        SDL_DestroyTexture(target);
    }
    if (!read) {
        picture_.clear();
        if (picture)
            detail::destroyTexture(picture);
        return false;
    }
    return adopt(picture, w, h);
}

bool ScreenLayer::adopt(SDL_Texture* picture, int w, int h)
{
    texture_ = picture;
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    shown_ = picture_.empty();
    width_ = w;
    height_ = h;
    generation_ = state().rendererGeneration;
    clearColour_ = gfx::clearColour();
    const draw2d::Matrix& m = draw2d::getTransform();
    const int32_t transform[6] = {m.m00, m.m01, m.m10, m.m11, m.tx, m.ty};
    std::copy(std::begin(transform), std::end(transform), std::begin(transform_));
    return true;
}

void ScreenLayer::settle()
{
    if (held_)
        held_->play();
    held_.reset();
}

bool ScreenLayer::beginFrame()
{
    triangles_.clear();
    blendTables_.clear();
    tableColours_.clear();
    frameOpen_ = texture_ && generation_ == state().rendererGeneration;
    return frameOpen_;
}

void ScreenLayer::blendFan(const int32_t* xy, int count, uint32_t abgr)
{
    if (!frameOpen_ || !xy || count < 3)
        return;
    // The colour as the renderer blends a white texture modulated by it: the
    // source premultiplied and every product rounded down.
    const int mode = platform::detail::alphaMode();
    const std::pair<uint32_t, int> key{abgr, mode};
    if (tableColours_.empty() || tableColours_.back() != key) {
        uint32_t a = abgr >> 24;
        if (mode == draw2d::ALPHA_HALF)
            a /= 2;
        const uint32_t colour[3] = {abgr & 0xFFu, (abgr >> 8) & 0xFFu, (abgr >> 16) & 0xFFu};
        Blend& blend = blendTables_.emplace_back();
        auto& table = blend.table;
        blend.plain = mode != draw2d::ALPHA_ADD;
        blend.kept = 255 - a;
        for (int c = 0; c < 4; ++c) {
            uint32_t source = c < 3 ? colour[c] : a;
            if (a < 255)
                source = source * a / 255;
            if (c < 3)
                blend.source |= source << shifts_[c];
            for (uint32_t d = 0; d < 256; ++d) {
                uint32_t out;
                if (mode == draw2d::ALPHA_ADD)
                    out = c < 3 ? std::min(source + d, 255u) : d;
                else
                    out = source + (255 - a) * d / 255;
                table[c][d] = static_cast<uint8_t>(out);
            }
        }
        tableColours_.push_back(key);
    }
    // Triangles of the fan in the order the renderer draws them, in half pixels.
    for (int i = 1; i + 1 < count; ++i)
        queueTriangle(Point{xy[0] * 2, xy[1] * 2}, Point{xy[2 * i] * 2, xy[2 * i + 1] * 2},
                      Point{xy[2 * i + 2] * 2, xy[2 * i + 3] * 2});
}

void ScreenLayer::queueTriangle(Point d0, Point d1, Point d2)
{
    const int64_t area = cross(d0.x, d0.y, d1.x, d1.y, d2.x, d2.y);
    if (area == 0)
        return;
    const bool clockwise = area > 0;

    Triangle t;
    // Every pixel whose centre can lie inside, on the screen.
    const int32_t minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
    const int32_t minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
    t.left = std::max(minX >> 1, 0);
    t.right = std::min((minX >> 1) + ((maxX - minX) >> 1), width_);
    t.top = std::max(minY >> 1, 0);
    t.bottom = std::min((minY >> 1) + ((maxY - minY) >> 1), height_);
    if (t.left >= t.right || t.top >= t.bottom)
        return;

    // A pixel centre exactly on an edge counts only for a top or a left edge, so
    // triangles sharing an edge never blend a pixel twice.
    const Point* corners[3][2] = {{&d1, &d2}, {&d2, &d0}, {&d0, &d1}};
    const int64_t sign = clockwise ? 1 : -1;
    for (int e = 0; e < 3; ++e) {
        const Point& a = *corners[e][0];
        const Point& b = *corners[e][1];
        const bool topLeft = clockwise ? ((a.y == b.y && a.x < b.x) || b.y < a.y)
                                       : ((a.y == b.y && b.x < a.x) || a.y < b.y);
        t.edges[e].atTopLeft = sign * cross(a.x, a.y, b.x, b.y, 2 * int64_t{t.left} + 1, 2 * int64_t{t.top} + 1)
                               + (topLeft ? 0 : -1);
        t.edges[e].stepX = sign * 2 * (a.y - b.y);
        t.edges[e].stepY = sign * 2 * (b.x - a.x);
    }
    t.blend = blendTables_.size() - 1;
    triangles_.push_back(t);
}

void ScreenLayer::blendRow(const Triangle& t, int32_t y, uint32_t* row) const
{
    int64_t from = 0, to = t.right - t.left - 1;
    for (const Triangle::Edge& e : t.edges) {
        const int64_t atLeft = e.atTopLeft + (y - t.top) * e.stepY;
        if (e.stepX > 0)
            from = std::max(from, -floorDiv(atLeft, e.stepX));
        else if (e.stepX < 0)
            to = std::min(to, floorDiv(atLeft, -e.stepX));
        else if (atLeft < 0)
            return;
    }
    const Blend& blend = blendTables_[t.blend];
    uint32_t* p = row + t.left;
    if (packed_ && blend.plain) {
        // source + kept * below / 255 in every channel, the division rounded down:
        // x / 255 == (x + 1 + (x >> 8)) >> 8 for every x up to 255 * 255.
        const uint32_t kept = blend.kept, source = blend.source;
        uint32_t* span = p + from;
        const int64_t n = to - from + 1;
        int64_t x = 0;
#ifdef __SSE2__
        // Four pixels at a time, each byte widened to 16 bits.
        const __m128i zero = _mm_setzero_si128();
        const __m128i keptWide = _mm_set1_epi16(static_cast<int16_t>(kept));
        const __m128i one = _mm_set1_epi16(1);
        const __m128i sourceBytes = _mm_set1_epi32(static_cast<int32_t>(source));
        const __m128i colourBytes = _mm_set1_epi32(0x00FFFFFF);
        for (; x + 4 <= n; x += 4) {
            const __m128i below = _mm_loadu_si128(reinterpret_cast<const __m128i*>(span + x));
            __m128i low = _mm_mullo_epi16(_mm_unpacklo_epi8(below, zero), keptWide);
            __m128i high = _mm_mullo_epi16(_mm_unpackhi_epi8(below, zero), keptWide);
            low = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(low, one), _mm_srli_epi16(low, 8)), 8);
            high = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(high, one), _mm_srli_epi16(high, 8)), 8);
            const __m128i kept4 = _mm_and_si128(_mm_packus_epi16(low, high), colourBytes);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(span + x), _mm_add_epi8(kept4, sourceBytes));
        }
#endif
        for (; x < n; ++x) {
            uint32_t redBlue = (span[x] & 0x00FF00FFu) * kept;
            uint32_t green = ((span[x] >> 8) & 0xFFu) * kept;
            redBlue = ((redBlue + 0x00010001u + ((redBlue >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
            green = (green + 1 + (green >> 8)) >> 8;
            span[x] = (redBlue | green << 8) + source;
        }
        return;
    }
    const auto& table = blend.table;
    for (int64_t x = from; x <= to; ++x) {
        const uint32_t v = p[x];
        uint32_t out = static_cast<uint32_t>(table[0][(v >> shifts_[0]) & 0xFFu]) << shifts_[0] |
                       static_cast<uint32_t>(table[1][(v >> shifts_[1]) & 0xFFu]) << shifts_[1] |
                       static_cast<uint32_t>(table[2][(v >> shifts_[2]) & 0xFFu]) << shifts_[2];
        if (hasAlpha_)
            out |= static_cast<uint32_t>(table[3][(v >> shifts_[3]) & 0xFFu]) << shifts_[3];
        p[x] = out;
    }
}

void ScreenLayer::drawFrame()
{
    if (!frameOpen_)
        return;
    frameOpen_ = false;
    flush();   // fills queued before lie below
    if (held_ && held_->played())
        held_.reset();
    // Without fans a texture that already shows the picture is put up as it is
    // (held back with the frame, the picture is drawn only when it is read).
    if (shown_ && triangles_.empty()) {
        if (held_ && detail::recording()) {
            detail::recordCustom(texture_, [held = held_, texture = texture_] {
                held->play();
                SDL_RenderCopy(state().renderer, texture, nullptr, nullptr);
            });
            return;
        }
        settle();
        detail::renderCopy(state().renderer, texture_, nullptr, nullptr);
        return;
    }
    settle();   // the fans go over the picture's pixels
    void* pixels = nullptr;
    int pitch = 0;
    if (picture_.empty()) {
        // The first fans over a picture kept in its texture alone: the texture
        // still shows it untouched, a copy is taken for this and later frames.
        if (!shown_ || SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0)
            return;
        picture_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
        for (int32_t y = 0; y < height_; ++y)
            std::memcpy(picture_.data() + static_cast<size_t>(y) * width_,
                        static_cast<const uint8_t*>(pixels) + static_cast<size_t>(y) * pitch,
                        static_cast<size_t>(width_) * 4);
        SDL_UnlockTexture(texture_);
    }
    detail::texturePixelsChanging(texture_);   // a held-back draw may still show the last frame's
    shown_ = false;
    if (SDL_LockTexture(texture_, nullptr, &pixels, &pitch) != 0)
        return;
    // Row by row, so each row is blended while it is still at hand after its copy.
    const size_t rowBytes = static_cast<size_t>(width_) * 4;
    for (int32_t y = 0; y < height_; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + static_cast<size_t>(y) * pitch);
        std::memcpy(row, picture_.data() + static_cast<size_t>(y) * width_, rowBytes);
        for (const Triangle& t : triangles_)
            if (y >= t.top && y < t.bottom)
                blendRow(t, y, row);
    }
    SDL_UnlockTexture(texture_);
    shown_ = triangles_.empty();
    detail::renderCopy(state().renderer, texture_, nullptr, nullptr);
}

} // namespace gfx
