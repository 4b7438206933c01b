// Korvane Meadows 9: the bomb lies between the crowd and the cracked wall, with a
// long fuse. Stopped once the bomb is lit and sent on in time, the carrier reaches
// the wall as the fuse burns down and the others are still on their way; walked
// straight there, everyone is waiting by the wall when it goes off.
#include <gtest/gtest.h>

#include "level/BombDoor.h"
#include "level/Map.h"
#include "support/E2EHarness.h"
#include "support/PackPlaythrough.h"
#include "support/ShippedScripts.h"

using namespace playthrough;

namespace {

struct BlastRun {
    Outcome outcome;
    int bombDoors = -1;   // left standing when the level ended
};

BlastRun playBlast(const Level& level)
{
    BlastRun run;
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    run.outcome = play(level, harness, {}, [&run](Map& map) {
        run.bombDoors = 0;
        for (auto& entity : map.entities) run.bombDoors += dynamic_cast<BombDoor*>(entity.get()) != nullptr;
    });
    return run;
}

} // namespace

TEST(PlaythroughBlast, TheCarrierReachesTheWallAsTheFuseBurnsDown)
{
    const Level& level = shippedScript(0, "map09.xml");
    const BlastRun run = playBlast(level);
    expectPassed(run.outcome, level);
    EXPECT_EQ(run.bombDoors, 0);
    EXPECT_EQ(run.outcome.saved, 4);
    EXPECT_EQ(run.outcome.killed, 2) << "the carrier and the one closest behind it";
}

TEST(PlaythroughBlast, WalkedStraightToTheWallTheBlastTakesEveryone)
{
    const BlastRun run = playBlast(Level{"map09.xml", {{kConfirm, 2, 3}, {kConfirm, 6, 7}, {kLeft, 8, 400}}, 400});
    ASSERT_TRUE(run.outcome.ended);
    EXPECT_EQ(run.bombDoors, 0) << "the wall is open";
    EXPECT_EQ(run.outcome.killed, 6) << "but nobody is left to walk through";
    EXPECT_EQ(run.outcome.score, 0);
}
