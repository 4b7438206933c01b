/*
 * Finds where the window actually sits and which display rectangle it belongs to, then compares
 * the two. On the X11 driver, actualWindowRect asks the X server through libX11 opened at run
 * time; on other drivers it takes SDL's own position and size. windowCoversDisplay needs both
 * reads to succeed and otherwise answers false.
 */
#include "platform/WindowGeometry.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace platform::detail {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// The X server's geometry of the window, through the X library SDL itself
// loaded (the game does not link it).
bool x11WindowRect(SDL_Window* window, ScreenRect& rect)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // Only an X11 window gives the display and window handles the X calls below take; any other
    // subsystem makes this false rather than falling back to SDL's numbers.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return false;
    // Opened on each call and closed before returning, so no handle or function pointer outlives
    // this call.
    void* library = SDL_LoadObject("libX11.so.6");
    if (!library)
        return false;
    using GetAttributes = Status (*)(Display*, Window, XWindowAttributes*);
    using Translate = Bool (*)(Display*, Window, Window, int, int, int*, int*, Window*);
    const auto getAttributes = reinterpret_cast<GetAttributes>(SDL_LoadFunction(library, "XGetWindowAttributes"));
    const auto translate = reinterpret_cast<Translate>(SDL_LoadFunction(library, "XTranslateCoordinates"));
    bool read = false;
    XWindowAttributes attributes{};
    if (getAttributes && translate && getAttributes(info.info.x11.display, info.info.x11.window, &attributes)) {
        Window child = 0;
        int x = 0, y = 0;
        // Translating the window's origin (0,0) into root coordinates gives its screen position;
        // the attributes' own x and y are relative to the parent window, such as a window manager
        // frame.
        if (translate(info.info.x11.display, info.info.x11.window, attributes.root, 0, 0, &x, &y, &child)) {
            rect = {x, y, attributes.width, attributes.height};
            read = true;
        }
    }
    SDL_UnloadObject(library);
    return read;
}
#endif

} // namespace

bool readsServerGeometry()
{
#if defined(SDL_VIDEO_DRIVER_X11)
    const char* driver = SDL_GetCurrentVideoDriver();
    // X11 support in the build is not enough: the driver SDL picked at run time must be x11, so an
    // X11-capable build running on wayland answers false.
    return driver && SDL_strcmp(driver, "x11") == 0;
#else
    return false;
#endif
}

bool actualWindowRect(SDL_Window* window, ScreenRect& rect)
{
    if (!window)
        return false;
#if defined(SDL_VIDEO_DRIVER_X11)
    if (readsServerGeometry())
        return x11WindowRect(window, rect);
#endif
    // These reads cannot fail, so the fallback always reports success.
    SDL_GetWindowPosition(window, &rect.x, &rect.y);
    SDL_GetWindowSize(window, &rect.w, &rect.h);
    return true;
}

bool displayRect(SDL_Window* window, ScreenRect& rect)
{
    // A null window, or a negative index from SDL, falls back to display 0.
    int index = window ? SDL_GetWindowDisplayIndex(window) : 0;
    if (index < 0)
        index = 0;
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(index, &bounds) != 0)
        return false;
    rect = {bounds.x, bounds.y, bounds.w, bounds.h};
    return true;
}

bool windowCoversDisplay(SDL_Window* window)
{
    ScreenRect display, shown;
    if (!displayRect(window, display) || !actualWindowRect(window, shown))
        return false;
    // Edges are inclusive: a 1920x1080 display at 0,0 is covered by a 1920x1080 window at 0,0, and
    // also by a 1940x1100 window at -10,-10.
    return shown.x <= display.x && shown.y <= display.y && shown.x + shown.w >= display.x + display.w &&
           shown.y + shown.h >= display.y + display.h;
}

} // namespace platform::detail
