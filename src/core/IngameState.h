#pragma once
// A running level and the screens over it (level info, pause, level end).
#include <string>

#include "core/GameState.h"
#include "level/LevelOverlay.h"
#include "level/Map.h"
#include "screens/IngameOverlay.h"

class SoundManager;

class IngameState : public GameState, public LevelOverlay {
public:
    IngameState();
    ~IngameState() override;
    void loadLevel(const std::string& path);
    void update() override;
    void render() override;

    std::optional<std::string> music() const override;
    Map* currentMap() override { return &map; }
    // The head-up controls and a shown screen are laid out again in place.
    std::unique_ptr<GameState> onScreenSizeChanged() override;
    // Opens the pause screen; with a screen shown, leaves for the map selection
    // of the current pack.
    void onBack() override;
    bool overlayShown() const override { return overlay.isShown(); }

    // What the level asks of the screens over it.
    void showLevelEnd() override { overlay.showLevelEnd(); }
    void showPauseMenu() override { overlay.showPauseMenu(); }
    void startLevel(const MapData& data, bool skipInfo) override;
    void exitToMapPacks() override;

    IngameOverlay overlay;   // built before the map and destroyed after it
    Map map;
    SoundManager* soundManager;
};
