/*
 * Holds one current font and its colour, scale, alignment and box in file-level state, and draws
 * text by rendering the whole string once as a white picture, cached by pixel size, wrap width,
 * alignment and text. drawText turns the 4.12 scales into a pixel size and a horizontal stretch,
 * fetches or renders the picture, places it in the box and draws it tinted with the colour. It
 * then reports the glyphs' ink box to the observer, if one is set. Each cache entry remembers the
 * renderer generation it was made under, and entries from an older renderer are rendered again.
 */
#include "platform/Font.h"

#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "platform/PlatformState.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

using platform::detail::state;

namespace font {

namespace {

// Rendered text: white glyphs, tinted with the colour at each draw (by the
// platform's blitter on SDL's software renderer).
struct CachedText {
    gfx::detail::OwnPicture picture;
    int w = 0, h = 0;
    SDL_Rect ink{0, 0, 0, 0};   // the glyphs' own pixels inside the rendered line
    // The renderer generation the texture was made under; a mismatch means it belongs to an
    // earlier renderer.
    uint32_t generation = 0;
    // The value of gUseCounter at the last use; the smallest is evicted first.
    uint64_t lastUse = 0;
};

// At 256 entries, rendering a new text first evicts the least recently used entry.
constexpr size_t kCacheLimit = 256;

Font* gCurrent = nullptr;
uint32_t gColour = 0xffffffff;
int32_t gScaleX = 4096, gScaleY = 4096;
int gHAlign = ALIGN_LEFT, gVAlign = ALIGN_TOP;
SDL_Rect gBox{0, 0, 0, 0};
std::unordered_map<std::string, CachedText> gCache;
uint64_t gUseCounter = 0;
std::function<void(const TextDrawn&)> gObserver;

// TTF_SetFontSize drops the font's glyph cache, so change the size only when it differs.
TTF_Font* gSizedFont = nullptr;
int gSizedPixels = 0;

void setPixelSize(TTF_Font* ttf, int pixels)
{
    if (ttf == gSizedFont && pixels == gSizedPixels)
        return;
    TTF_SetFontSize(ttf, pixels);
    gSizedFont = ttf;
    gSizedPixels = pixels;
}

void ensureTtf()
{
    if (!TTF_WasInit() && TTF_Init() != 0)
        SDL_Log("Font engine init failed: %s", TTF_GetError());
}

// Only a texture from the current renderer goes to destroyTexture; the picture is reset either
// way.
void destroyEntry(CachedText& e)
{
    if (e.picture.texture && state().renderer && e.generation == state().rendererGeneration)
        gfx::detail::destroyTexture(e.picture.texture);
    e.picture = {};
}

void clearCache()
{
    for (auto& [key, entry] : gCache)
        destroyEntry(entry);
    gCache.clear();
}

TTF_Font* currentTtf()
{
    return gCurrent && gCurrent->isLoaded() ? static_cast<TTF_Font*>(gCurrent->handle()) : nullptr;
}

// The pixel size text renders at, and the horizontal stretch that gives the x scale.
bool renderMetrics(int& pixelSize, double& stretchX)
{
    // No font or a scale of zero or less yields false, and callers then draw nothing or return 0.
    if (!gCurrent || gScaleX <= 0 || gScaleY <= 0)
        return false;
    const double sy = gScaleY / 4096.0;
    // A 12 point font at sy 6144 (1.5) renders at 18 pixels, never below 1; sx 8192 with sy 4096
    // gives stretchX 2.0.
    pixelSize = std::max(1, static_cast<int>(std::lround(gCurrent->pointSize() * sy)));
    stretchX = static_cast<double>(gScaleX) / gScaleY;
    return true;
}

// The box of the pixels with any coverage in a rendered line (32-bit with alpha).
SDL_Rect inkBox(SDL_Surface* surface)
{
    // A surface that is not 32-bit or can't be locked is taken as all ink.
    if (!surface->format || surface->format->BytesPerPixel != 4 || SDL_LockSurface(surface) != 0)
        return SDL_Rect{0, 0, surface->w, surface->h};
    int left = surface->w, top = surface->h, right = -1, bottom = -1;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] & surface->format->Amask) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    SDL_UnlockSurface(surface);
    // No pixel has any alpha: an empty box, for which drawText skips the observer.
    if (right < 0)
        return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{left, top, right - left + 1, bottom - top + 1};
}

