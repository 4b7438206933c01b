// Korvane Meadows 13: the burger behind the crowd makes a fat one, the heart ahead
// a quorbella; both must jump the salad, the slow fat one later than the others.
#include <gtest/gtest.h>

#include "support/E2EHarness.h"
#include "support/PackPlaythrough.h"
#include "support/ShippedScripts.h"

using namespace playthrough;

TEST(PlaythroughChangeOfHeart, TheChangedKindsBringMorePointsThanFourPlainCreatures)
{
    const Level& level = shippedScript(0, "map13.xml");
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    const Outcome outcome = play(level, harness);
    expectPassed(outcome, level);
    EXPECT_EQ(outcome.saved, 4);
    EXPECT_EQ(outcome.score, 20 + 15 + 10 + 10);
}

TEST(PlaythroughChangeOfHeart, WithoutJumpingTheSaladCostsTheLevel)
{
    // The burger fetched, but nobody jumps: the salad slims or kills whoever of the
    // two changed ones reaches it first.
    const Level level{"map13.xml", {{kConfirm, 2, 3}, {kConfirm, 6, 7}, {kLeft, 8, 48}, {kRight, 48, 600}}, 600};
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    const Outcome outcome = play(level, harness);
    ASSERT_TRUE(outcome.ended);
    EXPECT_LT(outcome.score, outcome.pointsNeeded);
}
