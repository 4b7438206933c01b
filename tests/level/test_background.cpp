// The level's backdrop, with the decoration and blocks in front of it, keeps its
// picture while none of its pieces moves, and leaves out what its landscape
// layers cover: every frame must look exactly like the frame with all of it
// drawn afresh and in full, while the camera rests, moves, rests again and after
// the window changed its size, with the pixels filled at once and held back (as
// the end-to-end runs do).
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/ScreenMetrics.h"
#include "game/Game.h"
#include "level/Box.h"
#include "level/Map.h"
#include "platform/Graphics.h"
#include "screens/IngameState.h"
#include "support/LevelGame.h"
#include "support/Pixels.h"

namespace {

struct Drawn {
    testsupport::Pixels picture;
    uint64_t submissions = 0;   // quad lists the frame handed to the renderer
    bool leftOut = false;       // rows behind the landscape were left out
};

// plain: every piece drawn afresh and in full.
Drawn drawFrame(LevelGame& level, bool plain)
{
    Background& background = level.map().background;
    background.keepsPicture = !plain;
    background.leavesCoveredOut = !plain;
    Drawn drawn;
    const uint64_t before = gfx::submissionCount();
    level.game->drawFrame();
    drawn.submissions = gfx::submissionCount() - before;
    EXPECT_TRUE(testsupport::grabFrame(drawn.picture));
    drawn.leftOut = background.leftOutFrom() < drawn.picture.h;
    background.keepsPicture = true;
    background.leavesCoveredOut = true;
    return drawn;
}

struct Phase {
    const char* what;
    int settling;       // steps first played without a frame
    int steps;          // then steps each drawn and compared
    int heldKey;        // a scancode held through the phase, 0 for none
    int width, height;  // the window's size
    bool cameraMoves;
};

// The camera eases from the whole level to the crowd in the first hundred
// steps, follows the crowd walking and eases back once it stands.
const Phase kPhases[] = {
    {"the camera zooming in on the crowd", 0, 30, 0, 480, 320, true},
    {"resting", 90, 20, 0, 480, 320, false},
    {"walking right", 0, 30, SDL_SCANCODE_RIGHT, 480, 320, true},
    {"resting again", 120, 20, 0, 480, 320, false},
    {"the camera fitting a larger window", 0, 20, 0, 720, 480, true},
    {"resting in the larger window", 120, 20, 0, 720, 480, false},
};

class LevelBackdrop : public ::testing::TestWithParam<bool> {};

TEST_P(LevelBackdrop, TheKeptPictureLooksLikeTheBackdropDrawnAfresh)
{
    LevelGame level(true, 480, 320);
    gfx::setLazyRaster(GetParam());
    level.load("xml/maps/korvane1/map01.xml");
    Map& map = level.map();
    ASSERT_FALSE(map.creatures.empty());

    for (const Phase& phase : kPhases) {
        SCOPED_TRACE(phase.what);
        int w = 0, h = 0;
        SDL_GetWindowSize(gfx::window(), &w, &h);
        if (w != phase.width || h != phase.height) {
            SDL_SetWindowSize(gfx::window(), phase.width, phase.height);
            level.step();   // the size reaches the game
            level.state->onScreenSizeChanged();
            ASSERT_EQ(screenMetrics().longSide, phase.width);
        }
        level.steps(phase.settling);
        if (phase.heldKey)
            level.key(phase.heldKey, true);
        int reused = 0, moved = 0, leftOut = 0;
        for (int i = 0; i < phase.steps; ++i) {
            const Vector2 before = map.camera.viewCentre();
            level.step();
            const Vector2 after = map.camera.viewCentre();
            moved += std::abs(after.x - before.x) > 0.5 || std::abs(after.y - before.y) > 0.5;
            const Drawn kept = drawFrame(level, false);
            const Drawn fresh = drawFrame(level, true);
            ASSERT_GT(fresh.submissions, 0u) << "the level is drawn";
            reused += kept.submissions < fresh.submissions;
            leftOut += kept.leftOut && !fresh.leftOut;
            ASSERT_EQ(kept.picture.rgba.size(), fresh.picture.rgba.size());
            int differing = 0;
            for (size_t p = 0; p < kept.picture.rgba.size(); ++p)
                differing += kept.picture.rgba[p] != fresh.picture.rgba[p];
            ASSERT_EQ(differing, 0) << "step " << i;
        }
        if (phase.heldKey)
            level.key(phase.heldKey, false);
        if (phase.cameraMoves) {
            EXPECT_GT(moved, phase.steps / 2) << "the camera follows the crowd";
            EXPECT_GT(leftOut, phase.steps / 2) << "what the landscape covers is left out while the camera moves";
        } else {
            EXPECT_EQ(moved, 0) << "the camera rests";
            EXPECT_GT(reused, phase.steps / 2) << "the picture is kept while the camera rests";
        }
    }
    gfx::setLazyRaster(false);
}

// Every change of what the level holds or where its decor stands makes the kept
// picture stale: the frame after it is drawn afresh and looks like the frame
// drawn in full, and the picture is kept again from then on.
TEST_P(LevelBackdrop, EachChangeOfTheMapDrawsTheKeptPictureAgain)
{
    struct Change {
        const char* what;
        std::function<void(Map&)> apply;
    };
    const Change changes[] = {
        {"an entity added", [](Map& map) { map.addEntity(std::make_unique<Box>(-4000, -4000, 32, 32)); }},
        {"an entity deleted",
         [](Map& map) {
             map.entities.back()->remove = true;
             map.stepEntities();
         }},
        {"the water replaced", [](Map& map) { map.replaceWater(nullptr); }},
        {"a block moved",
         [](Map& map) {
             Entity& block = *map.entities.front();
             ASSERT_TRUE(block.isDecor());
             block.setPosition(block.position.x + 0.25, block.position.y);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        LevelGame level(true, 480, 320);
        gfx::setLazyRaster(GetParam());
        level.load("xml/maps/korvane1/map01.xml");
        Map& map = level.map();
        ASSERT_FALSE(map.entities.empty());
        level.steps(150);   // the camera rests on the crowd
        // A few frames after the scene stands still its picture is kept.
        const auto keptWithin = [&level](int frames) {
            for (int i = 0; i < frames; ++i) {
                level.step();
                const Drawn kept = drawFrame(level, false);
                if (kept.submissions < drawFrame(level, true).submissions)
                    return true;
            }
            return false;
        };
        ASSERT_TRUE(keptWithin(10)) << "the picture is kept while nothing changes";

        change.apply(map);
        const Drawn kept = drawFrame(level, false);
        const Drawn fresh = drawFrame(level, true);
        EXPECT_GE(kept.submissions, fresh.submissions) << "the kept picture is drawn again";
        ASSERT_EQ(kept.picture.rgba.size(), fresh.picture.rgba.size());
        EXPECT_EQ(kept.picture.rgba, fresh.picture.rgba);
        EXPECT_TRUE(keptWithin(10)) << "and kept again";
        gfx::setLazyRaster(false);
    }
}

INSTANTIATE_TEST_SUITE_P(Raster, LevelBackdrop, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "HeldBack" : "AtOnce");
                         });

} // namespace
