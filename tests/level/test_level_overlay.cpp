// The level reaches the screens over it only through its LevelOverlay: the
// level-end screen opens from inside the step that finds no creature left (once);
// the head-up menu button and the arcade give-up reach the current level's screens.
#include <gtest/gtest.h>

#include <SDL.h>

#include "core/Game.h"
#include "core/IngameState.h"
#include "core/InputManager.h"
#include "level/LevelOverlay.h"
#include "level/Map.h"
#include "support/LevelGame.h"

namespace {

struct CountingOverlay : LevelOverlay {
    void showLevelEnd() override { ++levelEnds; }
    void showPauseMenu() override { ++pauses; }
    bool overlayShown() const override { return false; }
    void startLevel(const MapData&, bool) override {}
    void exitToMapPacks() override {}
    int levelEnds = 0;
    int pauses = 0;
};

TEST(LevelOverlayCalls, LevelEndOpensOnceFromTheStepThatFindsNoCreature)
{
    LevelGame level;
    level.loadText(levelWith("<Box x=\"0\" y=\"100\" width=\"128\" height=\"32\"/>"));
    CountingOverlay overlay;
    level.map().levelOverlay = &overlay;
    EXPECT_TRUE(level.map().levelEndPending);
    level.step();
    EXPECT_EQ(overlay.levelEnds, 1);
    EXPECT_FALSE(level.map().levelEndPending);
    level.steps(5);
    EXPECT_EQ(overlay.levelEnds, 1) << "opened once per level";

    Map::finishLevel();   // the arcade give-up
    EXPECT_EQ(overlay.levelEnds, 2) << "the current level's screens";
}

TEST(LevelOverlayCalls, MenuButtonOpensThePauseScreen)
{
    // No frame is drawn between the steps: the tap is measured at the interface
    // scale, not at the zoom the camera wrote last.
    LevelGame level(true);
    level.game->inputManager.setInputMethod(InputMethodTouch);
    level.loadText(levelWith("<Quorble x=\"10\" y=\"0\"/>"));
    CountingOverlay overlay;
    level.map().levelOverlay = &overlay;
    ASSERT_EQ(level.map().hudButtons.size(), 1u);
    for (bool down : {true, false}) {
        SDL_Event event{};
        event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = 230;
        event.button.y = 300;
        SDL_PushEvent(&event);
        level.step();
    }
    EXPECT_EQ(overlay.pauses, 1);
    EXPECT_EQ(overlay.levelEnds, 0);
}

TEST(LevelOverlayCalls, ALevelWithoutScreensRunsOnItsOwn)
{
    LevelGame level;
    level.loadText(levelWith(""));
    level.map().levelOverlay = nullptr;
    level.steps(3);
    Map::finishLevel();
    Map::onMenuButton();
    EXPECT_FALSE(level.map().levelEndPending);
}

} // namespace
