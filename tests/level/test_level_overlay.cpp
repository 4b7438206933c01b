// The level reaches the screens over it only through its LevelOverlay: the
// level-end screen opens from inside the step that finds no creature left (once);
// the head-up menu button and the arcade give-up reach the current level's screens.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "core/InputManager.h"
#include "game/Game.h"
#include "level/LevelOverlay.h"
#include "level/Map.h"
#include "platform/s3eDevice.h"
#include "progress/MapData.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "screens/IngameState.h"
#include "support/LevelGame.h"
#include "support/platform_env.h"

namespace {

struct CountingOverlay : LevelOverlay {
    void showLevelEnd() override { ++levelEnds; }
    void showPauseMenu() override { ++pauses; }
    bool overlayShown() const override { return false; }
    int levelEnds = 0;
    int pauses = 0;
};

// The arcade give-up keys (the first held, the second pressed) through one step of
// the game's own loop.
void arcadeGiveUp(LevelGame& level)
{
    level.game->setArcadeMode(true);
    level.key(SDL_SCANCODE_F9, true);
    level.step();
    level.key(SDL_SCANCODE_F12, true);
    s3eDeviceYield(0);
    level.game->updateStep();
    level.key(SDL_SCANCODE_F12, false);
    level.key(SDL_SCANCODE_F9, false);
    level.step();
}

TEST(LevelOverlayCalls, LevelEndOpensOnceFromTheStepThatFindsNoCreature)
{
    LevelGame level;
    level.loadText(levelWith("<Box x=\"0\" y=\"100\" width=\"128\" height=\"32\"/>"));
    CountingOverlay overlay;
    level.map().setLevelOverlay(&overlay);
    EXPECT_TRUE(level.map().levelEndPending);
    level.step();
    EXPECT_EQ(overlay.levelEnds, 1);
    EXPECT_FALSE(level.map().levelEndPending);
    level.steps(5);
    EXPECT_EQ(overlay.levelEnds, 1) << "opened once per level";

    level.map().settleScore(7);
    arcadeGiveUp(level);
    EXPECT_EQ(overlay.levelEnds, 2) << "the current level's screens";
    EXPECT_EQ(level.map().score(), 0) << "a given-up run scores nothing";
}

TEST(LevelOverlayCalls, MenuButtonOpensThePauseScreen)
{
    // No frame is drawn between the steps: the tap is measured at the interface
    // scale, not at the zoom the camera wrote last.
    LevelGame level(true);
    level.game->inputManager().setInputMethod(InputMethodTouch);
    level.loadText(levelWith("<Quorble x=\"10\" y=\"0\"/>"));
    CountingOverlay overlay;
    level.map().setLevelOverlay(&overlay);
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
    level.map().setLevelOverlay(nullptr);
    level.steps(3);
    arcadeGiveUp(level);
    level.map().onMenuButton();
    EXPECT_FALSE(level.map().levelEndPending);
}

// Replay and next choose the map through the play session's pack and entry and
// start it in a new in-game state; in arcade mode the first built-in pack leads on to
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
        bool wantExit;     // back to the menu, nothing started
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
        level.game->setArcadeMode(c.arcade);
        level.game->play.choosePack(pack);
        level.game->play.chooseMap(c.lastMap ? last : 0);
        IngameState* old = level.state;

        if (c.next) old->nextLevel();
        else old->restartLevel();

        MapPack* wantPack = packs[c.wantPack].get();
        const int wantEntry = c.wantEntry == -2 ? last : c.wantEntry;
        EXPECT_EQ(level.game->play.pack(), wantPack);
        EXPECT_EQ(level.game->play.mapEntry(), wantEntry);
        EXPECT_EQ(level.game->currentMenu() != nullptr, c.wantExit);
        Map* started = level.game->currentMap();
        if (c.wantExit) {
            EXPECT_EQ(started, nullptr);
        } else {
            ASSERT_NE(started, nullptr);
            EXPECT_NE(started, &old->map) << "a new in-game state";
            auto* state = static_cast<IngameState*>(started->levelOverlay());
            EXPECT_EQ(state->overlay.isShown(), !c.wantSkipInfo) << "the level information";
        }
        level.game->releaseReplaced();
    }
}

} // namespace
