// The level reaches the screens over it only through its LevelOverlay: the
// level-end screen opens from inside the step that finds no creature left (once);
// the head-up menu button and the arcade give-up reach the current level's screens.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "core/Game.h"
#include "core/IngameState.h"
#include "core/InputManager.h"
#include "level/LevelOverlay.h"
#include "level/Map.h"
#include "progress/MapData.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "support/LevelGame.h"
#include "support/platform_env.h"

namespace {

struct CountingOverlay : LevelOverlay {
    void showLevelEnd() override { ++levelEnds; }
    void showPauseMenu() override { ++pauses; }
    bool overlayShown() const override { return false; }
    void startLevel(const MapData& data, bool skipInfo) override
    {
        started = data.levelPath();
        startedSkippingInfo = skipInfo;
    }
    void exitToMapPacks() override { ++exits; }
    int levelEnds = 0;
    int pauses = 0;
    std::string started;   // level path of the map last started, empty when none
    bool startedSkippingInfo = false;
    int exits = 0;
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
        testsupport::pushMouse(230, 300, down);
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

// Replay and next choose the map through the game's current pack and entry and
// start it through the screens; in arcade mode the first built-in pack leads on to
// the second and any other pack starts again.
TEST(LevelOverlayCalls, ReplayAndNextPickTheMapAndTheCurrentPack)
{
    struct Case {
        const char* what;
        bool next;         // else replay
        bool arcade;
        size_t pack;       // index in the built-in pack list
        bool lastMap;      // else the first map
        size_t wantPack;   // current pack afterwards
        int wantEntry;     // -2: the pack's last map
        bool wantExit;     // back to the pack page, nothing started
        bool wantSkipInfo;
    };
    const Case cases[] = {
        {"replay", false, false, 0, false, 0, 0, false, true},
        {"next inside a pack", true, false, 0, false, 0, 1, false, false},
        {"next after the last map", true, false, 0, true, 0, -2, true, false},
        {"arcade: first pack leads on", true, true, 0, true, 1, 0, false, false},
        {"arcade: other packs start again", true, true, 1, true, 1, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelGame level;
        auto& packs = level.progress->mapPacks.packs;
        ASSERT_GE(packs.size(), 2u);
        MapPack* pack = packs[c.pack].get();
        const int last = static_cast<int>(pack->loadMaps(false).size()) - 1;
        ASSERT_GT(last, 0);
        level.game->arcade = c.arcade;
        level.game->currentPack = pack;
        level.game->currentMapEntry = c.lastMap ? last : 0;
        CountingOverlay overlay;
        level.map().levelOverlay = &overlay;

        if (c.next) Map::nextLevel();
        else Map::restartLevel();

        MapPack* wantPack = packs[c.wantPack].get();
        const int wantEntry = c.wantEntry == -2 ? last : c.wantEntry;
        EXPECT_EQ(level.game->currentPack, wantPack);
        EXPECT_EQ(level.game->currentMapEntry, wantEntry);
        EXPECT_EQ(overlay.exits, c.wantExit ? 1 : 0);
        if (c.wantExit) {
            EXPECT_EQ(overlay.started, "");
        } else {
            EXPECT_EQ(overlay.started, wantPack->loadMaps(false).at(static_cast<size_t>(wantEntry))->levelPath());
            EXPECT_EQ(overlay.startedSkippingInfo, c.wantSkipInfo);
        }
    }
}

} // namespace
