// Every built-in level after the first two lessons asks something of the player:
// none is won by an input that ignores it. Each level is tried with a set of fixed
// inputs (holding one way, jumping on a beat, doing nothing) through the real game
// loop; the score must stay below the level's points needed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/E2EHarness.h"
#include "support/PackPlaythrough.h"

using namespace playthrough;

namespace {

constexpr int kTicks = 600;   // 20 s of play: every fixed input has run its course by then

struct FixedInput {
    std::string name;
    std::vector<KeyHold> keys;
};

std::vector<KeyHold> rightTappingJump(int every)
{
    std::vector<KeyHold> keys{{kRight, 0, kTicks}};
    for (int tick = every; tick < kTicks; tick += every) keys.push_back({kJump, tick, tick + 2});
    return keys;
}

// Holding left comes last: a club drink taken on the way left would help every
// later try of the same run, and it helps nobody in a fresh one.
std::vector<FixedInput> fixedInputs()
{
    return {{"hold right", {{kRight, 0, kTicks}}},
            {"hold right and jump", {{kRight, 0, kTicks}, {kJump, 0, kTicks}}},
            {"hold right, tap jump every 10 ticks", rightTappingJump(10)},
            {"hold right, tap jump every 20 ticks", rightTappingJump(20)},
            {"hold right, tap jump every 30 ticks", rightTappingJump(30)},
            {"hold right, tap jump every 45 ticks", rightTappingJump(45)},
            {"nothing", {}},
            {"hold left", {{kLeft, 0, kTicks}}}};
}

struct PackLevel {
    int pack;
    std::string file;
};

class LevelsNeedSteering : public ::testing::TestWithParam<PackLevel> {};

TEST_P(LevelsNeedSteering, NoFixedInputWinsTheLevel)
{
    const PackLevel& param = GetParam();
    const std::vector<FixedInput> inputs = fixedInputs();
    std::vector<Level> tries;
    for (const FixedInput& input : inputs) tries.push_back(Level{param.file, input.keys, kTicks, param.pack});
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    const std::vector<Outcome> outcomes = playInTurn(tries, harness);
    ASSERT_EQ(outcomes.size(), inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(inputs[i].name);
        ASSERT_GT(outcomes[i].pointsNeeded, 0) << "the level was played";
        EXPECT_LT(outcomes[i].score, outcomes[i].pointsNeeded) << "won with " << outcomes[i].saved << " saved";
    }
}

std::vector<PackLevel> levelsAfterTheLessons()
{
    std::vector<PackLevel> levels;
    for (int n = 3; n <= 18; ++n) {
        char file[16];
        std::snprintf(file, sizeof file, "map%02d.xml", n);
        levels.push_back({0, file});
    }
    for (int n = 1; n <= 12; ++n) {
        char file[16];
        std::snprintf(file, sizeof file, "map%02d.xml", n);
        levels.push_back({1, file});
    }
    return levels;
}

INSTANTIATE_TEST_SUITE_P(BuiltInPacks, LevelsNeedSteering, ::testing::ValuesIn(levelsAfterTheLessons()),
                         [](const ::testing::TestParamInfo<PackLevel>& info) {
                             return "korvane" + std::to_string(info.param.pack + 1) + "_"
                                    + info.param.file.substr(0, info.param.file.find('.'));
                         });

} // namespace
