// Korvane Heights, the second built-in pack: every level played through the real
// game loop on the virtual clock by a scripted player who reads the hints with
// the confirm key and then steers as the level asks.
#include <gtest/gtest.h>

#include <string>

#include "level/Map.h"
#include "support/E2EHarness.h"
#include "support/PackPlaythrough.h"
#include "support/ShippedScripts.h"

using namespace playthrough;

namespace {

constexpr int kHeights = 1;   // place of the pack in the built-in list

Level heights(const std::string& file, std::vector<KeyHold> script, int maxTicks)
{
    return Level{file, std::move(script), maxTicks, kHeights};
}

class HeightsPlaythrough : public ::testing::TestWithParam<Level> {};

// Each level's script from the shipped table, played from a fresh game: the
// hints are read with its confirm presses, and it brings home what the table says.
TEST_P(HeightsPlaythrough, TheScriptWinsTheLevel)
{
    const Level& level = GetParam();
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    const Outcome outcome = play(level, harness);
    expectPassed(outcome, level);
    EXPECT_EQ(outcome.saved, level.saved) << level.file;
}

INSTANTIATE_TEST_SUITE_P(Korvane2, HeightsPlaythrough, ::testing::ValuesIn(shippedScripts(kHeights)),
                         [](const ::testing::TestParamInfo<Level>& info) {
                             return info.param.file.substr(0, info.param.file.find('.'));
                         });

} // namespace

namespace {

// Three levels of the pack in play, saved for people to look at: divers on the
// lake's bottom under the spikes, wheelies on their way round the room, the grown
// crowd on its way to the tunnel's flame.
TEST(HeightsScreenshots, ThreeLevelsInPlay)
{
    const std::vector<Shot> shots = {
        {heights("map01.xml", {{kLeft, 0, 45}, {kRight, 45, 900}}, 330), 320, "heights_01_deep_breath.png"},
        {heights("map07.xml", {{kLeft, 0, 40}, {kRight, 40, 600}}, 170), 160, "heights_07_round_the_bend.png"},
        {heights("map12.xml", {{kLeft, 0, 60}, {kRight, 60, 400}}, 150), 140, "heights_12_the_summit.png"}};
    const std::vector<bool> saved = saveShotsInPlay(shots, 960, 640);
    for (size_t i = 0; i < shots.size(); ++i) EXPECT_TRUE(saved[i]) << shots[i].file;
}

} // namespace
