// Korvane Meadows 11: the red key opens the red door.
#include <gtest/gtest.h>

#include "level/KeyLock.h"
#include "level/Map.h"
#include "support/E2EHarness.h"
#include "support/PackPlaythrough.h"

using namespace playthrough;

TEST(PlaythroughRedKey, TheKeyCarrierOpensTheLocksForEveryone)
{
    // Back to the key behind the crowd, then through the locks.
    const Level level{"map11.xml", {{kLeft, 0, 40}, {kRight, 40, 500}}, 500};
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    int locks = -1;
    const Outcome outcome = playLevel(level, harness, [&locks](Map& map) {
        locks = 0;
        for (auto& entity : map.entities) locks += dynamic_cast<Lock*>(entity.get()) != nullptr;
    });
    expectPassed(outcome, level);
    EXPECT_EQ(locks, 0);
    EXPECT_EQ(outcome.saved, 5);
}
