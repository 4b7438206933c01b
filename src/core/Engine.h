#pragma once
// The engine under the game: the fixed-step main loop, the current state and
// its replacement, the modal box, the screen metrics and size changes, input,
// settings, the player-file writer, the banner, the event log, the sound, the
// arcade screens, the loading screen and full screen. It knows no level, no
// progress and no screen: the game's root derives from it and acts through the
// hooks below where the loop needs the game (downloads, the full-screen choice
// kept in the player's progress, a suspend, a click counted); the arcade give-up
// goes to the current state (GameState::onArcadeGiveUp).
// While it lives it answers the widgets' questions (core/WidgetHost.h).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ArcadeScreens.h"
#include "core/DrawContext.h"
#include "core/EventLog.h"
#include "core/InputManager.h"
#include "core/Notification.h"
#include "core/storage/PlayerFileWriter.h"
#include "core/storage/Settings.h"
#include "core/WidgetHost.h"

class GameState;
struct LayoutProbe;
class SoundManager;
class UIBox;

class Engine {
public:
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The main loop, until the game quits; stores the window's full-screen
    // state at its end.
    void run();
    // Starts the new state's music, resets the frame timer and makes the new state
    // current at once. The old state stays alive until the current turn of the
    // loop ends, so a state that asks for a change from its own update (or from a
    // button it owns) returns through intact memory. Returns the new state.
    GameState* changeState(std::unique_ptr<GameState> newState);
    // The same for a concrete state, handing back the new state as what it is.
    template <class S>
    S* changeState(std::unique_ptr<S> newState)
    {
        S* current = newState.get();
        changeState(std::unique_ptr<GameState>(std::move(newState)));
        return current;
    }
    // The current state, or null before the first one.
    GameState* currentState() const { return state.get(); }
    void resetFrameTimer();
    void quit() { running_ = false; }
    void showLoadingScreen(const std::string& text);
    void showGuide();
    void enterDesktopFullscreen();
    // Stores whether the window is full screen now, so that the next start
    // opens as this one ends (the player may have switched with F11).
    void recordFullscreenState();

    // One update step and one frame of the main loop (the loop calls them).
    void updateStep();
    void drawFrame();
    // Shows box over the current state: it takes the input until it is closed.
    // A box already up is closed (deleted when the turn ends).
    void showPopup(std::unique_ptr<UIBox> box);
    // The modal box shown, or null.
    UIBox* currentPopup() const { return popup.get(); }
    // Empties the popup slot; the box is deleted when the turn ends.
    void closePopup();
    // Deletes the states replaced and the boxes closed since the turn began. The
    // loop calls it at the end of every turn; code that steps the game without the
    // loop calls it instead.
    void releaseReplaced();

    // The services the engine owns and hands out: the input, the writer every
    // player file is saved through, the options and the event log.
    InputManager& inputManager() { return inputManager_; }
    PlayerFileWriter& playerFiles() { return playerFiles_; }
    Settings& settings() { return settings_; }
    EventLog& eventLog() { return eventLog_; }

    // The window in pixels, and the interface scale (units of the 480 x 320
    // screen to pixels). References: the menu's background follows a size
    // change through them.
    const int32_t& longSide() const { return longSide_; }
    const int32_t& shortSide() const { return shortSide_; }
    double scale() const { return scale_; }
    // The length of one update step, and the clock at the last step taken.
    uint64_t stepMs() const { return kStepMs; }
    uint64_t lastStepMs() const { return lastStepMs_; }
    // False once the game has been told to quit: the loop ends at its turn.
    bool isRunning() const { return running_; }
    // Read from the game's options at start. A test plays a level both ways by
    // switching it (the arcade screens stay as start-up made them).
    bool arcadeMode() const { return arcade_; }
    void setArcadeMode(bool arcade) { arcade_ = arcade; }
    // The sound, or null when the game plays silent. Not owned: start-up makes
    // it and hands it here for as long as the game lives.
    SoundManager* soundManager() const { return soundManager_; }
    void useSoundManager(SoundManager* sound) { soundManager_ = sound; }
    // The arcade table, score counter and name entry, handed over at start-up
    // when the game runs in arcade mode.
    void installArcadeScreens(std::unique_ptr<ArcadeScreens> screens) { arcadeScreens_ = std::move(screens); }
    // The colour each frame starts from: the intro shows on its own, the rest
    // of the game on the default.
    uint32_t clearColour() const { return clearColour_; }
    void setClearColour(uint32_t colour) { clearColour_ = colour; }
    // Where drawn buttons and focus markers are reported while a test checks a
    // screen's layout; null (nothing recorded) otherwise. Not owned. A page
    // drawn under a box hands null while it draws the buttons the box covers.
    LayoutProbe* layoutProbe() const { return layoutProbe_; }
    void reportLayoutTo(LayoutProbe* probe) { layoutProbe_ = probe; }

