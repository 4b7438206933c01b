// Korvane Meadows 4: onto the rock (the trophy lies on top), back and up onto the
// shelf where the goal stands.
#include <gtest/gtest.h>

#include "support/E2EHarness.h"
#include "support/PackPlaythrough.h"
#include "support/ShippedScripts.h"

using namespace playthrough;

TEST(PlaythroughTreasure, TheCrowdTakesTheTrophyOnTheRockHome)
{
    const Level& level = shippedScript(0, "map04.xml");
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    const Outcome outcome = play(level, harness);
    expectPassed(outcome, level);
    EXPECT_EQ(outcome.trophy, "Golden Acorn");
    EXPECT_EQ(outcome.saved, 5);
}

TEST(PlaythroughTreasure, WithoutAJumpTheCrowdStaysAtTheRock)
{
    const Level level{"map04.xml", {{kRight, 5, 400}}, 300};
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    const Outcome outcome = play(level, harness);
    EXPECT_FALSE(outcome.ended);
}
