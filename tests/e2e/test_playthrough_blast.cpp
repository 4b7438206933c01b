// Korvane Meadows 9: the leader lights the bomb; it goes off at the cracked wall.
#include <gtest/gtest.h>

#include "level/BombDoor.h"
#include "level/Map.h"
#include "support/E2EHarness.h"
#include "support/PackPlaythrough.h"

using namespace playthrough;

TEST(PlaythroughBlast, TheCarriedBombOpensTheWallAndTakesOnlyItsCarrier)
{
    const Level level{"map09.xml", {{kRight, 5, 400}}, 400};
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    int bombDoors = -1;
    const Outcome outcome = play(level, harness, {}, [&bombDoors](Map& map) {
        bombDoors = 0;
        for (auto& entity : map.entities) bombDoors += dynamic_cast<BombDoor*>(entity.get()) != nullptr;
    });
    expectPassed(outcome, level);
    EXPECT_EQ(bombDoors, 0);
    EXPECT_EQ(outcome.killed, 1);
}
