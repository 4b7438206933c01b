#pragma once
#include "platform/s3eTypes.h"
#include <cstddef>
#include <cstdint>

// Extension lookup by the hash of the extension's name. Our own extension
// libraries (libxq_*.so) are loaded by absolute path from the game's library folder.
// Returns 0 and fills table (bytes long: slots x pointer size) when bound: it copies
// min(bytes, registered table size) bytes. 1 when the extension is unavailable.
s3eResult s3eExtGetHash(uint32_t hash, void* table, int32_t bytes);
// The lookup key of an extension name: djb2 over the lower-cased name (start 5381;
// for each byte c: hash = hash * 33 + c, in 32-bit unsigned arithmetic).
uint32_t s3eExtHash(const char* name);

// ---- Extension library contract ----
// The known extensions "xq_printer", "xq_xinput" and "xq_desktopresolution" live in
// lib<name>.so in the folder of the game library (libquorble.so); the first
// s3eExtGetHash for one of their hashes loads it with dlopen by that absolute path
// (never a search path) and calls its exported entry
//
//     extern "C" void RegisterExt(const s3eEdkApi* api);
//
// which must call api->registerExt once with: the extension's name, its function
// table (function addresses in slot order, slots x sizeof(void*) bytes), the
// table's byte count, a flag array (one int32_t per slot, all 0), its init
// operation, its terminate operation and 0. The layer copies the table, calls init
// once right after registration (a result other than 0 leaves the extension
// unavailable) and keeps the library loaded; platform::shutdown calls terminate and
// unloads it. A library never links against the game: everything it needs from the
// layer comes through the api record.
typedef int32_t (*s3eEdkInitFn)();
typedef void (*s3eEdkTerminateFn)();
typedef s3eResult (*s3eEdkRegisterFn)(const char* name, const void* table, int32_t tableBytes,
                                      const int32_t* flags, s3eEdkInitFn init, s3eEdkTerminateFn terminate,
                                      int32_t reserved);
typedef intptr_t (*s3eEdkOSCallFn)(void* argument);
typedef intptr_t (*s3eEdkRunOnOSFn)(s3eEdkOSCallFn fn, void* argument);

struct s3eEdkApi {
    uint32_t version;                // 1
    s3eEdkRegisterFn registerExt;    // s3eEdkRegister
    s3eEdkRunOnOSFn runOnOSThread;   // s3eEdkThreadRunOnOS
};
typedef void (*s3eRegisterExtFn)(const s3eEdkApi* api);

// The layer's side of the contract (what the api record points at). Registering a
// name again replaces its table.
s3eResult s3eEdkRegister(const char* name, const void* table, int32_t tableBytes, const int32_t* flags,
                         s3eEdkInitFn init, s3eEdkTerminateFn terminate, int32_t reserved);
// Runs fn(argument) on the operating system's thread and returns its result; on
// this desktop the game thread is that thread, so it is a direct call.
intptr_t s3eEdkThreadRunOnOS(s3eEdkOSCallFn fn, void* argument);

// Built-in extensions of the platform layer.
// OS exec: always available. Opens an http:// or https:// address with xdg-open
// (argument vector, no shell), and a file of the data root named "rom://" + game
// path or by its "file://" address; anything else is refused. exitApp asks the game to
// quit (exit callback at the next yield).
bool s3eOSExecAvailable();
s3eResult s3eOSExecExecute(const char* url, bool exitApp);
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
