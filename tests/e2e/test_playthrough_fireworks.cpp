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
    const Level level{"map17.xml", {{kRight, 5, 400}, {kJump, 102, 105}}, 400};
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    int bombDoors = -1;
    const Outcome outcome = play(level, harness, {}, [&bombDoors](Map& map) {
        bombDoors = 0;
        for (auto& entity : map.entities) bombDoors += dynamic_cast<BombDoor*>(entity.get()) != nullptr;
    });
    expectPassed(outcome, level);
    EXPECT_EQ(bombDoors, 0);
    EXPECT_EQ(outcome.trophy, "Crystal Mushroom");
}
