#include "game/GameMain.h"

#include <memory>

#include "core/GameState.h"
#include "core/InputCore.h"
#include "core/storage/PersistenceStore.h"
#include "core/storage/PlayerFileWriter.h"
#include "core/storage/SecureStore.h"
#include "core/SoundManager.h"
#include "core/SplashScreen.h"
#include "core/TextureCache.h"
#include "game/Game.h"
#include "level/QuorbleType.h"
#include "platform/Draw2D.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/s3eDebug.h"
#include "platform/s3eDevice.h"
#include "platform/s3eFile.h"
#include "progress/PlayerProgress.h"
#include "screens/ScreenSet.h"

namespace {
const int kOsIdIos = 14;

// Draws a progress step of the splash, creating the splash first if it is missing.
void splashStep(int percent)
{
    SplashScreen::instance()->draw(percent);
}

// A process-wide service owned here and published through its global pointer
// for as long as it lives.
template <class T>
class Published {
public:
    explicit Published(T*& global) : global_(global) {}
    ~Published() { reset(); }
    Published(const Published&) = delete;
    Published& operator=(const Published&) = delete;

    T* create(std::unique_ptr<T> object)
    {
        owned_ = std::move(object);
        global_ = owned_.get();
        return global_;
    }
    void reset()
    {
        owned_.reset();
        global_ = nullptr;
    }

private:
    T*& global_;
    std::unique_ptr<T> owned_;
};

// The game object: deleted first at shutdown, while everything it uses lives.
struct GameLifetime {
    ~GameLifetime() { Game::destroy(); }
};

// The splash: gone when start-up ends, also when a quit ends it early.
struct SplashLifetime {
    ~SplashLifetime() { SplashScreen::destroy(); }
};

// Runs the game between the start-up and the shutdown of the layers. The core
// services are declared in the order they are created; leaving this function
// deletes them in reverse: the game, the sound manager, the player progress,
// the input core, the settings store, the secure store (which writes itself back).
void runGame(std::unique_ptr<font::Font>& gameFont, ScreenSet& screens)
{
    Published<SecureStore> secureStore(gSecureStore);
    Published<PersistenceStore> persistenceStore(gPersistenceStore);
    secureStore.create(std::make_unique<SecureStore>());
    persistenceStore.create(std::make_unique<PersistenceStore>());
    // The statistics are read once, here: the art set suits the window shown
    // first, the desktop when the player's last game ended in full screen (the
    // game goes back to it as it starts), and the progress takes the rest.
    PlayerProgress::StoredStatistics statistics = PlayerProgress::StoredStatistics::read();
    selectAssetSet(statistics.startInFullscreen());

    s3eDebugOutputString("Loadingscreen");
    SplashLifetime splashLifetime;
    if (s3eDeviceGetInt(S3E_DEVICE_OS) != kOsIdIos)
        SplashScreen::instance();
    s3eDebugOutputString("Loadingscreen End");
    s3eDeviceYield(0);

    s3eDebugOutputString("Font");
    s3eDeviceBacklightOn();
    s3eDeviceYield(0);
    gameFont = std::make_unique<font::Font>("./fonts/tovel_game.ttf", 24);
    s3eDebugOutputString("FontEnde");
    font::setCurrentFont(gameFont.get());

    Published<InputCore> inputCore(gInputCore);
    inputCore.create(std::make_unique<InputCore>());
    splashStep(20);

    // A quit asked for during the splash ends here: there is no game to save yet.
    if (s3eDeviceCheckQuitRequest())
        return;

    // Made after the game, but the game goes first at shutdown.
    std::unique_ptr<PlayerProgress> progress;
    std::unique_ptr<SoundManager> soundManager;
    GameLifetime gameLifetime;
    Game* game = Game::instance();
    splashStep(30);
    progress = std::make_unique<PlayerProgress>(std::move(statistics), &game->playerFiles(), game->progressServices);
    game->progress = progress.get();
    screens.prepareFirstState(game->screenContext(), game->progress->statistics().first_start);
    splashStep(70);
    soundManager = std::make_unique<SoundManager>();
    game->useSoundManager(soundManager.get());
    splashStep(75);
    game->soundManager()->bindSettings(
        game->settings(), [game](SoundManager& sound) { playJumpSounds(game->creatureKinds, sound); },
        [game](SoundManager::DecodePhase phase) {
            if (phase == SoundManager::DecodePhase::Starting)
                game->showLoadingScreen("Loading...");
            else
                game->resetFrameTimer();
        });
    s3eDeviceBacklightOn();
    s3eDeviceYield(0);

    const bool intro = game->progress->statistics().first_start;
    splashStep(100);
    SplashScreen::destroy();
    s3eDeviceBacklightOn();
    s3eDeviceYield(0);
    // The arcade screens first: the states are handed them.
    if (game->arcadeMode())
        game->installArcadeScreens(screens.makeArcadeScreens(game->playerFiles()));
    game->changeState(screens.makeFirstState(game->screenContext(), intro));
    // Without a home folder the game is played all the same, and the player
    // knows from the start that nothing of it is kept.
    if (!s3eFileHasUserFolder())
        game->showBanner(kNoUserFolderText);
    game->progress->countGameStarted();
    s3eDeviceBacklightOn();
    s3eDeviceYield(0);

    game->run();
}
} // namespace

int gameMain(int, char**, ScreenSet& screens)
{
    if (!gfx::init())
        return 1;   // no window: said on standard error
    s3eDebugOutputString("Init");
    draw2d::init();
    font::init();
    std::unique_ptr<font::Font> gameFont;
    runGame(gameFont, screens);
    clearTextureCache();
    font::setCurrentFont(nullptr);
    gameFont.reset();
    font::terminate();
    draw2d::terminate();
    gfx::terminate();
    return 0;
}
