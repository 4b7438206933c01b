#include "core/Game.h"

#include "core/ScreenMetrics.h"
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/DrawScale.h"
#include "core/ExtDesktopResolution.h"
#include "core/GameState.h"
#include "core/InputCore.h"
#include "core/LinkSettings.h"
#include "core/PersistenceStore.h"
#include "core/SoundManager.h"
#include "core/SplashScreen.h"
#include "core/SpriteBatcher.h"
#include "core/TextureCache.h"
#include "core/UIBox.h"
#include "core/WidgetHost.h"
#include "level/LevelOverlay.h"
#include "level/Map.h"
#include "platform/Draw2D.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/s3eDebug.h"
#include "platform/s3eDevice.h"
#include "platform/s3eExt.h"
#include "platform/s3eFile.h"
#include "platform/s3eSurface.h"
#include "platform/s3eTimer.h"
#include "progress/MapData.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"

namespace {
Game* gGame = nullptr;

// The widgets' questions answered by the running game.
class GameWidgetHost final : public WidgetHost {
public:
    explicit GameWidgetHost(Game& game) : game_(game) {}

    void countClick() override
    {
        if (game_.progress)
            ++game_.progress->buttons_clicked;
    }
    void playButtonSound() override
    {
        if (game_.soundManager)
            game_.soundManager->playSound(SoundManager::kButtonSlot);
    }
    LayoutProbe* layoutProbe() override { return game_.layoutProbe; }
    InputManager* inputManager() override { return &game_.inputManager; }
    double uiScale() override { return game_.scale; }
    void closePopup() override { game_.closePopup(); }
    void showBanner(const std::string& text) override { game_.showBanner(text); }

private:
    Game& game_;
};
} // namespace

Game* Game::instance()
{
    if (!gGame)
        gGame = new Game();
    return gGame;
}

Game* Game::existing() { return gGame; }

void Game::destroy()
{
    delete gGame;
    gGame = nullptr;
}

Game::Game()
{
    inputManager.init();
    // The player's own choice from the options file, not the device's default.
    if (settings.input_method >= InputMethodKeyboard && settings.input_method <= InputMethodGamePad)
        inputManager.setInputMethod(settings.input_method);
    creatureKinds.clear();   // the player options were read when `settings` was built
    stepMs = 33;
    lastStepMs = s3eTimerGetMs();
    // A quit asked for during start-up, before this handler was registered.
    running = !s3eDeviceCheckQuitRequest();
    computeScreenMetrics();
    s3eSurfaceRegister(S3E_SURFACE_SCREENSIZE, &Game::onScreenSizeChanged, nullptr);
    s3eDeviceRegister(S3E_DEVICE_EXIT, &Game::onExit, nullptr);
    s3eDeviceRegister(S3E_DEVICE_PAUSE, &Game::onPause, nullptr);
    s3eDeviceRegister(S3E_DEVICE_UNPAUSE, &Game::onUnpause, nullptr);
    clearColour = 0xfff3ffca;
    loadCreatureKinds();
    gPersistenceStore->loadSection("game");
    arcade = gPersistenceStore->getBoolOr("game", "arcade_enabled", false);
    gPersistenceStore->unloadSection("game");
    if (arcade) {
        gPersistenceStore->platformFolder = "arcade";
        // The cabinet's extra keys: a keyboard can turn the name entry's letters.
        if (gInputCore)
            gInputCore->loadKeymap("arcade_keymap");
    }
    widgetHost_ = std::make_unique<GameWidgetHost>(*this);
    installWidgetHost(widgetHost_.get());
}

Game::~Game()
{
    // The options are saved as the game goes: no banner by then.
    playerFiles.setReporter(nullptr);
    s3eSurfaceUnRegister(S3E_SURFACE_SCREENSIZE, &Game::onScreenSizeChanged);
    s3eDeviceUnRegister(S3E_DEVICE_EXIT, &Game::onExit);
    s3eDeviceUnRegister(S3E_DEVICE_PAUSE, &Game::onPause);
    s3eDeviceUnRegister(S3E_DEVICE_UNPAUSE, &Game::onUnpause);
    releaseReplaced();
    popup.reset();
    state.reset();
    eventLog.finish();
    creatureKinds.clear();   // `settings` saves the player options as it goes
    inputManager.shutdown();
    installWidgetHost(nullptr);
}

void Game::computeScreenMetrics()
{
    const int32_t w = s3eSurfaceGetInt(S3E_SURFACE_WIDTH);
    const int32_t h = s3eSurfaceGetInt(S3E_SURFACE_HEIGHT);
    longSide = std::max(h, w);
    shortSide = std::min(h, w);
    // The largest 480 x 320 unit screen that fits: on a 3:2 window the window
    // itself; on any other shape one side has room to spare, and pages designed
    // for 480 units stand centred on it (drawscale::stageOffsetX).
    scale = longSide > 0 && shortSide > 0 ? std::min(longSide / 480.0, shortSide / 320.0) : longSide / 480.0;
    drawscale::setInterfaceScale(scale);
    drawscale::setStageOffsetX(static_cast<int>((longSide - 480.0 * scale) / 2.0));
    inputManager.bindScreenMetrics(shortSide, longSide, scale);
}

