#pragma once
#include "platform/s3eTypes.h"
#include <cstddef>

// Extension lookup by the hash of the extension's name. Our own extension
// libraries (libxq_*.so) are loaded by absolute path from the game's library folder.
// Returns 0 and fills table (bytes long: slots x pointer size) when bound.
s3eResult s3eExtGetHash(uint32_t hash, void* table, int32_t bytes);
uint32_t s3eExtHash(const char* name);

// Built-in extensions of the platform layer (always present here except the web view).
bool s3eOSExecAvailable();
s3eResult s3eOSExecExecute(const char* url, bool exitApp);   // xdg-open, http and https only
bool s3eOSReadStringAvailable();
const char* s3eOSReadStringUTF8(const char* prompt, int32_t flags);   // null: cancelled
bool s3eWebViewAvailable();

bool s3eWindowAvailable();
bool s3eWindowIsFullscreen();
struct s3eWindowDisplayMode { int32_t width, height, bitDepth, refreshRate, reserved; };
// With modes null returns the count; else fills up to count records and returns how many.
int32_t s3eWindowGetDisplayModes(s3eWindowDisplayMode* modes, int32_t count);
s3eResult s3eWindowSetFullscreen(bool fullscreen, const s3eWindowDisplayMode* mode);
