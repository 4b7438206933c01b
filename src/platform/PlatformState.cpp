#include "platform/PlatformState.h"

#include "platform/KeyCodes.h"
#include "platform/s3eDevice.h"
#include "platform/s3ePointer.h"
#include "platform/s3eSurface.h"

#include <SDL.h>

#include <algorithm>

namespace platform::detail {

State& state()
{
    static State s;
    return s;
}

uint64_t nowMs()
{
    const State& st = state();
    return st.virtualClock ? st.virtualNow : SDL_GetTicks64() + st.realOffset;
}

void windowPixelSize(int& w, int& h)
{
    const State& st = state();
    w = st.options.windowWidth;
    h = st.options.windowHeight;
    if (st.renderer)
        SDL_GetRendererOutputSize(st.renderer, &w, &h);
    else if (st.window)
        SDL_GetWindowSizeInPixels(st.window, &w, &h);
}

s3eResult addHandler(Source source, int32_t id, s3eCallback fn, void* userData)
{
    if (!fn)
        return S3E_RESULT_ERROR;
    auto& handlers = state().handlers;
    for (Handler& h : handlers) {
        if (h.source == source && h.id == id && h.fn == fn) {
            h.userData = userData;
            return S3E_RESULT_SUCCESS;
        }
    }
    handlers.push_back({source, id, fn, userData});
    return S3E_RESULT_SUCCESS;
}

s3eResult removeHandler(Source source, int32_t id, s3eCallback fn)
{
    auto& handlers = state().handlers;
    const auto it = std::find_if(handlers.begin(), handlers.end(), [&](const Handler& h) {
        return h.source == source && h.id == id && h.fn == fn;
    });
    if (it == handlers.end())
        return S3E_RESULT_ERROR;
    handlers.erase(it);
    return S3E_RESULT_SUCCESS;
}

void requestExit()
{
    // Every request is delivered: one that came before anyone listened (the
    // game registers its exit handler only once it exists) must not swallow the
    // ones after it. The flag stays for whoever starts listening later.
    State& st = state();
    st.quitRequested = true;
    const bool queued = std::any_of(st.queue.begin(), st.queue.end(), [](const QueuedCallback& q) {
        return q.source == Source::Device && q.id == S3E_DEVICE_EXIT;
    });
    if (!queued)
        queueCallback(Source::Device, S3E_DEVICE_EXIT, int32_t{0});
}

namespace {

void setPaused(bool paused)
{
    State& st = state();
    if (paused == st.paused)
        return;
    st.paused = paused;
    queueCallback(Source::Device, paused ? S3E_DEVICE_PAUSE : S3E_DEVICE_UNPAUSE, int32_t{0});
}

// Touch slot of an SDL finger: the slot it already has, or a free one when it
// goes down. -1 when none is free.
int fingerSlot(SDL_FingerID id, bool allocate)
{
    State& st = state();
    for (int i = 0; i < 10; ++i)
        if (st.fingerUsed[i] && st.fingerIds[i] == id)
            return i;
    if (!allocate)
        return -1;
    for (int i = 0; i < 10; ++i) {
        if (!st.fingerUsed[i]) {
            st.fingerUsed[i] = true;
            st.fingerIds[i] = id;
            return i;
        }
    }
    return -1;
}

void handleFinger(const SDL_TouchFingerEvent& f, Uint32 type)
{
    int w = 0, h = 0;
    windowPixelSize(w, h);
    const int32_t x = static_cast<int32_t>(f.x * w);
    const int32_t y = static_cast<int32_t>(f.y * h);
    const int slot = fingerSlot(f.fingerId, type == SDL_FINGERDOWN);
    if (slot < 0)
        return;
    if (type == SDL_FINGERMOTION) {
        queueCallback(Source::Pointer, S3E_POINTER_TOUCH_MOTION_EVENT,
                      s3ePointerTouchMotionEvent{static_cast<uint32_t>(slot), x, y});
        return;
    }
    const bool down = type == SDL_FINGERDOWN;
    queueCallback(Source::Pointer, S3E_POINTER_TOUCH_EVENT,
                  s3ePointerTouchEvent{static_cast<uint32_t>(slot), down ? 1 : 0, x, y});
    if (!down)
        state().fingerUsed[slot] = false;
}

// Queues the size callback with the window's size as it really is.
void reportSize(int32_t width, int32_t height)
{
    State& st = state();
    st.reportedWidth = width;
    st.reportedHeight = height;
    struct { int32_t width, height; } size{width, height};
    queueCallback(Source::Surface, S3E_SURFACE_SCREENSIZE, size);
}

// F11 and Alt+Enter switch between full screen and a window on every screen,
// as desktop games do; the game never sees these presses (nor their releases).
bool takeWindowShortcut(const SDL_KeyboardEvent& key)
{
    State& st = state();
    const int scancode = key.keysym.scancode;
    const auto held = std::find(st.swallowedKeys.begin(), st.swallowedKeys.end(), scancode);
    if (key.type == SDL_KEYUP) {
        if (held == st.swallowedKeys.end())
            return false;
        st.swallowedKeys.erase(held);
        return true;
    }
    if (held != st.swallowedKeys.end())
        return true;   // a repeat of the shortcut's key
    const bool enter = scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER;
    if (scancode != SDL_SCANCODE_F11 && !(enter && (key.keysym.mod & KMOD_ALT)))
        return false;
    st.swallowedKeys.push_back(scancode);
    if (!key.repeat)
        setDesktopFullscreen(!windowIsFullscreen());
    return true;
}

void handleWindowEvent(const SDL_WindowEvent& w)
{
    switch (w.event) {
    case SDL_WINDOWEVENT_CLOSE:
        requestExit();
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        setPaused(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        setPaused(false);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        // The event's own numbers may be what was asked for rather than what
        // the window got: the size is read back from the window.
        int pw = 0, ph = 0;
        windowPixelSize(pw, ph);
        reportSize(pw, ph);
        break;
    }
    default:
        break;
    }
}

} // namespace

void pumpEvents()
{
    State& st = state();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (st.textEntry && st.textEntry(e))
            continue;
        switch (e.type) {
        case SDL_QUIT:
            requestExit();
            break;
        case SDL_WINDOWEVENT:
            handleWindowEvent(e.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (takeWindowShortcut(e.key))
                break;
            if (e.key.repeat)
                break;
            const int32_t code = keyCodeFromSdl(e.key.keysym.scancode);
            if (code != s3eKeyNone)
                st.keyEvents.push_back({code, e.type == SDL_KEYDOWN});
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT)
                break;
            const bool down = e.type == SDL_MOUSEBUTTONDOWN;
            st.pointerEvents.push_back({true, down, e.button.x, e.button.y});
            queueCallback(Source::Pointer, S3E_POINTER_BUTTON_EVENT,
                          s3ePointerEvent{0, down ? 1 : 0, e.button.x, e.button.y});
            break;
        }
        case SDL_MOUSEMOTION:
            st.pointerEvents.push_back({false, false, e.motion.x, e.motion.y});
            queueCallback(Source::Pointer, S3E_POINTER_MOTION_EVENT,
                          s3ePointerMotionEvent{e.motion.x, e.motion.y});
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            handleFinger(e.tfinger, e.type);
            break;
        default:
            break;
        }
    }
    // A window whose size changed without telling (a full-screen switch the
    // window system carried out only in part) is laid out again all the same.
    if (st.window) {
        int w = 0, h = 0;
        windowPixelSize(w, h);
        if (st.reportedWidth == 0 && st.reportedHeight == 0) {
            st.reportedWidth = w;
            st.reportedHeight = h;
        } else if (w != st.reportedWidth || h != st.reportedHeight) {
            reportSize(w, h);
        }
    }
}