void Game::loadCreatureKinds()
{
    s3eFileList* list = s3eFileListDirectory("xml/quorbles");
    if (!list)
        return;
    std::vector<char> name(2047);
    while (s3eFileListNext(list, name.data(), static_cast<int32_t>(name.size())) == S3E_RESULT_SUCCESS) {
        const std::string file(name.data());
        // Plain files only, at least as long as the four-letter extension cut off
        // (a bare ".xml" is the kind with the empty name).
        if (file.size() < 4 || file == "." || file == "..")
            continue;
        const std::string path = "xml/quorbles/" + file;
        if (s3eFileList* folder = s3eFileListDirectory(path.c_str())) {
            s3eFileListClose(folder);
            continue;
        }
        creatureKinds[file.substr(0, file.size() - 4)] = QuorbleType(path);
    }
    s3eFileListClose(list);
}

ScreenMetrics screenMetrics()
{
    ScreenMetrics metrics;
    if (const Game* game = Game::existing()) {
        metrics.longSide = game->longSide;
        metrics.shortSide = game->shortSide;
        metrics.scale = game->scale > 0.0 ? game->scale : 1.0;
    }
    return metrics;
}

Map* Game::currentMap() const { return state ? state->currentMap() : nullptr; }

Menu* Game::currentMenu() const { return state ? state->currentMenu() : nullptr; }

MapData* Game::currentMapData() const { return play.currentMapData(); }

void Game::resetFrameTimer() { lastStepMs = s3eTimerGetMs(); }

void Game::ProgressLinks::drawSplash(int percent)
{
    // Start-up draws the splash before the packs are read, so it exists here.
    if (SplashScreen* splash = SplashScreen::existing())
        splash->draw(percent);
}

void Game::run()
{
    draw2d::surfaceClear(clearColour);
    if (progress)
        progress->recalculateOnlineScore();
    inputManager.bindScreenMetrics(shortSide, longSide, scale);   // again on every size change
    s3eDeviceBacklightOn();
    s3eDeviceYield(0);
    // A game quit before its first turn leaves the window choice as it was.
    const bool played = running;
    if (played && progress && progress->start_in_fullscreen && s3eWindowAvailable() && !s3eWindowIsFullscreen())
        enterDesktopFullscreen();
    lastStepMs = s3eTimerGetMs();

    while (running) {
        if (sizeChangePending_) {
            sizeChangePending_ = false;
            applyScreenSizeChange();
        }
        const uint64_t elapsed = s3eTimerGetMs() - lastStepMs;
        if (elapsed > stepMs) {
            updateStep();
            if (s3eTimerGetMs() - lastStepMs < stepMs)
                drawFrame();
            betweenTurns_ = true;
            s3eDeviceYield(0);
            betweenTurns_ = false;
        } else {
            // Sleep until the step is due (more than one step after the last),
            // or until an event arrives: no turns spin on the clock in between.
            const int32_t wait = static_cast<int32_t>(stepMs + 1 - elapsed);
            betweenTurns_ = true;
            s3eDeviceYield(wait);
            betweenTurns_ = false;
        }
        releaseReplaced();
    }
    releaseReplaced();
    if (soundManager)
        soundManager->stopMusicIfMuted();
    eventLog.finish();
    arcadeScreens.reset();   // files an open name entry, then saves the table
    if (played)
        recordFullscreenState();
}

void Game::updateStep()
{
    lastStepMs += stepMs;
    if (soundManager)
        soundManager->poll();   // sounds decoded meanwhile; a music track starts here
    inputManager.update();
    // A box up at the start of the step takes this step's back key itself: the
    // quit question's back answers "no", and the same press must not ask again.
    const bool boxWasUp = popup != nullptr;
    if (state)
        state->update();
    mapDownloader.update();
    if (arcade && inputManager.arcadeGiveUpPressed()) {
        if (Map* map = currentMap()) {
            map->score = 0;   // the run scores nothing and the level ends
            if (map->levelOverlay)
                map->levelOverlay->showLevelEnd();
        }
    }
    if (arcadeScreens)
        arcadeScreens->tick(*gInputCore);
    banner.tick();
    const bool backRests = arcadeScreens && arcadeScreens->holdsBackKey();
    if (state && !popup && !boxWasUp && !backRests && inputManager.backPressed())
        state->onBack();
}

void Game::showBanner(const std::string& text)
{
    bannerText_ = text;
    banner.text = bannerText_.c_str();
    banner.counter = kBannerFrames;
}

MapPacks* Game::downloadedPacks()
{
    return progress ? &progress->downloadedPacks() : nullptr;
}

void Game::drawFrame()
{
    draw2d::setTransform(draw2d::Matrix::identity());
    // Every frame starts in opaque white: a colour left by whatever drew last
    // (the hint box's translucent grey, a loading screen's veil) would tint and
    // thin out the whole next frame, and the sky's overlapping tiles would show
    // as lines.
    draw2d::setColour(0xFFFFFFFF);
    draw2d::surfaceClear(clearColour);
    if (state)
        state->render();
    flushSprites();
    if (arcadeScreens) {
        arcadeScreens->draw();
        flushSprites();
    }
    if (banner.counter > 0) {
        banner.draw();
        flushSprites();
    }
    gfx::flush();
    gfx::swapBuffers();
}

