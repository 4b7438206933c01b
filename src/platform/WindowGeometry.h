#pragma once
// Where the window really is on the screen. After a full-screen request SDL's
// own numbers (flags, size, position) say what was asked for, even where
// nothing carried it out (X without a window manager): a switch is judged by
// the window system's own geometry of the window.
struct SDL_Window;

namespace platform::detail {

struct ScreenRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// The window's rectangle in screen coordinates: asked of the X server on X11,
// else SDL's. False when it cannot be read.
bool actualWindowRect(SDL_Window* window, ScreenRect& rect);
// The rectangle of the display the window is on. False when it cannot be read.
bool displayRect(SDL_Window* window, ScreenRect& rect);
// Whether the window covers the whole of its display.
bool windowCoversDisplay(SDL_Window* window);
// Whether actualWindowRect asks the window system itself (X11) rather than
// reading SDL's own bookkeeping.
bool readsServerGeometry();

} // namespace platform::detail
