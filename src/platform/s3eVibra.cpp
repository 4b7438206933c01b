#include "platform/s3eVibra.h"

#include "platform/PlatformState.h"

#include <SDL.h>

namespace {

SDL_GameController* gController = nullptr;
bool gTried = false;

SDL_GameController* controller()
{
    if (gController || gTried)
        return gController;
    gTried = true;
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return nullptr;
    for (int i = 0; i < SDL_NumJoysticks() && !gController; ++i)
        if (SDL_IsGameController(i))
            gController = SDL_GameControllerOpen(i);
    return gController;
}

} // namespace

void s3eVibraVibrate(uint8_t level, uint32_t ms)
{
    if (level == 0 || ms == 0)
        return;
    if (SDL_GameController* c = controller())
        SDL_GameControllerRumble(c, static_cast<Uint16>(level * 257), static_cast<Uint16>(level * 257), ms);
}

void platform::detail::closeControllers()
{
    if (gController)
        SDL_GameControllerClose(gController);
    gController = nullptr;
    gTried = false;
}
