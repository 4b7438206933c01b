// Korvane Meadows 14: divers walk under the wall along the lake bottom and swim up.
#include <gtest/gtest.h>

#include "level/Map.h"
#include "support/E2EHarness.h"
#include "support/PackPlaythrough.h"

using namespace playthrough;

TEST(PlaythroughUnderTheRock, DiversPassUnderWaterAndSwimUp)
{
    const Level level{"map14.xml", {{kRight, 5, 900}, {kJump, 300, 900}}, 900};
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    bool allUnderWater = false;
    const Outcome outcome = play(level, harness, [&allUnderWater](Map& map, uint64_t) {
        // An empty creature list counts as not under water, so a step with no creatures left
        // cannot set the flag.
        bool all = !map.creatures.empty();
        for (auto& creature : map.creatures) all = all && creature->position.y > 3300.0;
        // The flag sticks once any one step had every creature below y 3300 at the same time;
        // later steps never clear it.
        allUnderWater = allUnderWater || all;
    });
    expectPassed(outcome, level);
    EXPECT_TRUE(allUnderWater);
    EXPECT_EQ(outcome.killed, 0);
}
