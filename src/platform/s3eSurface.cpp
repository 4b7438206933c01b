/*
 * Answers surface size queries and files the screen-size callback in the shared handler list under
 * the surface source. Window sizes come from the platform's pixel-size query. Device sizes come
 * from the desktop mode of the display that shows the window.
 */
#include "platform/s3eSurface.h"

#include "platform/PlatformState.h"

#include <SDL.h>

using platform::detail::Source;

int32_t s3eSurfaceGetInt(int32_t property)
{
    int w = 0, h = 0;
    platform::detail::windowPixelSize(w, h);
    switch (property) {
    case S3E_SURFACE_WIDTH:
        return w;
    case S3E_SURFACE_HEIGHT:
        return h;
    case S3E_SURFACE_DEVICE_WIDTH:
    case S3E_SURFACE_DEVICE_HEIGHT: {
        SDL_Window* window = platform::detail::state().window;
        // Uses display 0 when there is no window or its index is negative. If video is not
        // initialised or the query fails, the device size falls back to the window's pixel size.
        const int display = window ? SDL_GetWindowDisplayIndex(window) : 0;
        SDL_DisplayMode mode;
        if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(display < 0 ? 0 : display, &mode) == 0) {
            w = mode.w;
            h = mode.h;
        }
        return property == S3E_SURFACE_DEVICE_WIDTH ? w : h;
    }
    default:
        return 0;
    }
}

s3eResult s3eSurfaceRegister(int32_t callback, s3eCallback fn, void* userData)
{
    // Only the screen-size callback can be registered.
    if (callback != S3E_SURFACE_SCREENSIZE)
        return S3E_RESULT_ERROR;
    return platform::detail::addHandler(Source::Surface, callback, fn, userData);
}

s3eResult s3eSurfaceUnRegister(int32_t callback, s3eCallback fn)
{
    return platform::detail::removeHandler(Source::Surface, callback, fn);
}
