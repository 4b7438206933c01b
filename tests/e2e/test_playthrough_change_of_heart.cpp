// Korvane Meadows 13: a burger and a heart change two creatures' kinds; both jump
// the salad.
#include <gtest/gtest.h>

#include "support/E2EHarness.h"
#include "support/PackPlaythrough.h"

using namespace playthrough;

TEST(PlaythroughChangeOfHeart, TheChangedKindsBringMorePointsThanFourPlainCreatures)
{
    const Level level{"map13.xml", {{kRight, 5, 400}, {kJump, 82, 85}, {kJump, 103, 106}}, 400};
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    const Outcome outcome = play(level, harness);
    expectPassed(outcome, level);
    EXPECT_EQ(outcome.saved, 4);
    EXPECT_EQ(outcome.score, 20 + 15 + 10 + 10);
}

TEST(PlaythroughChangeOfHeart, WithoutJumpingTheSaladCostsTheLevel)
{
    const Level level{"map13.xml", {{kRight, 5, 400}}, 400};
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    const Outcome outcome = play(level, harness);
    ASSERT_TRUE(outcome.ended);
    EXPECT_LT(outcome.score, outcome.pointsNeeded);
}
