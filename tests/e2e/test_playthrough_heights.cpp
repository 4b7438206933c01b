// Korvane Heights, the second built-in pack: every level played through the real
// game loop on the virtual clock by a scripted player who reads the hints with
// the confirm key and then steers as the level asks. Ticks count the level's own
// steps after the hints.
#include <gtest/gtest.h>

#include <string>

#include "level/Map.h"
#include "support/E2EHarness.h"
#include "support/PackPlaythrough.h"

using namespace playthrough;

namespace {

constexpr int kHeights = 1;   // place of the pack in the built-in list

struct HeightsLevel {
    Level level;
    int saved;   // creatures the script brings home
};

Level heights(const std::string& file, std::vector<KeyHold> script, int maxTicks)
{
    return Level{file, std::move(script), maxTicks, kHeights};
}

class HeightsPlaythrough : public ::testing::TestWithParam<HeightsLevel> {};

TEST_P(HeightsPlaythrough, TheScriptWinsTheLevel)
{
    const HeightsLevel& param = GetParam();
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    const std::vector<Outcome> outcomes = playInTurn({param.level}, harness);
    ASSERT_EQ(outcomes.size(), 1u);
    expectPassed(outcomes[0], param.level);
    EXPECT_EQ(outcomes[0].saved, param.saved) << param.level.file;
}

INSTANTIATE_TEST_SUITE_P(
    Korvane2, HeightsPlaythrough,
    ::testing::Values(
        // Back to the air tanks, then along the lake's bottom; swim up by the far bank.
        HeightsLevel{heights("map01.xml", {{kLeft, 0, 45}, {kRight, 45, 900}, {kJump, 650, 900}}, 900), 4},
        // Right brings the upper floor home and turns the lower one; left brings the lower one.
        HeightsLevel{heights("map02.xml", {{kRight, 0, 200}, {kLeft, 200, 500}}, 600), 6},
        // Back to the pogo sticks; the bouncers take the cliff.
        HeightsLevel{heights("map03.xml", {{kLeft, 0, 50}, {kRight, 50, 400}}, 500), 6},
        // Jump the slime to the club drink and back; then jump the wall.
        HeightsLevel{heights("map04.xml",
                             {{kLeft, 0, 40}, {kJump, 34, 36}, {kLeft, 40, 160}, {kRight, 160, 600},
                              {kJump, 175, 177}, {kJump, 200, 202}, {kJump, 230, 232}, {kJump, 260, 262},
                              {kJump, 290, 292}},
                             600),
                     5},
        // Jump the spikes twice over, stop short of the tunnel, go when the flames are out.
        HeightsLevel{heights("map05.xml", {{kRight, 0, 60}, {kJump, 38, 41}, {kJump, 46, 49}, {kRight, 90, 400}}, 500),
                     5},
        // The ghosts throw the lever behind the rock; then everybody through the door.
        HeightsLevel{heights("map06.xml", {{kLeft, 0, 35}, {kRight, 35, 400}}, 500), 6},
        // Past the lever to the left, back over it to the right, round the room to the goal.
        HeightsLevel{heights("map07.xml", {{kLeft, 0, 40}, {kRight, 40, 600}}, 600), 5},
        // Onto the raft and over its lever, stand still while it crosses, step off while it waits.
        HeightsLevel{heights("map08.xml", {{kRight, 0, 40}, {kRight, 250, 500}}, 600), 5},
        // The key on the way, back over the lever, through the red locks.
        HeightsLevel{heights("map09.xml", {{kRight, 0, 90}, {kLeft, 90, 130}, {kRight, 130, 400}}, 500), 5},
        // Stopped in time, only the bomb carrier rolls on to the wall; once it is gone, all go.
        HeightsLevel{heights("map10.xml", {{kRight, 0, 50}, {kRight, 140, 400}}, 500), 5},
        // The left portal to the ledge, then turned round to the goal.
        HeightsLevel{heights("map11.xml", {{kLeft, 0, 90}, {kRight, 90, 400}}, 500), 5},
        // Grow the crowd, through the tunnel, one jump on the trampoline at the cliff.
        HeightsLevel{heights("map12.xml", {{kLeft, 0, 60}, {kRight, 60, 400}, {kJump, 260, 262}}, 500), 12}),
    [](const ::testing::TestParamInfo<HeightsLevel>& info) {
        return info.param.level.file.substr(0, info.param.level.file.find('.'));
    });

} // namespace

namespace {

// Three levels of the pack in play, saved for people to look at: divers on the
// lake's bottom under the spikes, wheelies on their way round the room, the grown
// crowd on its way to the tunnel's flame.
TEST(HeightsScreenshots, ThreeLevelsInPlay)
{
    struct Shot {
        Level level;
        int tick;
        std::string file;
    };
    const std::vector<Shot> shots = {
        {heights("map01.xml", {{kLeft, 0, 45}, {kRight, 45, 900}}, 330), 320, "heights_01_deep_breath.png"},
        {heights("map07.xml", {{kLeft, 0, 40}, {kRight, 40, 600}}, 170), 160, "heights_07_round_the_bend.png"},
        {heights("map12.xml", {{kLeft, 0, 60}, {kRight, 60, 400}}, 150), 140, "heights_12_the_summit.png"}};
    std::vector<Level> levels;
    for (const Shot& shot : shots) levels.push_back(shot.level);

    E2EHarness harness;
    harness.setWindowSize(960, 640);
    size_t current = 0;
    int tick = -1;
    std::vector<bool> saved(shots.size(), false);
    harness.everyFrame([&] {
        if (current < shots.size() && !saved[current] && tick >= shots[current].tick)
            saved[current] = E2EHarness::saveFrame(E2EHarness::screenshotDir() + "/" + shots[current].file);
    });
    playInTurn(levels, harness, [&](Map& map, size_t index) {
        current = index;
        tick = static_cast<int>(map.timeMs / kStepMs);
    });
    for (size_t i = 0; i < shots.size(); ++i) EXPECT_TRUE(saved[i]) << shots[i].file;
}

} // namespace
