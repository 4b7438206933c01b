// Korvane Meadows 6: the trampolines throw the crowd up the cliff; the portal
// takes it over the chasm.
#include <gtest/gtest.h>

#include "level/Map.h"
#include "support/E2EHarness.h"
#include "support/PackPlaythrough.h"

using namespace playthrough;

TEST(PlaythroughSpringPortal, TrampolinesTheLeverAndThePortalBringTheCrowdHome)
{
    // Thrown up the cliff, back over the lever to the low wall at its edge, over the
    // lever again with a jump (walked over to the right it shuts the door), then to
    // the portal.
    const Level level{"map06.xml", {{kRight, 0, 300}, {kLeft, 300, 380}, {kRight, 380, 800}, {kJump, 384, 387}},
                      800};
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    double highest = 1e9;
    const Outcome outcome = playLevel(level, harness, [&highest](Map& map) {
        for (auto& creature : map.creatures) highest = std::min(highest, creature->position.y);
    });
    expectPassed(outcome, level);
    EXPECT_LT(highest, 3000.0 - 64.0) << "thrown above the cliff";
}
