/*
 * Brings up graphics, 2D drawing, fonts and the two stores, then shows a splash screen that
 * advances by percentage steps while the input core, the game singleton, the player progress and
 * the sound manager are created. Once the progress is loaded it picks the intro or the menu as the
 * first state and runs the main loop. When run returns, everything is torn down and the global
 * store and input pointers are set back to null.
 */
#include "core/GameMain.h"

#include <memory>

#include "core/Game.h"
#include "core/GameState.h"
#include "core/InputCore.h"
#include "core/IntroState.h"
#include "core/MenuState.h"
#include "core/PersistenceStore.h"
#include "core/SecureStore.h"
#include "core/SoundManager.h"
#include "core/SplashScreen.h"
#include "core/TextureCache.h"
#include "platform/Draw2D.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/s3eDebug.h"
#include "platform/s3eDevice.h"
#include "progress/PlayerProgress.h"

namespace {
const int kOsIdIos = 14;

// Draws a progress step of the splash, creating the splash first if it is missing.
void splashStep(int percent)
{
    SplashScreen::instance()->draw(percent);
}
}

int gameMain(int, char**)
{
    gfx::init();
    s3eDebugOutputString("Init");
    draw2d::init();
    font::init();
    gSecureStore = new SecureStore();
    gPersistenceStore = new PersistenceStore();
    selectAssetSet();

    s3eDebugOutputString("Loadingscreen");
    // On any other OS id the splash is created here, before the font loads; on kOsIdIos it is
    // first reached by splashStep.
    if (s3eDeviceGetInt(S3E_DEVICE_OS) != kOsIdIos)
        SplashScreen::instance();
    s3eDebugOutputString("Loadingscreen End");
    s3eDeviceYield(0);

    s3eDebugOutputString("Font");
    s3eDeviceBacklightOn();
    s3eDeviceYield(0);
    auto* gameFont = new font::Font("./fonts/tovel_game.ttf", 24);
    s3eDebugOutputString("FontEnde");
    font::setCurrentFont(gameFont);

    // The InputCore constructor reads its key map through gPersistenceStore, so the store must
    // already exist.
    gInputCore = new InputCore();
    splashStep(20);

    Game* game = Game::instance();
    splashStep(30);
    game->progress = new PlayerProgress();
    splashStep(70);
    game->soundManager = new SoundManager();
    splashStep(75);
    game->soundManager->bindSettings();
    s3eDeviceBacklightOn();
    s3eDeviceYield(0);

    const bool intro = game->progress->first_start;
    splashStep(100);
    SplashScreen::destroy();
    s3eDeviceBacklightOn();
    s3eDeviceYield(0);
    if (intro)
        game->changeState(std::make_unique<IntroState>());
    else
        game->changeState(std::make_unique<MenuState>());
    game->progress->game_started += 1;
    s3eDeviceBacklightOn();
    s3eDeviceYield(0);

    game->run();

    // Shutdown, in reverse order of creation.
    SoundManager* sound = game->soundManager;
    // Both pointers are copied out before Game::destroy, so they are not read through the game
    // afterwards.
    PlayerProgress* progress = game->progress;
    Game::destroy();
    delete sound;
    delete progress;
    delete gInputCore;
    gInputCore = nullptr;
    delete gPersistenceStore;
    gPersistenceStore = nullptr;
    delete gSecureStore;
    gSecureStore = nullptr;
    clearTextureCache();
    // The current font is cleared before it is deleted, so nothing is left pointing at the freed
    // font.
    font::setCurrentFont(nullptr);
    delete gameFont;
    font::terminate();
    draw2d::terminate();
    gfx::terminate();
    return 0;
}
