#pragma once
// Internal state of the platform layer: roots, clock, hooks, registered
// callbacks and the queue that delivers them inside s3eDeviceYield, the input
// gathered from SDL events, and the window and renderer with the draws held
// back for it. Only src/platform/ includes this header.
#include "platform/DrawList.h"
#include "platform/FrameCounter.h"
#include "platform/Platform.h"
#include "platform/s3eTypes.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;
struct SDL_Renderer;

namespace platform::detail {

enum class Source { Device, Surface, Pointer };

struct Handler {
    Source source;
    int32_t id;
    s3eCallback fn;
    void* userData;
};

// A callback waiting for the next yield; payload is the systemData it gets.
struct QueuedCallback {
    Source source;
    int32_t id;
    alignas(8) unsigned char payload[32];
};

struct KeyEvent {
    int32_t code;
    bool down;
};

struct PointerSample {
    bool button;    // true: left button change (down says which), false: motion
    bool down;
    int32_t x, y;
};

struct State {
    bool initialised = false;
    Options options;
    std::string dataRoot, userRoot;
    bool debugOutput = false;

    bool virtualClock = false;
    uint64_t virtualNow = 0;
    uint64_t realOffset = 0;      // added to SDL_GetTicks64 so switching clocks is continuous

    std::function<void(uint64_t)> yieldHook;
    std::function<void()> presentHook;
    std::function<int(const std::string&)> writeFault;   // see platform::setWriteFaultHook
    // While a text prompt is up: sees every SDL event first and returns true for
    // those it takes (typed text and key presses), which the game then never sees.
    std::function<bool(const SDL_Event&)> textEntry;
    // Told at a yield when an address opener failed (s3eOSExecSetFailureHandler).
    std::function<void()> openerFailed;

    std::vector<Handler> handlers;
    std::vector<QueuedCallback> queue;
    bool quitRequested = false;
    bool paused = false;                      // focus lost and not yet regained

    std::vector<KeyEvent> keyEvents;          // since the last s3eKeyboardUpdate
    std::vector<PointerSample> pointerEvents; // since the last s3ePointerUpdate
    bool keyDown[214] = {};
    int32_t keyState[214] = {};
    bool pointerDown = false;
    int32_t pointerState = 0, pointerX = 0, pointerY = 0;
    int64_t fingerIds[10] = {};               // touch slot -> SDL finger id
    bool fingerUsed[10] = {};

    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    int32_t reportedWidth = 0, reportedHeight = 0;   // size the last size callback gave (0: none yet)
    int windowedWidth = 0, windowedHeight = 0;       // the window's size before it went full screen
    int windowedX = 0, windowedY = 0;                // and its place
    bool windowedPlaced = false;                     // windowedX and windowedY were read
    bool coveringDisplay = false;                    // full screen made by hand: a borderless window over the display
    std::vector<int> swallowedKeys;           // SDL scancodes held down from a window-layer shortcut
    uint32_t rendererGeneration = 0;          // bumped each time a renderer is destroyed
    // Libraries opened to route their messages (LibraryMessages.h): kept open
    // for the program's life, over every restart of the layer.
    void* alsaLibrary = nullptr;
    void* waylandLibrary = nullptr;
    bool softwareRenderer = true;             // SDL's software renderer draws (else an accelerated one)
    uint32_t textureFormat = 0;               // the screen's channel order with alpha (SDL_PixelFormatEnum)
    gfx::FrameCounter frames;                 // frames put on the screen
    // Lazy raster (gfx::setLazyRaster): the window's draws wait in drawList
    // until something reads its pixels.
    bool lazyRaster = false;
    bool replayingDraws = false;              // drawList plays into the renderer now
    // Draw lists held back elsewhere, the list recording goes into when not
    // drawList, and textures whose destruction waits on a list.
    std::vector<gfx::detail::HeldDraws*> heldDraws;
    gfx::DrawList* recordingInto = nullptr;
    std::vector<SDL_Texture*> textureGraveyard;
    gfx::DrawList drawList;
};

State& state();

uint64_t nowMs();

s3eResult addHandler(Source source, int32_t id, s3eCallback fn, void* userData);
s3eResult removeHandler(Source source, int32_t id, s3eCallback fn);

template <typename T>
void queueCallback(Source source, int32_t id, const T& payload)
{
    static_assert(sizeof(T) <= sizeof(QueuedCallback::payload));
    QueuedCallback q{source, id, {}};
    std::memcpy(q.payload, &payload, sizeof(T));
    state().queue.push_back(q);
}

// Reads every pending SDL event into the input lists and the callback queue.
void pumpEvents();
// Calls the handlers of every queued callback (in queue order).
void deliverCallbacks();

// The errno the write-fault hook makes a write to realPath fail with, 0 for none.
int injectedWriteFault(const std::string& realPath);

// Our files live under these roots; rel is a cleaned relative path.
bool cleanPath(const std::string& gamePath, std::string& rel, bool& romOnly);

} // namespace platform::detail

namespace platform::detail {

// Window size in pixels (renderer output), or the configured size without a window.
void windowPixelSize(int& w, int& h);

// Marks quit as asked and queues the exit callback (unless one is already waiting).
void requestExit();

// Reaps the address openers that ended and tells of those that failed in time.
void pollOpeners();

// The window layer's full-screen switch: the desktop's own size, borderless,
// or back to the window. A request the window system does not carry out is
// made by hand (a borderless window over the display); false when that fails
// too and the window stays a window, or when there is no window.
bool setDesktopFullscreen(bool fullscreen);
bool windowIsFullscreen();

// Tear-down steps of the other modules, called by platform::shutdown.
void shutdownSound();
void unloadExtensions();
void closeControllers();

// Graphics helpers for the 2D and font layers.
// Current alpha mode (0 normal, 1 half alpha, 2 additive) for fills and quads.
void setAlphaMode(int mode);
int alphaMode();
// Queues a filled convex polygon as a triangle fan (xy: count points, x then y)
// in the colour 0xAABBGGRR; drawn at the next gfx::flush.
void queueFillFan(const int32_t* xy, int count, uint32_t abgr);

} // namespace platform::detail
