#pragma once
// The game's root: the engine with everything only the whole game knows, the
// player's progress, the play session, the map downloader, the creature kinds
// and the services it hands the progress classes and the screens. It alone knows
// every part; start-up (gameMain) makes it, the one game of the process.
#include <map>
#include <memory>
#include <string>

#include "core/Engine.h"
#include "level/QuorbleType.h"
#include "progress/MapDownloader.h"
#include "progress/PlaySession.h"
#include "progress/ProgressServices.h"
#include "screens/ScreenContext.h"

class Map;
class MapData;
class MapPacks;
class Menu;
class PlayerProgress;

class Game final : public Engine {
public:
    static Game* instance();
    // Deletes the game (shutdown) and clears the instance.
    static void destroy();
    // The game if it exists, else null (does not create it).
    static Game* existing();

    // The pack's own entry of the current map, or null.
    MapData* currentMapData() const;
    // The map of the current state when it runs a level, else null.
    Map* currentMap() const;
    // The menu of the current state when it is the menu, else null.
    Menu* currentMenu() const;
    // What the screens are handed of this game (no arcade session: the screens'
    // own set adds the one it made).
    ScreenContext screenContext();

    std::map<std::string, QuorbleType> creatureKinds;
    PlayerProgress* progress = nullptr;
    // What the progress classes ask of the game: the loading screen, the frame
    // timer, the arcade flag, the start-up splash and the player progress.
    class ProgressLinks final : public ProgressServices {
    public:
        explicit ProgressLinks(Game& game) : game_(game) {}
        void showLoadingScreen(const std::string& text) override { game_.showLoadingScreen(text); }
        void resetFrameTimer() override { game_.resetFrameTimer(); }
        bool arcadeMode() const override { return game_.arcadeMode(); }
        void drawSplash(int percent) override;
        PlayerProgress* playerProgress() const override { return game_.progress; }

    private:
        Game& game_;
    };
    ProgressLinks progressServices{*this};
    // The pack and map being played and the bookkeeping of finished runs.
    PlaySession play{eventLog(), progressServices};
    // Map-pack downloads, stepped after the state's update; their failures show in the banner.
    MapDownloader mapDownloader{[this] { return downloadedPacks(); },
                                [this](const std::string& text) { showBanner(text); }};

private:
    Game();
    ~Game() override;
    void loadCreatureKinds();
    // The player's downloaded packs (read on first use), or null without progress.
    MapPacks* downloadedPacks();

    void afterStateUpdate() override;
    void beforeLoop() override;
    // The choice lives in the player's progress.
    std::optional<bool> storedFullscreen() const override;
    void storeFullscreen(bool fullscreen) override;
    // A suspended game with every pack finished shows the next hidden pack.
    void onSuspend() override;
    // Counted in the player's statistics.
    void countClick() override;
};
