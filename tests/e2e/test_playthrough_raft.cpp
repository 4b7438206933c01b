// Korvane Meadows 5: the raft carries the crowd over the chasm; then over the
// green belt and a jump across the red one.
#include <gtest/gtest.h>

#include "level/Map.h"
#include "level/MovingBox.h"
#include "support/E2EHarness.h"
#include "support/PackPlaythrough.h"

using namespace playthrough;

TEST(PlaythroughRaft, TheRaftCarriesTheCrowdAcrossAndTheBeltsSpeedItOn)
{
    const Level level{"map05.xml", {{kRight, 250, 700}, {kJump, 380, 383}}, 700};
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    double raftX = 0.0;
    const Outcome outcome = play(level, harness, [&raftX](Map& map, uint64_t) {
        for (auto& entity : map.entities) {
            if (auto* raft = dynamic_cast<MovingBox*>(entity.get())) raftX = raft->position.x;
        }
    });
    expectPassed(outcome, level);
    EXPECT_EQ(outcome.killed, 0);
    EXPECT_NEAR(raftX, 801.0, 1.5);   // landed on the far side, and stays there
}
