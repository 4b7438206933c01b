// Korvane Meadows 4: jump onto the rock, pick up the trophy, walk home.
#include <gtest/gtest.h>

#include "support/E2EHarness.h"
#include "support/PackPlaythrough.h"

using namespace playthrough;

TEST(PlaythroughTreasure, TheCrowdJumpsOntoTheRockForTheLeverAndTheTrophy)
{
    // Back to the rock, jump onto it over the lever, then home through the door.
    const Level level{"map04.xml", {{kLeft, 0, 60}, {kJump, 35, 37}, {kRight, 60, 500}}, 500};
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    const Outcome outcome = playLevel(level, harness);
    expectPassed(outcome, level);
    EXPECT_EQ(outcome.trophy, "Golden Acorn");
}

TEST(PlaythroughTreasure, WithoutAJumpTheLeverStaysAndTheDoorShut)
{
    const Level level{"map04.xml", {{kLeft, 0, 60}, {kRight, 60, 300}}, 300};
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    const Outcome outcome = playLevel(level, harness);
    EXPECT_FALSE(outcome.ended);
}
