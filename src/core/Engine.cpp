#include "core/Engine.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/DrawScale.h"
#include "core/ExtDesktopResolution.h"
#include "core/GameState.h"
#include "core/InputCore.h"
#include "core/LinkSettings.h"
#include "core/SoundSlot.h"
#include "core/storage/PersistenceStore.h"
#include "core/ScreenMetrics.h"
#include "core/SoundManager.h"
#include "core/SpriteBatcher.h"
#include "core/TextureCache.h"
#include "core/UIBox.h"
#include "platform/Draw2D.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/s3eDebug.h"
#include "platform/s3eDevice.h"
#include "platform/s3eExt.h"
#include "platform/s3eSound.h"
#include "platform/s3eSurface.h"
#include "platform/s3eTimer.h"

namespace {
// The engine alive (there is at most one): layouts measure its screen.
const Engine* gMeasured = nullptr;
// A new state's frames after which what it did not draw is let go: a second.
constexpr int kStateFramesBeforeRelease = 30;
} // namespace

ScreenMetrics screenMetrics()
{
    ScreenMetrics metrics;
    if (const Engine* engine = gMeasured) {
        metrics.longSide = engine->longSide();
        metrics.shortSide = engine->shortSide();
        metrics.scale = engine->scale() > 0.0 ? engine->scale() : 1.0;
    }
    return metrics;
}

Engine::Engine()
{
    gMeasured = this;
    inputManager_.init();
    followInputMethod();
    inputMethodChanges_ = settings_.listen([this](Settings::Option option) {
        if (option == Settings::Option::InputMethod)
            followInputMethod();
    });
    lastStepMs_ = s3eTimerGetMs();
    // A quit asked for during start-up, before this handler was registered.
    running_ = !s3eDeviceCheckQuitRequest();
    computeScreenMetrics();
    s3eSurfaceRegister(S3E_SURFACE_SCREENSIZE, &Engine::onScreenSizeChanged, this);
    s3eDeviceRegister(S3E_DEVICE_EXIT, &Engine::onExit, this);
    s3eDeviceRegister(S3E_DEVICE_PAUSE, &Engine::onPause, this);
    s3eDeviceRegister(S3E_DEVICE_UNPAUSE, &Engine::onUnpause, this);
    clearColour_ = 0xfff3ffca;
    gPersistenceStore->loadSection("game");
    arcade_ = gPersistenceStore->getBoolOr("game", "arcade_enabled", false);
    gPersistenceStore->unloadSection("game");
    if (arcade_) {
        gPersistenceStore->platformFolder = "arcade";
        // The cabinet's extra keys: a keyboard can turn the name entry's letters.
        if (gInputCore)
            gInputCore->loadKeymap("arcade_keymap");
    }
    installWidgetHost(&widgets_);
}

Engine::~Engine()
{
    // The options are saved as the game goes: no banner by then.
    playerFiles_.setReporter(nullptr);
    s3eSurfaceUnRegister(S3E_SURFACE_SCREENSIZE, &Engine::onScreenSizeChanged);
    s3eDeviceUnRegister(S3E_DEVICE_EXIT, &Engine::onExit);
    s3eDeviceUnRegister(S3E_DEVICE_PAUSE, &Engine::onPause);
    s3eDeviceUnRegister(S3E_DEVICE_UNPAUSE, &Engine::onUnpause);
    releaseStates();
    eventLog_.finish();
    inputManager_.shutdown();
    installWidgetHost(nullptr);
    if (gMeasured == this)
        gMeasured = nullptr;
}

void Engine::followInputMethod()
{
    // The player's own choice from the options file, not the device's default.
    const int32_t method = settings_.inputMethod();
    if (method >= InputMethodKeyboard && method <= InputMethodGamePad)
        inputManager_.setInputMethod(method);
}

void Engine::Widgets::playButtonSound()
{
    if (engine_.soundManager_)
        engine_.soundManager_->playSound(kButtonSound);
}

void Engine::releaseStates()
{
    releaseReplaced();
    popup.reset();
    state.reset();
}

void Engine::computeScreenMetrics()
{
    const int32_t w = s3eSurfaceGetInt(S3E_SURFACE_WIDTH);
    const int32_t h = s3eSurfaceGetInt(S3E_SURFACE_HEIGHT);
    longSide_ = std::max(h, w);
    shortSide_ = std::min(h, w);
    // The largest 480 x 320 unit screen that fits: on a 3:2 window the window
    // itself; on any other shape one side has room to spare, and pages designed
    // for 480 units stand centred on it (drawscale::stageOffsetX).
    scale_ = longSide_ > 0 && shortSide_ > 0 ? std::min(longSide_ / 480.0, shortSide_ / 320.0) : longSide_ / 480.0;
    drawscale::setInterfaceScale(scale_);
    drawscale::setStageOffsetX(static_cast<int>((longSide_ - 480.0 * scale_) / 2.0));
    inputManager_.bindScreenMetrics(shortSide_, longSide_, scale_);
}

