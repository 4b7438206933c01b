// The level reaches the screens over it only through its LevelOverlay: the
// level-end screen opens from inside the step that finds no creature left (once);
// the arcade give-up reaches the current level's screens.
#include <gtest/gtest.h>

#include "core/Game.h"
#include "core/IngameState.h"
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
