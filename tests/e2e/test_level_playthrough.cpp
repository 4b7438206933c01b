// The first levels of the built-in pack, played through the real game loop on
// the virtual clock with a scripted player: the script is the proof that the
// level can be passed, in well under a second of wall time.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "level/Map.h"
#include "support/E2EHarness.h"
#include "support/PackPlaythrough.h"

using namespace playthrough;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kTimed = false;   // sanitizer builds run many times slower
#else
constexpr bool kTimed = true;
#endif

class LevelPlaythrough : public ::testing::TestWithParam<Level> {};

TEST_P(LevelPlaythrough, TheScriptBringsEnoughCreaturesHome)
{
    using Clock = std::chrono::steady_clock;
    const Level& level = GetParam();
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    const Clock::time_point start = Clock::now();
    Clock::time_point levelStart{};
    const Outcome outcome = play(level, harness, [&levelStart](Map&, uint64_t) {
        if (levelStart == Clock::time_point{})
            levelStart = Clock::now();
    });
    const Clock::time_point end = Clock::now();

    expectPassed(outcome, level);
    if (kTimed) {
        // A level lasts minutes of game time; in real time it must take a few
        // seconds at most, even on a busy machine.
        EXPECT_LT(end - levelStart, std::chrono::seconds(5)) << "the level is played on the virtual clock";
        EXPECT_LT(end - start, std::chrono::seconds(20)) << "the whole run, start-up included";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Korvane1, LevelPlaythrough,
    ::testing::Values(
        // Walk to the goal.
        Level{"map01.xml", {{kRight, 5, 400}}, 400},
        // Walk, and jump the gap together as the crowd reaches its edge.
        Level{"map02.xml", {{kRight, 5, 400}, {kJump, 47, 50}}, 400}),
    [](const ::testing::TestParamInfo<Level>& info) {
        return info.param.file.substr(0, info.param.file.find('.'));
    });

TEST(LevelPlaythroughWheelies, BackOverTheLeverThenUpTheWallAndUnderTheRoof)
{
    // After the hint: back to the lever by the left wall, over it to the right (the
    // spikes under the roof go), up the right wall and upside down to the goal.
    const Level level{"map03.xml", {{kLeft, 0, 20}, {kRight, 20, 500}}, 500};
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    const Outcome outcome = playLevel(level, harness);
    expectPassed(outcome, level);
    EXPECT_EQ(outcome.saved, 4);
}

TEST(LevelPlaythroughNegative, WithoutInputTheCrowdStaysAndTheLevelRunsOn)
{
    E2EHarness harness;
    const Outcome outcome = play(Level{"map02.xml", {}, 150}, harness);
    EXPECT_FALSE(outcome.ended);
}

TEST(LevelScreenshot, ALevelInPlayShowsCreaturesBoxesGoalAndBackground)
{
    E2EHarness harness;
    bool saved = false;
    const std::string path = E2EHarness::screenshotDir() + "/level_in_play.png";
    harness.everyFrame([&] {
        if (!saved && harness.now() >= kLevelStartMs + 72 * kStepMs)
            saved = E2EHarness::saveFrame(path);
    });
    play(Level{"map01.xml", {{kRight, 5, 400}}, 80}, harness);
    EXPECT_TRUE(saved) << path;
}

} // namespace