const CachedText* renderText(TTF_Font* ttf, const char* text, int pixelSize, int wrapWidth, int align)
{
    // The font is not in the key, which is why changing the current font empties the cache. For 18
    // pixels, no wrap and centred, "Hi" keys as "18,0,1|Hi".
    const std::string key = std::to_string(pixelSize) + ',' + std::to_string(wrapWidth) + ',' +
                            std::to_string(align) + '|' + text;
    auto it = gCache.find(key);
    if (it != gCache.end()) {
        if (it->second.generation == state().rendererGeneration) {
            it->second.lastUse = ++gUseCounter;
            return &it->second;
        }
        // A stale entry is erased without destroyTexture, since its texture belonged to an earlier
        // renderer.
        gCache.erase(it);
    }
    if (gCache.size() >= kCacheLimit) {
        auto oldest = std::min_element(gCache.begin(), gCache.end(), [](const auto& a, const auto& b) {
            return a.second.lastUse < b.second.lastUse;
        });
        destroyEntry(oldest->second);
        gCache.erase(oldest);
    }
    setPixelSize(ttf, pixelSize);
    TTF_SetFontWrappedAlign(ttf, align == ALIGN_CENTRE ? TTF_WRAPPED_ALIGN_CENTER
                                 : align == ALIGN_RIGHT ? TTF_WRAPPED_ALIGN_RIGHT
                                                        : TTF_WRAPPED_ALIGN_LEFT);
    // Glyphs are rendered white so one cached picture can be drawn in any colour.
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(ttf, text, SDL_Color{255, 255, 255, 255},
                                                          static_cast<Uint32>(std::max(wrapWidth, 0)));
    if (!surface)
        return nullptr;
    CachedText entry;
    entry.ink = inkBox(surface);
    entry.picture = gfx::detail::makePicture(surface);
    entry.w = surface->w;
    entry.h = surface->h;
    SDL_FreeSurface(surface);
    // If makePicture gave no texture, nothing is cached and the call fails.
    if (!entry.picture.texture)
        return nullptr;
    entry.generation = state().rendererGeneration;
    entry.lastUse = ++gUseCounter;
    // The returned pointer stays valid until this entry is erased, as unordered_map references
    // survive rehashing.
    return &(gCache[key] = entry);
}

// Example: box x 10, width 100, text 40 wide, centred: 10 + (100 - 40) / 2 = 40.
int alignedStart(int boxStart, int boxSize, int size, int align)
{
    if (align == 1)
        return boxStart + (boxSize - size) / 2;
    if (align == 2)
        return boxStart + boxSize - size;
    return boxStart;
}

} // namespace

Font::Font(const std::string& path, int pointSize)
{
    ensureTtf();
    const std::string real = platform::resolveRead(path);
    if (real.empty() || pointSize <= 0 || !TTF_WasInit())
        return;
    handle_ = TTF_OpenFont(real.c_str(), pointSize);
    if (handle_) {
        pointSize_ = pointSize;
        if (handle_ == gSizedFont)   // a new font at a freed font's address
            gSizedFont = nullptr;
    }
}

Font::~Font()
{
    // The cache holds text rendered with this font, so it goes with it.
    if (gCurrent == this) {
        gCurrent = nullptr;
        clearCache();
    }
    if (handle_ == gSizedFont)
        gSizedFont = nullptr;
    if (handle_ && TTF_WasInit())
        TTF_CloseFont(static_cast<TTF_Font*>(handle_));
}

bool Font::isLoaded() const
{
    return handle_ != nullptr;
}

void init()
{
    ensureTtf();
    gColour = 0xffffffff;
    gScaleX = gScaleY = 4096;
    gHAlign = ALIGN_LEFT;
    gVAlign = ALIGN_TOP;
    gBox = SDL_Rect{0, 0, 0, 0};
}

