// Korvane Meadows 8: a beast patrols under the low roof where the crowd starts.
// Waiting until it has walked out under the shelf saves everyone; going at once
// feeds the crowd to it.
#include <gtest/gtest.h>

#include "support/E2EHarness.h"
#include "support/PackPlaythrough.h"
#include "support/ShippedScripts.h"

using namespace playthrough;

TEST(PlaythroughBeasts, WaitingForTheBeastToLeaveTheRoofSavesTheCrowd)
{
    const Level& level = shippedScript(0, "map08.xml");
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    const Outcome outcome = play(level, harness);
    expectPassed(outcome, level);
    EXPECT_EQ(outcome.saved, 5);
    EXPECT_EQ(outcome.killed, 0);
}

TEST(PlaythroughBeasts, GoingAtOnceTheBeastUnderTheRoofBitesEveryone)
{
    const Level level{"map08.xml", {{kConfirm, 2, 3}, {kConfirm, 6, 7}, {kRight, 8, 300}, {kJump, 8, 300}}, 300};
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    const Outcome outcome = play(level, harness);
    ASSERT_TRUE(outcome.ended);
    EXPECT_EQ(outcome.killed, 5);
    EXPECT_EQ(outcome.score, 0);
}
