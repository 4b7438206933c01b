/*
 * Brings PNG files and presented frames into one Pixels form. SDL's packed ABGR8888 format holds
 * red in the low byte of each 32-bit value, which matches the 0xAABBGGRR layout. An unreadable
 * file or a failed conversion leaves the picture empty.
 */
#include "support/Pixels.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

#include "platform/Platform.h"

namespace testsupport {

Pixels loadPng(const std::string& realPath)
{
    Pixels picture;
    SDL_Surface* loaded = IMG_Load(realPath.c_str());
    SDL_Surface* surface = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
    if (surface) {
        picture.w = surface->w;
        picture.h = surface->h;
        picture.rgba.resize(static_cast<size_t>(picture.w) * static_cast<size_t>(picture.h));
        // Copies row by row because the surface's pitch may be larger than w * 4.
        for (int y = 0; y < picture.h; ++y)
            std::memcpy(&picture.rgba[static_cast<size_t>(y) * static_cast<size_t>(picture.w)],
                        static_cast<const uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch,
                        static_cast<size_t>(picture.w) * 4);
    }
    // Both frees also run on failure, since SDL_FreeSurface accepts null.
    SDL_FreeSurface(surface);
    SDL_FreeSurface(loaded);
    return picture;
}

bool grabFrame(Pixels& frame)
{
    if (platform::readFrame(frame.rgba, frame.w, frame.h))
        return true;
    // On failure the frame is reset, so its size is 0 x 0 and its pixels are empty.
    frame = Pixels();
    return false;
}

Pixels expectFrame(int w, int h)
{
    Pixels frame;
    EXPECT_TRUE(grabFrame(frame));
    EXPECT_EQ(frame.w, w);
    EXPECT_EQ(frame.h, h);
    return frame;
}

} // namespace testsupport
