// Textures: pictures decoded from files (ahead on a thread, or at the first
// draw, at the reduction their drawn size allows), and pictures made from
// surfaces, as the renderer draws them.
#include "platform/Graphics.h"

#include "platform/DrawList.h"
#include "platform/GraphicsState.h"
#include "platform/ImageHeader.h"
#include "platform/Platform.h"
#include "platform/PlatformState.h"
#include "platform/PngRows.h"
#include "platform/s3eTimer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <optional>
#include <system_error>
#include <vector>

using platform::detail::state;

namespace gfx {

namespace detail {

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

} // namespace detail

using detail::alphaMask;
using detail::textureFormat;

namespace {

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

} // namespace

namespace detail {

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

} // namespace detail

namespace {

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
        SDL_Surface* surface = detail::loadImageFile(path_);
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

} // namespace detail

} // namespace gfx
