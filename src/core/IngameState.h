#pragma once
// A running level and the screens over it (level info, pause, level end).
#include <string>

#include "core/GameState.h"
#include "level/LevelOverlay.h"
#include "level/Map.h"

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
    std::unique_ptr<GameState> onScreenSizeChanged() override;
    void onBack() override;
    bool overlayShown() const override;

    // What the level asks of the screens over it.
    void showLevelEnd() override;
    void showPauseMenu() override;
    void startLevel(const MapData& data, bool skipInfo) override;
    void exitToMapPacks() override;

    Map map;
    SoundManager* soundManager;
};
