// Every built-in level after the first two lessons asks something of the player:
// none is won by an input that ignores it. Each level is tried with a set of fixed
// inputs through the real game loop, each started as a player starts it, after the
// hints are read with the confirm key: holding one way, holding right and jump
// (from the start and a little later: a fire trap or a mover is then at another
// point of its round), tapping jump on a beat while holding right, walking right
// and back left in turn, doing nothing. The score must stay below the level's
// points needed.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/E2EHarness.h"
#include "support/PackPlaythrough.h"

using namespace playthrough;

namespace {

constexpr int kTicks = 600;          // 20 s: every held or tapped input has run its course by then
constexpr int kWalkingTicks = 1200;  // walking back and forth makes half the way: 40 s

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

// Right for `right` ticks, then left for `left` ticks, over and over.
std::vector<KeyHold> walkingBackAndForth(int right, int left)
{
    std::vector<KeyHold> keys;
    for (int tick = 0; tick < kWalkingTicks; tick += right + left) {
        keys.push_back({kRight, tick, tick + right});
        keys.push_back({kLeft, tick + right, tick + right + left});
    }
    return keys;
}

// Holding left comes last: a club drink taken on the way left would help every
// later try of the same run, and it helps nobody in a fresh one.
std::vector<FixedInput> holdingInputs()
{
    std::vector<FixedInput> inputs{{"nothing", {}}, {"hold right", {{kRight, 0, kTicks}}}};
    for (int from : {0, 9, 21, 33})
        inputs.push_back({"hold right and jump from tick " + std::to_string(from),
                          {{kRight, from, kTicks}, {kJump, from, kTicks}}});
    inputs.push_back({"hold left", {{kLeft, 0, kTicks}}});
    return inputs;
}

std::vector<FixedInput> tappingInputs()
{
    std::vector<FixedInput> inputs;
    for (int every : {5, 8, 10, 15, 20, 30, 45, 60})
        inputs.push_back({"hold right, tap jump every " + std::to_string(every) + " ticks", rightTappingJump(every)});
    return inputs;
}

std::vector<FixedInput> walkingInputs()
{
    std::vector<FixedInput> inputs;
    for (const auto& [right, left] : std::vector<std::pair<int, int>>{{90, 30}, {60, 30}, {120, 60}, {150, 30}, {45, 15}})
        inputs.push_back({"right " + std::to_string(right) + " ticks, left " + std::to_string(left) + " ticks, in turn",
                          walkingBackAndForth(right, left)});
    return inputs;
}

struct PackLevel {
    int pack;
    std::string file;
};

// Plays every input of the set in turn in one run and expects none to win.
void expectNoInputWins(const PackLevel& level, const std::vector<FixedInput>& inputs, int ticks)
{
    std::vector<Level> tries;
    for (const FixedInput& input : inputs) tries.push_back(Level{level.file, input.keys, ticks, level.pack});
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

class LevelsNeedSteering : public ::testing::TestWithParam<PackLevel> {};

TEST_P(LevelsNeedSteering, HoldingKeysOrNothingDoesNotWinTheLevel)
{
    expectNoInputWins(GetParam(), holdingInputs(), kTicks);
}

TEST_P(LevelsNeedSteering, HoldingRightAndTappingJumpOnABeatDoesNotWinTheLevel)
{
    expectNoInputWins(GetParam(), tappingInputs(), kTicks);
}

TEST_P(LevelsNeedSteering, WalkingRightAndBackInTurnDoesNotWinTheLevel)
{
    expectNoInputWins(GetParam(), walkingInputs(), kWalkingTicks);
}

std::vector<PackLevel> levelsAfterTheLessons()
{
    std::vector<PackLevel> levels;
    for (int n = 3; n <= 18; ++n) {
        char file[32];
        std::snprintf(file, sizeof file, "map%02d.xml", n);
        levels.push_back({0, file});
    }
    for (int n = 1; n <= 12; ++n) {
        char file[32];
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
