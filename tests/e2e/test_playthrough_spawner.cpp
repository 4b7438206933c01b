// Korvane Meadows 12: three creatures become thirteen.
#include <gtest/gtest.h>

#include "support/E2EHarness.h"
#include "support/PackPlaythrough.h"

using namespace playthrough;

TEST(PlaythroughSpawner, TheSpawnerGrowsTheCrowdEnoughToPass)
{
    const Level level{"map12.xml", {{kRight, 5, 400}}, 400};
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    const Outcome outcome = play(level, harness);
    expectPassed(outcome, level);
    EXPECT_EQ(outcome.saved, 13);
}
