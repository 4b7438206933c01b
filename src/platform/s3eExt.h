#pragma once
// Extensions and the operating system's own services: extension lookup and
// registration, opening links, the one-line text prompt, the window's full screen.
#include "platform/s3eEdk.h"
#include "platform/s3eTypes.h"
#include <cstddef>
#include <cstdint>
#include <functional>

// Extension lookup by the hash of the extension's name. Our own extension
// libraries (libxq_*.so) are loaded by absolute path from the game's library folder.
// Returns 0 and fills table (bytes long: slots x pointer size) when bound: it copies
// min(bytes, registered table size) bytes. 1 when the extension is unavailable.
s3eResult s3eExtGetHash(uint32_t hash, void* table, int32_t bytes);
// The lookup key of an extension name: djb2 over the lower-cased name (start 5381;
// for each byte c: hash = hash * 33 + c, in 32-bit unsigned arithmetic).
uint32_t s3eExtHash(const char* name);

// The contract an extension library sees (its entry and the registration record)
// is in s3eEdk.h. The known extensions "xq_printer", "xq_xinput" and
// "xq_desktopresolution" live in lib<name>.so in the folder of the game library
// (libquorble.so); the first s3eExtGetHash for one of their hashes loads it with
// dlopen by that absolute path (never a search path) and calls its RegisterExt.
// platform::shutdown calls every terminate operation and unloads the libraries.

// Counts the unloads of the extension libraries: a table copied under an earlier
// count points into a library that is gone and must be looked up again.
uint32_t s3eExtGeneration();

// The layer's side of the contract (what the api record points at). Registering a
// name again replaces its table.
s3eResult s3eEdkRegister(const char* name, const void* table, int32_t tableBytes, const int32_t* flags,
                         s3eEdkInitFn init, s3eEdkTerminateFn terminate, int32_t reserved);
// Runs fn(argument) on the operating system's thread and returns its result; on
// this desktop the game thread is that thread, so it is a direct call.
intptr_t s3eEdkThreadRunOnOS(s3eEdkOSCallFn fn, void* argument);

// Built-in extensions of the platform layer.
// OS exec: always available. Opens an http:// or https:// address without user
// information ("user@host") with xdg-open (argument vector, no shell), and a file
// of the data root named "rom://" + game path or by its "file://" address;
// anything else is refused. An error too when xdg-open cannot be started. The
// call never waits for the opener: it runs in a session of its own with its
// output thrown away (kept on standard error with the debug output), later
// yields reap it, and one that ends with a failure within kOpenerWatchMs of the
// platform clock calls the failure handler from a yield. One still running then
// is taken as opened (a browser it started itself keeps it running) and is left
// to run, also after the game ends. exitApp asks the game to quit (exit callback
// at the next yield).
bool s3eOSExecAvailable();
s3eResult s3eOSExecExecute(const char* url, bool exitApp);
inline constexpr uint64_t kOpenerWatchMs = 30000;
// The handler told of an opener that failed (null: nobody); kept until the
// platform shuts down.
void s3eOSExecSetFailureHandler(std::function<void()> handler);
// Openers started and not reaped yet.
int32_t s3eOSExecRunningOpeners();
// Text prompt: a modal one-line entry drawn in the game window (available while
// the window is open). Returns the UTF-8 text entered, valid until the next call,
// or null when the player cancelled with Escape or closed the window.
bool s3eOSReadStringAvailable();
const char* s3eOSReadStringUTF8(const char* prompt, int32_t flags);
// Web view: not available.
bool s3eWebViewAvailable();

// Window: available when a real window is open (not under SDL_VIDEODRIVER=dummy);
// the mode list and switches work on whatever window exists.
bool s3eWindowAvailable();
bool s3eWindowIsFullscreen();
struct s3eWindowDisplayMode { int32_t width, height, bitDepth, refreshRate, reserved; };
// With modes null returns the count; else fills up to count records and returns how many.
int32_t s3eWindowGetDisplayModes(s3eWindowDisplayMode* modes, int32_t count);
s3eResult s3eWindowSetFullscreen(bool fullscreen, const s3eWindowDisplayMode* mode);