void deliverCallbacks()
{
    State& st = state();
    // Handlers may register, unregister or yield again: work on a copy of the queue
    // and look each handler up again right before calling it.
    const std::vector<QueuedCallback> pending = std::move(st.queue);
    st.queue.clear();
    for (const QueuedCallback& q : pending) {
        std::vector<Handler> targets;
        for (const Handler& h : st.handlers)
            if (h.source == q.source && h.id == q.id)
                targets.push_back(h);
        for (const Handler& h : targets) {
            const bool stillThere = std::any_of(st.handlers.begin(), st.handlers.end(), [&](const Handler& c) {
                return c.source == h.source && c.id == h.id && c.fn == h.fn;
            });
            if (stillThere)
                h.fn(const_cast<unsigned char*>(q.payload), h.userData);
        }
    }
}

bool cleanPath(const std::string& gamePath, std::string& rel, bool& romOnly)
{
    static const std::string rom = "rom://";
    std::string path = gamePath;
    romOnly = path.compare(0, rom.size(), rom) == 0;
    if (romOnly)
        path.erase(0, rom.size());

    rel.clear();
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos)
            end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..")
            return false;
        if (!part.empty() && part != ".") {
            if (!rel.empty())
                rel += '/';
            rel += part;
        }
        start = end + 1;
    }
    return true;
}

} // namespace platform::detail
