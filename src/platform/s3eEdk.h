#pragma once
// What an extension library sees of the game: the one entry it exports and the
// registration record the platform hands it. A library includes this header and
// nothing else of ours, and links nothing of the game.
//
// The platform loads lib<name>.so from the game library's own folder and calls
//
//     extern "C" void RegisterExt(const s3eEdkApi* api);
//
// which calls api->registerExt once with: the extension's name, its function table
// (function addresses in slot order; the byte count is slots x sizeof(void*)), the
// table's byte count, a flag array (one int32_t per slot, all 0), its init
// operation, its terminate operation and 0. The platform copies the table, calls
// init once right after registration (a result other than 0 leaves the extension
// unavailable) and calls terminate at shutdown, before the library is unloaded.
//
// Only plain values cross: integers, booleans, doubles and zero-terminated 8-bit
// strings that stay the caller's for the duration of the call. Neither side frees
// anything of the other's.
#include <cstdint>

typedef int32_t (*s3eEdkInitFn)();
typedef void (*s3eEdkTerminateFn)();
// Returns 0 when the extension is registered and its init succeeded.
typedef int32_t (*s3eEdkRegisterFn)(const char* name, const void* table, int32_t tableBytes,
                                    const int32_t* flags, s3eEdkInitFn init, s3eEdkTerminateFn terminate,
                                    int32_t reserved);
typedef intptr_t (*s3eEdkOSCallFn)(void* argument);
typedef intptr_t (*s3eEdkRunOnOSFn)(s3eEdkOSCallFn fn, void* argument);

struct s3eEdkApi {
    uint32_t version;                // 1
    s3eEdkRegisterFn registerExt;    // registration of the library's table
    s3eEdkRunOnOSFn runOnOSThread;   // runs fn(argument) on the operating system's thread
};

// The entry every extension library exports with C linkage under the name "RegisterExt".
typedef void (*s3eRegisterExtFn)(const s3eEdkApi* api);
