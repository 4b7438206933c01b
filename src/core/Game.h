#pragma once
// The application object: screen metrics, the current state, the services the
// whole game reaches, and the fixed-step main loop.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ArcadeScreens.h"
#include "core/EventLog.h"
#include "core/InputManager.h"
#include "core/Notification.h"
#include "core/PlayerFileWriter.h"
#include "core/Settings.h"
#include "level/QuorbleType.h"
#include "progress/MapDownloader.h"
#include "progress/PlaySession.h"
#include "progress/ProgressServices.h"

class GameState;
struct LayoutProbe;
class Map;
class Menu;
class MapData;
class MapPack;
class MapPacks;
class PlayerProgress;
class SoundManager;
class UIBox;
class WidgetHost;

class Game {
public:
    static Game* instance();
    // Deletes the game (shutdown) and clears the instance.
    static void destroy();
    // The game if it exists, else null (does not create it).
    static Game* existing();

    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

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
    // The map of the current state when it runs a level, else null.
    Map* currentMap() const;
    // The menu of the current state when it is the menu, else null.
    Menu* currentMenu() const;
    // The pack's own entry of the current map, or null.
    MapData* currentMapData() const;
    void resetFrameTimer();
    void quit() { running = false; }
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

    InputManager inputManager;
    std::map<std::string, QuorbleType> creatureKinds;
    // Tells the player in the banner that progress could not be saved.
    class SaveBanner final : public SaveReporter {
    public:
        explicit SaveBanner(Game& game) : game_(game) {}
        void saveFailed(const std::string& text) override { game_.showBanner(text); }

    private:
        Game& game_;
    };
    SaveBanner saveBanner{*this};
    // Every player file is saved through it: what could not be written waits in
    // it for the next save and the end of the game.
    PlayerFileWriter playerFiles{&saveBanner};
    Settings settings{&playerFiles};
    uint32_t clearColour = 0xfff3ffca;
    int32_t longSide = 0;
    int32_t shortSide = 0;
    double scale = 1.0;
    PlayerProgress* progress = nullptr;
    EventLog eventLog;
    // What the progress classes ask of the game: the loading screen, the frame
    // timer, the arcade flag, the start-up splash and the player progress.
    class ProgressLinks final : public ProgressServices {
    public:
        explicit ProgressLinks(Game& game) : game_(game) {}
        void showLoadingScreen(const std::string& text) override { game_.showLoadingScreen(text); }
        void resetFrameTimer() override { game_.resetFrameTimer(); }
        bool arcadeMode() const override { return game_.arcade; }
        void drawSplash(int percent) override;
        PlayerProgress* playerProgress() const override { return game_.progress; }

    private:
        Game& game_;
    };
    ProgressLinks progressServices{*this};
    // The pack and map being played and the bookkeeping of finished runs.
    PlaySession play{eventLog, progressServices};
    SoundManager* soundManager = nullptr;
    uint64_t stepMs = 33;
    uint64_t lastStepMs = 0;
    bool running = true;
    bool arcade = false;
    // The arcade table, score counter and name entry while the loop runs in
    // arcade mode, else null.
    std::unique_ptr<ArcadeScreens> arcadeScreens;
    // Where drawn buttons and focus markers are reported while a test checks a
    // screen's layout; null (nothing recorded) otherwise. Not owned.
    LayoutProbe* layoutProbe = nullptr;
    // Map-pack downloads, stepped after the state's update; their failures show in the banner.
    MapDownloader mapDownloader{[this] { return downloadedPacks(); },
                                [this](const std::string& text) { showBanner(text); }};

    // Tells the player something they must act on in a banner over every
    // screen for a few seconds (an address that could not be opened).
    void showBanner(const std::string& text);
    static constexpr int32_t kBannerFrames = 150;
    Notification banner;

private:
    Game();
    ~Game();
    std::unique_ptr<GameState> state;
    std::unique_ptr<UIBox> popup;
    // What the widgets ask of the game, installed for them while the game lives.
    std::unique_ptr<WidgetHost> widgetHost_;
    void computeScreenMetrics();
    // Rebuilds what depends on the screen size for the current state.
    void applyScreenSizeChange();
    void loadCreatureKinds();
    // States replaced and boxes closed since the turn began, deleted when it ends.
    std::vector<std::unique_ptr<GameState>> replacedStates_;
    std::vector<std::unique_ptr<UIBox>> closedPopups_;
    // The player's downloaded packs (read on first use), or null without progress.
    MapPacks* downloadedPacks();

    // Set while the loop yields between turns: only there may a size change
    // replace the state at once; elsewhere (inside a state's update, a loading
    // screen or a constructor) it waits for the top of the next turn.
    bool betweenTurns_ = false;
    bool sizeChangePending_ = false;
    std::string bannerText_;   // what banner shows

    static int32_t onScreenSizeChanged(void* systemData, void* userData);
    static int32_t onExit(void* systemData, void* userData);
    static int32_t onPause(void* systemData, void* userData);
    static int32_t onUnpause(void* systemData, void* userData);
};
