// Korvane Meadows 7: jump the spikes, walk under the hanging ones, jump the fire trap.
#include <gtest/gtest.h>

#include "support/E2EHarness.h"
#include "support/PackPlaythrough.h"

using namespace playthrough;

TEST(PlaythroughHazards, TwoWellTimedJumpsPassSpikesAndFlame)
{
    // Right is held from tick 5 to tick 400, with three-tick jumps at ticks 38 and 113 for the
    // spikes and the flame; 400 is the tick limit.
    const Level level{"map07.xml", {{kRight, 5, 400}, {kJump, 38, 41}, {kJump, 113, 116}}, 400};
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    const Outcome outcome = play(level, harness);
    expectPassed(outcome, level);
}

TEST(PlaythroughHazards, WalkingOnWithoutJumpingKillsTheCrowd)
{
    // The same walk with no jumps.
    const Level level{"map07.xml", {{kRight, 5, 400}}, 400};
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    const Outcome outcome = play(level, harness);
    // Asserted first, so that score and deaths are checked only on a finished level.
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.score, 0);
    EXPECT_EQ(outcome.killed, 5);
}
