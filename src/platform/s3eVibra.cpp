#include "platform/s3eVibra.h"

#include "platform/PlatformState.h"

#include <SDL.h>

namespace {

// The first attached game controller. SDL has one controller subsystem per
// process: a pad the game-pad extension has open is the same controller here
// (opening it again only counts a reference), so both drive one device.
SDL_GameController* gController = nullptr;
bool gSubsystem = false;

SDL_GameController* controller()
{
    if (gController && SDL_GameControllerGetAttached(gController))
        return gController;
    if (gController)
        SDL_GameControllerClose(gController);
    gController = nullptr;
    if (!gSubsystem) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            return nullptr;
        gSubsystem = true;
    }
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
    if (gSubsystem)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    gSubsystem = false;
}
