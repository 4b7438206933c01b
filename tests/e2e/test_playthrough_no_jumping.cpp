// Korvane Meadows 15: a hint box first, then a wall to jump once out of the
// no-jump zone.
#include <gtest/gtest.h>

#include "level/Map.h"
#include "level/TutorialBox.h"
#include "support/E2EHarness.h"
#include "support/PackPlaythrough.h"

using namespace playthrough;

TEST(PlaythroughNoJumping, TheHintIsShownAndTheCrowdJumpsTheWallOutsideTheZone)
{
    // Four confirm presses page through the hint's four lines and close it; the
    // level stands still until then.
    const Level level{"map15.xml",
                      {{kConfirm, 2, 3}, {kConfirm, 6, 7}, {kConfirm, 10, 11}, {kConfirm, 14, 15}, {kRight, 20, 400},
                       {kJump, 135, 138}},
                      400};
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    bool hadHint = false;
    uint64_t closedAt = 0;
    const Outcome outcome = play(level, harness, [&](Map& map, uint64_t t) {
        hadHint = hadHint || (map.tutorialBox && map.tutorialBox->lines.size() == 4);
        if (!closedAt && map.tutorialBox && !map.tutorialBox->isActive()) closedAt = t;
    });
    expectPassed(outcome, level);
    EXPECT_TRUE(hadHint);
    EXPECT_GE(closedAt, kLevelStartMs + 14 * kStepMs) << "closed by the fourth press";
}

TEST(PlaythroughNoJumping, WhileTheHintIsUpTheLevelStandsStill)
{
    const Level level{"map15.xml", {{kRight, 5, 100}}, 100};
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    uint64_t levelTime = 1;
    double firstX = 0.0;
    const Outcome outcome = play(level, harness, [&](Map& map, uint64_t) {
        levelTime = map.timeMs;
        if (!map.creatures.empty()) firstX = map.creatures[0]->position.x;
    });
    EXPECT_FALSE(outcome.ended);
    EXPECT_EQ(levelTime, 0u);
    EXPECT_EQ(firstX, 60.0);
}
