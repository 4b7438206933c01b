// Korvane Meadows 10: the switch opens the door and raises the lake; the fat
// creatures walk over the water.
#include <gtest/gtest.h>

#include "level/Door.h"
#include "level/Map.h"
#include "level/Water.h"
#include "support/E2EHarness.h"
#include "support/PackPlaythrough.h"

using namespace playthrough;

TEST(PlaythroughHighWater, TheLeverWalkedBackAndJumpedOpensTheDoorAndTheFatCrowdWalksOverTheRisenLake)
{
    // Back over the lever, then over it again with a jump: walked over to the right
    // it would shut the door.
    const Level level{"map10.xml", {{kRight, 0, 40}, {kLeft, 40, 50}, {kRight, 50, 900}, {kJump, 50, 53}}, 900};
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    double line = 0.0;
    bool doorOpen = false;
    const Outcome outcome = playLevel(level, harness, [&](Map& map) {
        if (map.water) line = static_cast<Water&>(*map.water).line();
        for (auto& entity : map.entities) {
            if (auto* door = dynamic_cast<Door*>(entity.get())) doorOpen = door->open;
        }
    });
    expectPassed(outcome, level);
    EXPECT_EQ(line, 3268.0);
    EXPECT_TRUE(doorOpen);
    EXPECT_EQ(outcome.killed, 0);
}
