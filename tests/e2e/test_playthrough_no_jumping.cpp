// Korvane Meadows 15: a hint box first; the glow that forbids jumping reaches up to
// the wall until the lever inside it is walked over to the left.
#include <gtest/gtest.h>

#include "level/Map.h"
#include "level/NoJump.h"
#include "level/TutorialBox.h"
#include "support/E2EHarness.h"
#include "support/PackPlaythrough.h"
#include "support/ShippedScripts.h"

using namespace playthrough;

namespace {

int glowsIn(const Map& map)
{
    int glows = 0;
    for (const auto& entity : map.entities) glows += dynamic_cast<const NoJump*>(entity.get()) != nullptr;
    return glows;
}

} // namespace

TEST(PlaythroughNoJumping, TheHintIsShownAndTheLeverWalkedBackOverPutsTheGlowOut)
{
    // Four confirm presses page through the hint's four lines and close it; the
    // level stands still until then.
    const Level& level = shippedScript(0, "map15.xml");
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    bool hadHint = false;
    uint64_t closedAt = 0;
    int glowsAfterPassingRight = -1;
    int glowsAtEnd = -1;
    const Outcome outcome = play(
        level, harness,
        [&](Map& map, uint64_t t) {
            hadHint = hadHint || (map.tutorialBox && map.tutorialBox->lines.size() == 4);
            if (!closedAt && map.tutorialBox && !map.tutorialBox->isActive()) closedAt = t;
            // Everybody has walked right over the lever by the time the script turns.
            if (glowsAfterPassingRight < 0 && t >= kLevelStartMs + 95 * kStepMs) glowsAfterPassingRight = glowsIn(map);
        },
        [&](Map& map) { glowsAtEnd = glowsIn(map); });
    expectPassed(outcome, level);
    EXPECT_TRUE(hadHint);
    EXPECT_GE(closedAt, kLevelStartMs + 14 * kStepMs) << "closed by the fourth press";
    EXPECT_EQ(glowsAfterPassingRight, 1) << "walked over to the right, the lever does nothing";
    EXPECT_EQ(glowsAtEnd, 0);
    EXPECT_EQ(outcome.saved, 5);
}

TEST(PlaythroughNoJumping, WhileTheHintIsUpTheLevelStandsStill)
{
    const Level level{"map15.xml", {{kRight, 5, 100}}, 100};
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    uint64_t levelTime = 1;
    double firstX = 0.0;
    const Outcome outcome = play(level, harness, [&](Map& map, uint64_t) {
        levelTime = map.timeMs();
        if (!map.creatures.empty()) firstX = map.creatures[0]->position.x;
    });
    EXPECT_FALSE(outcome.ended);
    EXPECT_EQ(levelTime, 0u);
    EXPECT_EQ(firstX, 60.0);
}
