// Korvane Meadows 4: jump onto the rock, pick up the trophy, walk home.
#include <gtest/gtest.h>

#include "support/E2EHarness.h"
#include "support/PackPlaythrough.h"

using namespace playthrough;

TEST(PlaythroughTreasure, TheCrowdTakesTheTrophyOnTheRockHome)
{
    const Level level{"map04.xml", {{kRight, 5, 400}, {kJump, 60, 63}}, 400};
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    const Outcome outcome = play(level, harness);
    expectPassed(outcome, level);
    EXPECT_EQ(outcome.trophy, "Golden Acorn");
}

TEST(PlaythroughTreasure, WithoutAJumpTheCrowdStaysAtTheRock)
{
    const Level level{"map04.xml", {{kRight, 5, 400}}, 300};
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    const Outcome outcome = play(level, harness);
    EXPECT_FALSE(outcome.ended);
}