GameState* Game::changeState(std::unique_ptr<GameState> newState)
{
    if (soundManager && newState) {
        if (const std::optional<std::string> music = newState->music())
            soundManager->playMusic(*music);
    }
    lastStepMs = s3eTimerGetMs();
    if (state)
        replacedStates_.push_back(std::move(state));
    state = std::move(newState);
    return state.get();
}

void Game::showPopup(std::unique_ptr<UIBox> box)
{
    closePopup();
    popup = std::move(box);
}

void Game::closePopup()
{
    if (popup)
        closedPopups_.push_back(std::move(popup));
}

void Game::releaseReplaced()
{
    // A destructor may itself replace the state or close a box (rarely, but
    // nothing forbids it): keep going until nothing replaced is left.
    while (!replacedStates_.empty() || !closedPopups_.empty()) {
        std::vector<std::unique_ptr<UIBox>> boxes;
        boxes.swap(closedPopups_);
        boxes.clear();
        std::vector<std::unique_ptr<GameState>> states;
        states.swap(replacedStates_);
        states.clear();
    }
}

void Game::showLoadingScreen(const std::string& text)
{
    s3eDebugOutputString("LoadingScreen");
    if (!state)
        return;
    s3eDeviceBacklightOn();
    s3eDeviceYield(0);
    DrawScaleScope interfaceLayer(DrawScaleScope::Interface);
    // The veil's colour is put back afterwards: sprites drawn with the colour in
    // force would otherwise come out as dark shadows in the next frame.
    const uint32_t savedColour = draw2d::getColour();
    draw2d::setColour(0x67000000);
    draw2d::fillRect(0, 0, static_cast<int16_t>(std::ceil(longSide / scale)),
                     static_cast<int16_t>(std::ceil(shortSide / scale)));
    gfx::flush();
    static const int offsets[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    font::setColour(0xff000000);
    for (const auto& o : offsets)
        font::drawText(text.c_str(), o[0], o[1], longSide, shortSide, font::ALIGN_CENTRE, font::ALIGN_MIDDLE);
    font::setColour(0xffffffff);
    font::drawText(text.c_str(), 0, 0, longSide, shortSide, font::ALIGN_CENTRE, font::ALIGN_MIDDLE);
    gfx::flush();
    gfx::swapBuffers();
    draw2d::setColour(savedColour);
    s3eDeviceBacklightOn();
    s3eDeviceYield(0);
}

void Game::showGuide()
{
    // Our platform has no web view: the browser shows the guide page, by
    // default the one shipped in the data folder.
    if (!s3eWebViewAvailable())
        openLink(linkSetting("guide"));
    resetFrameTimer();
}

void Game::enterDesktopFullscreen()
{
    if (!progress)
        return;
    // The desktop's own mode, borderless: no mode change, so leaving full
    // screen (F11, Alt+Enter) puts the desktop back as it was.
    if (s3eWindowAvailable() && xq_desktopresolutionAvailable() && !s3eWindowIsFullscreen())
        s3eWindowSetFullscreen(true, nullptr);
    // What took effect, not what was asked for.
    progress->start_in_fullscreen = s3eWindowIsFullscreen();
    progress->save();
}

void Game::recordFullscreenState()
{
    if (!progress || !s3eWindowAvailable())
        return;
    progress->start_in_fullscreen = s3eWindowIsFullscreen();
    progress->save();
}

int32_t Game::onScreenSizeChanged(void*, void*)
{
    Game* game = gGame;
    if (!game)
        return 0;
    game->computeScreenMetrics();
    if (!game->state)
        return 0;
    if (game->betweenTurns_)
        game->applyScreenSizeChange();
    else
        game->sizeChangePending_ = true;
    return 0;
}

void Game::applyScreenSizeChange()
{
    if (!state)
        return;
    // A window grown past a threshold takes the larger art set; the cached
    // pictures are loaded again in place, so the states draw it as they are.
    growAssetSet(static_cast<int64_t>(longSide) * shortSide);
    if (std::unique_ptr<GameState> rebuilt = state->onScreenSizeChanged())
        changeState(std::move(rebuilt));
}

int32_t Game::onExit(void*, void*)
{
    if (gGame) {
        gGame->eventLog.finish();
        gGame->running = false;
    }
    return 0;
}

int32_t Game::onPause(void*, void*)
{
    if (!gGame)
        return 0;
    gGame->eventLog.logEvent("Pause Game", false);
    if (gGame->progress) {
        MapPacks& packs = gGame->progress->mapPacks;
        if (packs.percentComplete() >= 10000)
            packs.revealNextPack();
    }
    return 0;
}

int32_t Game::onUnpause(void*, void*)
{
    if (gGame)
        gGame->lastStepMs = s3eTimerGetMs();
    return 0;
}
