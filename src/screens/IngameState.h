#pragma once
// A running level and the screens over it (level info, pause, level end).
#include <string>

#include "core/GameState.h"
#include "level/LevelOverlay.h"
#include "level/Map.h"
#include "screens/IngameOverlay.h"
#include "screens/IngameServices.h"
#include "screens/ScreenContext.h"

class MapData;
class SoundManager;

class IngameState : public GameState, public LevelOverlay, public LevelActions {
public:
    explicit IngameState(const ScreenContext& context);
    ~IngameState() override;
    // Starts map in a new in-game state that replaces the current one (which
    // lives to the end of the loop's turn). With skipInfo the level-info screen
    // is not shown.
    static void start(const ScreenContext& context, MapData map, bool skipInfo);
    void loadLevel(const std::string& path);
    void update() override;
    void render(const DrawContext& ctx) override;

    std::optional<std::string> music() const override;
    // The head-up controls and a shown screen are laid out again in place.
    std::unique_ptr<GameState> onScreenSizeChanged() override;
    // Opens the pause screen; with a screen shown, leaves for the map selection
    // of the current pack.
    void onBack() override;
    bool overlayShown() const override { return overlay.isShown(); }
    // The arcade give-up: the run scores nothing and the level ends.
    void onArcadeGiveUp() override;

    // What the level asks of the screens over it; the level-end screen also ends
    // the level for the arcade give-up.
    void showLevelEnd() override { overlay.showLevelEnd(); }
    void showPauseMenu() override { overlay.showPauseMenu(); }

    // "replay": saves everything and starts the current map again without its
    // level information.
    void restartLevel() override;
    // "next" and the arcade after a pass: saves everything and starts the play
    // session's next map; a finished pack outside the arcade leaves for the map
    // packs. Both replace this state, which lives to the end of the loop's turn.
    void nextLevel() override;
    // "exit": saves the pack's progress and leaves for the map packs.
    void exitToMapPacks() override;
    // A failed arcade run that was not continued: back to the menu.
    void leaveForMenu() override;

    const ScreenContext context;
    IngameOverlay overlay;   // built before the map and destroyed after it
    IngameServices services;   // the map's; outlives it (its end counts the time played)
    Map map;
    SoundManager* soundManager;
};