void Engine::resetFrameTimer() { lastStepMs_ = s3eTimerGetMs(); }

void Engine::run()
{
    draw2d::surfaceClear(clearColour_);
    beforeLoop();
    inputManager_.bindScreenMetrics(shortSide_, longSide_, scale_);   // again on every size change
    s3eDeviceBacklightOn();
    s3eDeviceYield(0);
    // A game quit before its first turn leaves the window choice as it was.
    const bool played = running_;
    if (played && storedFullscreen().value_or(false) && s3eWindowAvailable() && !s3eWindowIsFullscreen())
        enterDesktopFullscreen();
    lastStepMs_ = s3eTimerGetMs();

    while (running_) {
        if (sizeChangePending_) {
            sizeChangePending_ = false;
            applyScreenSizeChange();
        }
        const uint64_t elapsed = s3eTimerGetMs() - lastStepMs_;
        if (elapsed > kStepMs) {
            updateStep();
            if (s3eTimerGetMs() - lastStepMs_ < kStepMs)
                drawFrame();
            betweenTurns_ = true;
            s3eDeviceYield(0);
            betweenTurns_ = false;
        } else {
            // Sleep until the step is due (more than one step after the last),
            // or until an event arrives: no turns spin on the clock in between.
            const int32_t wait = static_cast<int32_t>(kStepMs + 1 - elapsed);
            betweenTurns_ = true;
            s3eDeviceYield(wait);
            betweenTurns_ = false;
        }
        releaseReplaced();
    }
    releaseReplaced();
    if (soundManager_)
        soundManager_->stopMusicIfMuted();
    eventLog_.finish();
    arcadeScreens_.reset();   // files an open name entry, then saves the table
    if (played)
        recordFullscreenState();
}

void Engine::updateStep()
{
    lastStepMs_ += kStepMs;
    if (soundManager_)
        soundManager_->poll();   // sounds decoded meanwhile; a music track starts here
    inputManager_.update();
    // A box up at the start of the step takes this step's back key itself: the
    // quit question's back answers "no", and the same press must not ask again.
    const bool boxWasUp = popup != nullptr;
    if (state)
        state->update();
    afterStateUpdate();
    if (arcade_ && state && inputManager_.arcadeGiveUpPressed())
        state->onArcadeGiveUp();
    if (arcadeScreens_)
        arcadeScreens_->tick(*gInputCore, state && state->overlayShown());
    // The sound is opened when it is first played: the player hears nothing
    // and is told why once.
    if (!noSoundDeviceTold_ && s3eSoundDeviceMissing()) {
        noSoundDeviceTold_ = true;
        showBanner(kNoSoundDeviceText);
    }
    // A save the writer's thread could not do is told as the result comes back.
    playerFiles_.tellResults();
    banner_.tick();
    const bool backRests = arcadeScreens_ && arcadeScreens_->holdsBackKey();
    if (state && !popup && !boxWasUp && !backRests && inputManager_.backPressed())
        state->onBack();
}

void Engine::showBanner(const std::string& text)
{
    bannerText_ = text;
    banner_.text = bannerText_.c_str();
    banner_.counter = kBannerFrames;
}

DrawContext Engine::frameContext() const
{
    // Screen pixels at the interface scale, the probe a test put in place.
    DrawContext ctx;
    ctx.scale = drawscale::interfaceScale();
    ctx.probe = layoutProbe_;
    return ctx;
}

void Engine::drawFrame()
{
    draw2d::setTransform(draw2d::Matrix::identity());
    // Every frame starts in opaque white: a colour left by whatever drew last
    // (the hint box's translucent grey, a loading screen's veil) would tint and
    // thin out the whole next frame, and the sky's overlapping tiles would show
    // as lines.
    draw2d::setColour(0xFFFFFFFF);
    draw2d::surfaceClear(clearColour_);
    const DrawContext ctx = frameContext();
    if (state)
        state->render(ctx);
    flushSprites();
    if (arcadeScreens_) {
        arcadeScreens_->draw(ctx);
        flushSprites();
    }
    if (banner_.counter > 0) {
        banner_.draw(ctx);
        flushSprites();
    }
    gfx::flush();
    gfx::swapBuffers();
    // Its first second shows what a new state draws: the large pictures of
    // states before it that it did not draw need not stay in memory.
    if (stateFramesBeforeRelease_ > 0 && --stateFramesBeforeRelease_ == 0)
        releaseTexturesUndrawnSince(stateStartMs_);
}

