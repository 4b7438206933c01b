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

    // What the level asks of the screens over it; the level-end screen also ends
    // the level for the arcade give-up.
    void showLevelEnd() override { overlay.showLevelEnd(); }
    void showPauseMenu() override { overlay.showPauseMenu(); }

    // "replay": saves everything and starts the current map again without its
    // level information.
    void restartLevel();
    // "next" and the arcade after a pass: saves everything and starts the play
    // session's next map; a finished pack outside the arcade leaves for the map
    // packs. Both replace this state, which lives to the end of the loop's turn.
    void nextLevel();

    IngameOverlay overlay;   // built before the map and destroyed after it
    Map map;
    SoundManager* soundManager;
};
