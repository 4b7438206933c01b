// Korvane Meadows 17: a switch fires the bomb at the cracked wall; the beast is
// jumped; the portal leads up to the goal.
#include <gtest/gtest.h>

#include "level/BombDoor.h"
#include "level/Map.h"
#include "support/E2EHarness.h"
#include "support/PackPlaythrough.h"

using namespace playthrough;

TEST(PlaythroughFireworks, SwitchBombBeastAndPortal)
{
    // Back over the lever (the bomb goes off far away), then jump the beast.
    const Level level{"map17.xml", {{kLeft, 0, 50}, {kRight, 50, 600}, {kJump, 150, 153}}, 600};
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    int bombDoors = -1;
    const Outcome outcome = playLevel(level, harness, [&bombDoors](Map& map) {
        bombDoors = 0;
        for (auto& entity : map.entities) bombDoors += dynamic_cast<BombDoor*>(entity.get()) != nullptr;
    });
    expectPassed(outcome, level);
    EXPECT_EQ(bombDoors, 0);
    EXPECT_EQ(outcome.trophy, "Crystal Mushroom");
}