GameState* Engine::changeState(std::unique_ptr<GameState> newState)
{
    if (soundManager_ && newState) {
        if (const std::optional<std::string> music = newState->music())
            soundManager_->playMusic(*music);
    }
    lastStepMs_ = s3eTimerGetMs();
    stateStartMs_ = lastStepMs_;
    stateFramesBeforeRelease_ = kStateFramesBeforeRelease;
    if (state)
        replacedStates_.push_back(std::move(state));
    state = std::move(newState);
    return state.get();
}

void Engine::showPopup(std::unique_ptr<UIBox> box)
{
    closePopup();
    popup = std::move(box);
}

void Engine::closePopup()
{
    if (popup)
        closedPopups_.push_back(std::move(popup));
}

void Engine::releaseReplaced()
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

void Engine::showLoadingScreen(const std::string& text)
{
    s3eDebugOutputString("LoadingScreen");
    if (!state)
        return;
    s3eDeviceBacklightOn();
    s3eDeviceYield(0);
    DrawScaleScope interfaceLayer(frameContext(), DrawScaleScope::Interface);
    // The veil's colour is put back afterwards: sprites drawn with the colour in
    // force would otherwise come out as dark shadows in the next frame.
    const uint32_t savedColour = draw2d::getColour();
    draw2d::setColour(0x67000000);
    draw2d::fillRect(0, 0, static_cast<int16_t>(std::ceil(longSide_ / scale_)),
                     static_cast<int16_t>(std::ceil(shortSide_ / scale_)));
    gfx::flush();
    static const int offsets[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    font::setColour(0xff000000);
    for (const auto& o : offsets)
        font::drawText(text.c_str(), o[0], o[1], longSide_, shortSide_, font::ALIGN_CENTRE, font::ALIGN_MIDDLE);
    font::setColour(0xffffffff);
    font::drawText(text.c_str(), 0, 0, longSide_, shortSide_, font::ALIGN_CENTRE, font::ALIGN_MIDDLE);
    gfx::flush();
    gfx::swapBuffers();
    draw2d::setColour(savedColour);
    s3eDeviceBacklightOn();
    s3eDeviceYield(0);
}

void Engine::showGuide()
{
    // Our platform has no web view: the browser shows the guide page, by
    // default the one shipped in the data folder.
    if (!s3eWebViewAvailable())
        openLink(linkSetting("guide"));
    resetFrameTimer();
}

void Engine::enterDesktopFullscreen()
{
    if (!storedFullscreen())
        return;
    // The desktop's own mode, borderless: no mode change, so leaving full
    // screen (F11, Alt+Enter) puts the desktop back as it was.
    if (s3eWindowAvailable() && xq_desktopresolutionAvailable() && !s3eWindowIsFullscreen())
        s3eWindowSetFullscreen(true, nullptr);
    // What took effect, not what was asked for.
    storeFullscreen(s3eWindowIsFullscreen());
}

void Engine::recordFullscreenState()
{
    if (!storedFullscreen() || !s3eWindowAvailable())
        return;
    storeFullscreen(s3eWindowIsFullscreen());
}

int32_t Engine::onScreenSizeChanged(void*, void* userData)
{
    auto* engine = static_cast<Engine*>(userData);
    engine->computeScreenMetrics();
    if (!engine->state)
        return 0;
    if (engine->betweenTurns_)
        engine->applyScreenSizeChange();
    else
        engine->sizeChangePending_ = true;
    return 0;
}

void Engine::applyScreenSizeChange()
{
    if (!state)
        return;
    // A window grown past a threshold takes the larger art set; the cached
    // pictures are loaded again in place, so the states draw it as they are.
    growAssetSet(static_cast<int64_t>(longSide_) * shortSide_);
    if (std::unique_ptr<GameState> rebuilt = state->onScreenSizeChanged())
        changeState(std::move(rebuilt));
}

int32_t Engine::onExit(void*, void* userData)
{
    auto* engine = static_cast<Engine*>(userData);
    engine->eventLog_.finish();
    engine->running_ = false;
    return 0;
}

int32_t Engine::onPause(void*, void* userData)
{
    auto* engine = static_cast<Engine*>(userData);
    engine->eventLog_.logEvent("Pause Game", false);
    engine->onSuspend();
    return 0;
}

int32_t Engine::onUnpause(void*, void* userData)
{
    static_cast<Engine*>(userData)->lastStepMs_ = s3eTimerGetMs();
    return 0;
}