void terminate()
{
    clearCache();
    gCurrent = nullptr;
    gSizedFont = nullptr;
    if (TTF_WasInit())
        TTF_Quit();
}

void setCurrentFont(Font* f)
{
    if (f != gCurrent)
        clearCache();
    gCurrent = f;
}

Font* currentFont()
{
    return gCurrent;
}

void setColour(uint32_t abgr)
{
    gColour = abgr;
}

uint32_t getColour()
{
    return gColour;
}

void setScale(int32_t fixed412)
{
    gScaleX = gScaleY = fixed412;
}

void setScale(int32_t sx412, int32_t sy412)
{
    gScaleX = sx412;
    gScaleY = sy412;
}

void setAlignment(int horizontal, int vertical)
{
    gHAlign = horizontal;
    gVAlign = vertical;
}

void setRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    gBox = SDL_Rect{x, y, w, h};
}

void drawText(const char* text)
{
    TTF_Font* ttf = currentTtf();
    SDL_Renderer* r = state().renderer;
    int pixelSize = 0;
    double stretchX = 1.0;
    if (!ttf || !r || !text || !*text || !renderMetrics(pixelSize, stretchX))
        return;
    // Text is rendered unstretched and widened when drawn, so the wrap width is shrunk to match: a
    // box 200 wide at stretch 2 wraps at 100.
    const int wrap = gBox.w > 0 ? static_cast<int>(gBox.w / stretchX) : 0;
    const CachedText* t = renderText(ttf, text, pixelSize, wrap, gHAlign);
    if (!t)
        return;
    // Only the width is stretched; the height stays as rendered.
    const int w = static_cast<int>(std::lround(t->w * stretchX));
    const SDL_Rect dst{alignedStart(gBox.x, gBox.w, w, gHAlign), alignedStart(gBox.y, gBox.h, t->h, gVAlign), w,
                       t->h};
    gfx::detail::drawPicture(t->picture, dst.x, dst.y, dst.w, dst.h, gColour);
    if (gObserver && t->ink.w > 0) {
        TextDrawn drawn;
        drawn.text = text;
        // Ink x values are scaled by the stretch like the drawn width, and y values are used as
        // rendered.
        drawn.left = dst.x + static_cast<int32_t>(std::lround(t->ink.x * stretchX));
        drawn.top = dst.y + t->ink.y;
        drawn.right = dst.x + static_cast<int32_t>(std::lround((t->ink.x + t->ink.w) * stretchX));
        drawn.bottom = dst.y + t->ink.y + t->ink.h;
        drawn.pixelSize = pixelSize;
        drawn.colour = gColour;
        gObserver(drawn);
    }
}

void setTextObserver(std::function<void(const TextDrawn&)> observer)
{
    gObserver = std::move(observer);
}

void drawText(const char* text, int32_t x, int32_t y, int32_t w, int32_t h, int halign, int valign)
{
    setRect(x, y, w, h);
    setAlignment(halign, valign);
    drawText(text);
}

int32_t pixelSize()
{
    int size = 0;
    double stretchX = 1.0;
    return renderMetrics(size, stretchX) ? size : 0;
}

int32_t textWidth(const char* text)
{
    TTF_Font* ttf = currentTtf();
    int pixelSize = 0;
    double stretchX = 1.0;
    if (!ttf || !text || !*text || !renderMetrics(pixelSize, stretchX))
        return 0;
    setPixelSize(ttf, pixelSize);
    int widest = 0;
    const std::string all(text);
    size_t start = 0;
    // The <= lets the text after the last newline be measured, and empty lines are skipped.
    // "ab\ncdef" gives the width of "cdef" when that line is wider.
    while (start <= all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos)
            end = all.size();
        const std::string line = all.substr(start, end - start);
        int w = 0, h = 0;
        if (!line.empty() && TTF_SizeUTF8(ttf, line.c_str(), &w, &h) == 0)
            widest = std::max(widest, w);
        start = end + 1;
    }
    // The widest unstretched line is widened like the drawn text.
    return static_cast<int32_t>(std::lround(widest * stretchX));
}

} // namespace font
