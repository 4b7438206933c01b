// Korvane Meadows 16: the switch turns the belt; then spikes, the blue key and
// the blue door.
#include <gtest/gtest.h>

#include "level/Conveyor.h"
#include "level/Map.h"
#include "support/E2EHarness.h"
#include "support/PackPlaythrough.h"

using namespace playthrough;

TEST(PlaythroughTurnTheBelt, TheSwitchedBeltSpeedsTheCrowdToTheBlueDoor)
{
    // Past the lever to the left, back over it, then the spikes and the key.
    const Level level{"map16.xml", {{kLeft, 0, 40}, {kRight, 40, 700}, {kJump, 120, 123}, {kJump, 150, 153}}, 700};
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    double beltSpeed = 0.0;
    const Outcome outcome = playLevel(level, harness, [&beltSpeed](Map& map) {
        for (auto& entity : map.entities) {
            if (auto* belt = dynamic_cast<Accelerator*>(entity.get())) beltSpeed = belt->speed;
        }
    });
    expectPassed(outcome, level);
    EXPECT_GT(beltSpeed, 0.0);
}
