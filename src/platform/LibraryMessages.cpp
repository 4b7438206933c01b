#include "platform/LibraryMessages.h"

#include "platform/PlatformState.h"
#include "platform/s3eDebug.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>

namespace platform::detail {

namespace {

void sdlLogLine(void*, int, SDL_LogPriority, const char* message)
{
    s3eDebugOutputString(message);
}

// ALSA's error handler: the place in ALSA's sources, then the message as ALSA
// prints it itself.
extern "C" void alsaLine(const char* file, int line, const char* function, int, const char* format, ...)
{
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    s3eDebugTracePrintf("ALSA lib %s:%d:(%s) %s", file ? file : "?", line, function ? function : "?", text);
}

extern "C" void waylandLine(const char* format, va_list args)
{
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    s3eDebugOutputString(text);
}

using AlsaHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using AlsaSetHandler = int (*)(AlsaHandler);
using WaylandHandler = void (*)(const char*, va_list);
using WaylandSetHandler = void (*)(WaylandHandler);

// Opens a library SDL may open later and hands its function `symbol` the
// handler; the library stays open for the rest of the program so that the
// handler stays in place. Null when the library is not installed.
template <class Setter, class Handler>
void* installHandler(const char* library, const char* symbol, Handler handler)
{
    void* opened = SDL_LoadObject(library);
    if (!opened) {
        SDL_ClearError();
        return nullptr;
    }
    const auto set = reinterpret_cast<Setter>(SDL_LoadFunction(opened, symbol));
    if (!set) {
        SDL_UnloadObject(opened);
        SDL_ClearError();
        return nullptr;
    }
    set(handler);
    return opened;
}

} // namespace

void routeLibraryMessages()
{
    SDL_LogSetOutputFunction(sdlLogLine, nullptr);
    State& st = state();
    if (!st.alsaLibrary)
        st.alsaLibrary = installHandler<AlsaSetHandler>("libasound.so.2", "snd_lib_error_set_handler",
                                                        static_cast<AlsaHandler>(alsaLine));
    if (!st.waylandLibrary)
        st.waylandLibrary = installHandler<WaylandSetHandler>("libwayland-client.so.0", "wl_log_set_handler_client",
                                                              static_cast<WaylandHandler>(waylandLine));
}

} // namespace platform::detail
