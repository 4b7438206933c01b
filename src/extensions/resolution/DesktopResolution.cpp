// libxq_desktopresolution.so: the primary display's desktop size, asked of SDL
// again at every call so a mode change between calls is seen. Keeps no state.
#include "platform/s3eEdk.h"

#include <SDL.h>

namespace {

SDL_DisplayMode desktopMode()
{
    SDL_DisplayMode mode{};
    if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetDesktopDisplayMode(0, &mode) != 0)
        return SDL_DisplayMode{};
    return mode;
}

int xq_desktopresolutionGetWidth() { return desktopMode().w; }
int xq_desktopresolutionGetHeight() { return desktopMode().h; }

int32_t xq_desktopresolutionInit() { return 0; }
void xq_desktopresolutionTerminate() {}

} // namespace

extern "C" __attribute__((visibility("default"))) void RegisterExt(const s3eEdkApi* api)
{
    if (!api || !api->registerExt)
        return;
    void* table[] = {reinterpret_cast<void*>(&xq_desktopresolutionGetWidth),
                     reinterpret_cast<void*>(&xq_desktopresolutionGetHeight)};
    const int32_t flags[] = {0, 0};
    api->registerExt("xq_desktopresolution", table, sizeof table, flags, xq_desktopresolutionInit,
                     xq_desktopresolutionTerminate, 0);
}
