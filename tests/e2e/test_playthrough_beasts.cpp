// Korvane Meadows 8: jump the two patrolling beasts.
#include <gtest/gtest.h>

#include "support/E2EHarness.h"
#include "support/PackPlaythrough.h"

using namespace playthrough;

TEST(PlaythroughBeasts, JumpingOverThePatrolsSavesTheCrowd)
{
    const Level level{"map08.xml", {{kRight, 5, 400}, {kJump, 49, 52}, {kJump, 88, 91}}, 400};
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    const Outcome outcome = play(level, harness);
    expectPassed(outcome, level);
}
