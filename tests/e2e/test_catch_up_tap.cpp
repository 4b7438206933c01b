// A tap on a head-up control is measured at the interface scale even in an update
// that runs without a frame, when the loop catches up after a stall, the level
// drawn last at its camera's zoom.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "core/GameState.h"
#include "core/InputManager.h"
#include "game/Game.h"
#include "level/LevelOverlay.h"
#include "level/Map.h"
#include "platform/Platform.h"
#include "support/E2EHarness.h"
#include "support/platform_env.h"

namespace {

struct PauseCounter : LevelOverlay {
    void showLevelEnd() override {}
    void showPauseMenu() override { ++pauses; }
    bool overlayShown() const override { return false; }
    int pauses = 0;
};

void pushMouse(bool down, int x, int y)
{
    testsupport::pushMouse(x, y, down);
}

TEST(CatchUpTap, TheMenuButtonIsHitInAnUpdateWithoutAFrame)
{
    // The menu button of the screen-region method sits at (226, 288) on the 480-unit
    // screen, 32 units square: at 960 x 640 (interface scale 2) that is (452, 576) to
    // (516, 640) in pixels. The level's camera zoom is far from 2.
    E2EHarness run;
    PauseCounter counter;
    run.at(250, [] { Game::instance()->inputManager().setInputMethod(InputMethodTouch); });
    run.startPackLevel(300, 0, 0);

    int frames = 0;
    run.everyFrame([&] { ++frames; });
    int framesAtStall = -1;
    int framesAtTap = -1;
    double zoomAtTap = 0.0;
    int yieldsSinceStall = -1;
    run.at(1000, [&] {
        Game::instance()->currentMap()->setLevelOverlay(&counter);
        platform::advanceVirtualClock(200);   // about six steps behind
        framesAtStall = frames;
        yieldsSinceStall = 0;
    });
    run.everyYield([&](uint64_t) {
        if (yieldsSinceStall < 0)
            return;
        ++yieldsSinceStall;
        // One turn is one update while catching up: the press reaches one update,
        // the release (which makes the tap) the next.
        if (yieldsSinceStall == 1)
            pushMouse(true, 470, 600);
        if (yieldsSinceStall == 2)
            pushMouse(false, 470, 600);
        if (yieldsSinceStall == 3) {
            framesAtTap = frames;
            zoomAtTap = Game::instance()->currentMap()->camera.getZoom();
        }
    });
    run.quitAt(1400);
    EXPECT_EQ(0, run.run());

    ASSERT_GE(framesAtStall, 1);
    EXPECT_EQ(framesAtTap, framesAtStall) << "the tap was handled while catching up, with no frame drawn";
    EXPECT_GT(std::abs(zoomAtTap - 2.0), 0.1) << "the world zoom differs from the interface scale";
    EXPECT_EQ(counter.pauses, 1) << "the tap hit the menu button under the finger";
}

} // namespace
