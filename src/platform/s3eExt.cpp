#include "platform/s3eExt.h"

#include "platform/PlatformState.h"

// Placeholder until the extension loader lands: nothing is available.
s3eResult s3eExtGetHash(uint32_t, void*, int32_t) { return S3E_RESULT_ERROR; }
uint32_t s3eExtHash(const char* name)
{
    uint32_t h = 5381;
    for (; name && *name; ++name) {
        unsigned char c = static_cast<unsigned char>(*name);
        if (c >= 'A' && c <= 'Z')
            c = static_cast<unsigned char>(c - 'A' + 'a');
        h = h * 33 + c;
    }
    return h;
}
bool s3eOSExecAvailable() { return false; }
s3eResult s3eOSExecExecute(const char*, bool) { return S3E_RESULT_ERROR; }
bool s3eOSReadStringAvailable() { return false; }
const char* s3eOSReadStringUTF8(const char*, int32_t) { return nullptr; }
bool s3eWebViewAvailable() { return false; }
bool s3eWindowAvailable() { return false; }
bool s3eWindowIsFullscreen() { return false; }
int32_t s3eWindowGetDisplayModes(s3eWindowDisplayMode*, int32_t) { return 0; }
s3eResult s3eWindowSetFullscreen(bool, const s3eWindowDisplayMode*) { return S3E_RESULT_ERROR; }
void platform::detail::unloadExtensions() {}