    // Tells the player something they must act on in a banner over every
    // screen for a few seconds (an address that could not be opened).
    void showBanner(const std::string& text);
    static constexpr int32_t kBannerFrames = 150;
    // What the banner shows and for how many more frames.
    const Notification& banner() const { return banner_; }
    // Takes the banner down before its time is up.
    void hideBanner() { banner_.counter = 0; }
    // Told once in the banner when the sound device could not be opened.
    static constexpr const char* kNoSoundDeviceText = "No sound device was found: the game plays without sound.";

protected:
    // Reads the screen, the input method and the arcade flag; registers for the
    // platform's size, exit and suspend events.
    Engine();
    virtual ~Engine();
    // Deletes the modal box and the states (current and replaced). A derived game
    // calls it first as it goes, while everything the states use still lives.
    void releaseStates();

    // Once per step, right after the state's update.
    virtual void afterStateUpdate() {}
    // Right before the loop's first turn.
    virtual void beforeLoop() {}
    // The full-screen choice kept between starts, or nothing when there is no
    // place to keep it (then full screen is neither entered nor recorded).
    virtual std::optional<bool> storedFullscreen() const { return std::nullopt; }
    virtual void storeFullscreen(bool /*fullscreen*/) {}
    // The platform suspends the game (after the pause is logged).
    virtual void onSuspend() {}
    // A button was hit.
    virtual void countClick() {}

private:
    // What the widgets ask of the engine, installed for them while it lives.
    class Widgets final : public WidgetHost {
    public:
        explicit Widgets(Engine& engine) : engine_(engine) {}
        void countClick() override { engine_.countClick(); }
        void playButtonSound() override;
        InputManager* inputManager() override { return &engine_.inputManager_; }
        double uiScale() override { return engine_.scale_; }
        void closePopup() override { engine_.closePopup(); }
        void showBanner(const std::string& text) override { engine_.showBanner(text); }

    private:
        Engine& engine_;
    };

    // One update step: the loop runs thirty a second.
    static constexpr uint64_t kStepMs = 33;

    // Built in this order: the writer reports to the save banner, the options
    // save through the writer.
    InputManager inputManager_;
    // Tells the player in the banner that progress could not be saved.
    class SaveBanner final : public SaveReporter {
    public:
        explicit SaveBanner(Engine& engine) : engine_(engine) {}
        void saveFailed(const std::string& text) override { engine_.showBanner(text); }

    private:
        Engine& engine_;
    };
    SaveBanner saveBanner_{*this};
    // Every player file is saved through it, on its own thread: what could not be
    // written waits in it for the next save and the end of the game; a failure is
    // told at the step its result comes back.
    PlayerFileWriter playerFiles_{&saveBanner_};
    Settings settings_{&playerFiles_};
    int32_t longSide_ = 0;
    int32_t shortSide_ = 0;
    double scale_ = 1.0;
    EventLog eventLog_;
    SoundManager* soundManager_ = nullptr;
    uint64_t lastStepMs_ = 0;
    bool running_ = true;
    bool arcade_ = false;
    // The arcade table, score counter and name entry while the loop runs in
    // arcade mode, else null.
    std::unique_ptr<ArcadeScreens> arcadeScreens_;
    Notification banner_;

    std::unique_ptr<GameState> state;
    std::unique_ptr<UIBox> popup;
    Widgets widgets_{*this};
    // The input manager takes the method chosen in the options (one it knows).
    void followInputMethod();
    Settings::Subscription inputMethodChanges_;
    void computeScreenMetrics();
    // Rebuilds what depends on the screen size for the current state.
    void applyScreenSizeChange();
    // States replaced and boxes closed since the turn began, deleted when it ends.
    std::vector<std::unique_ptr<GameState>> replacedStates_;
    std::vector<std::unique_ptr<UIBox>> closedPopups_;

    // Set while the loop yields between turns: only there may a size change
    // replace the state at once; elsewhere (inside a state's update, a loading
    // screen or a constructor) it waits for the top of the next turn.
    bool betweenTurns_ = false;
    bool sizeChangePending_ = false;
    // The clock when the current state began, and how many of its frames are
    // still to come before the large pictures it has not drawn are let go (0:
    // done).
    uint64_t stateStartMs_ = 0;
    int stateFramesBeforeRelease_ = 0;
    std::string bannerText_;   // what banner shows
    bool noSoundDeviceTold_ = false;
    uint32_t clearColour_ = 0xfff3ffca;
    LayoutProbe* layoutProbe_ = nullptr;
    // What a frame's drawing starts from: the interface scale, the probe above.
    DrawContext frameContext() const;

    static int32_t onScreenSizeChanged(void* systemData, void* userData);
    static int32_t onExit(void* systemData, void* userData);
    static int32_t onPause(void* systemData, void* userData);
    static int32_t onUnpause(void* systemData, void* userData);
};
