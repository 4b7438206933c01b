// Korvane Meadows 12: three creatures become thirteen.
#include <gtest/gtest.h>

#include "support/E2EHarness.h"
#include "support/PackPlaythrough.h"

using namespace playthrough;

TEST(PlaythroughSpawner, TheSpawnerGrowsTheCrowdEnoughToPass)
{
    // Back to the spawner behind the crowd, then home.
    const Level level{"map12.xml", {{kLeft, 0, 50}, {kRight, 50, 500}}, 500};
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    const Outcome outcome = playLevel(level, harness);
    expectPassed(outcome, level);
    EXPECT_EQ(outcome.saved, 13);
}
