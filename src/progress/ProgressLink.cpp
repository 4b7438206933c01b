#include "progress/ProgressLink.h"

#include "core/Game.h"
#include "core/SplashScreen.h"

namespace progresslink {

void showLoadingScreen(const std::string& text)
{
    if (Game* game = Game::existing())
        game->showLoadingScreen(text);
}

void resetFrameTimer()
{
    if (Game* game = Game::existing())
        game->resetFrameTimer();
}

bool arcadeMode()
{
    Game* game = Game::existing();
    return game && game->arcade;
}

void drawSplash(int percent)
{
    // Start-up draws the splash before the packs are read, so it exists here.
    if (SplashScreen* splash = SplashScreen::existing())
        splash->draw(percent);
}

PlayerProgress* playerProgress()
{
    Game* game = Game::existing();
    return game ? game->progress : nullptr;
}

} // namespace progresslink
