// Every level of the built-in pack, played through the real game loop on the
// virtual clock with a scripted player: the script is the proof that the level
// can be passed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "core/Game.h"
#include "level/Map.h"
#include "progress/MapData.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "support/E2EHarness.h"

namespace {

constexpr uint64_t kStepMs = 33;
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kTimed = false;   // sanitizer builds run many times slower
#else
constexpr bool kTimed = true;
#endif
constexpr uint64_t kLevelStartMs = 500;

// A key held from one level tick to another (ticks counted from the level's start).
struct KeyHold {
    int scancode;
    int fromTick;
    int toTick;
};

struct Playthrough {
    const char* file;
    int mapIndex;               // place in the pack's map list
    std::vector<KeyHold> script;
    int maxTicks;               // the level must end before this
};

struct Outcome {
    bool ended = false;
    int32_t score = -1;
    int32_t pointsNeeded = -1;
    int32_t saved = 0;
    uint64_t timeMs = 0;
    std::chrono::steady_clock::time_point started;
    std::chrono::steady_clock::duration playWall{};   // wall time from the level's start to its end
};

// Plays one level of the first built-in pack (its points needed apply), with the
// script, and stops when the level has ended.
Outcome play(const Playthrough& p, E2EHarness& harness, const std::function<void(uint64_t)>& watch = {})
{
    Outcome outcome;
    harness.at(kLevelStartMs - 100, [&p] {
        Game* game = Game::instance();
        ASSERT_FALSE(game->progress->mapPacks.packs.empty());
        MapPack& pack = *game->progress->mapPacks.packs[0];
        EXPECT_NE(pack.path.find("korvane1/"), std::string::npos) << "the first built-in pack";
        auto& maps = pack.loadMaps(false);
        ASSERT_GT(maps.size(), static_cast<size_t>(p.mapIndex));
        EXPECT_EQ(maps[static_cast<size_t>(p.mapIndex)]->file, p.file);
    });
    harness.at(kLevelStartMs, [&outcome] { outcome.started = std::chrono::steady_clock::now(); });
    // As the map selection starts it: the pack's map becomes the current one.
    harness.startPackLevel(kLevelStartMs, 0, p.mapIndex);
    for (const KeyHold& k : p.script) {
        harness.keyDown(kLevelStartMs + static_cast<uint64_t>(k.fromTick) * kStepMs, k.scancode);
        harness.keyUp(kLevelStartMs + static_cast<uint64_t>(k.toTick) * kStepMs, k.scancode);
    }
    const int32_t savedBefore = 0;
    harness.everyYield([&outcome, &watch, savedBefore](uint64_t t) {
        if (watch) watch(t);
        Game* game = Game::existing();
        Map* map = game ? game->currentMap() : nullptr;
        if (!map || outcome.ended || t < kLevelStartMs) return;
        if (map->creatures.empty() && !map->levelEndPending) {
            outcome.ended = true;
            outcome.playWall = std::chrono::steady_clock::now() - outcome.started;
            outcome.score = map->score;
            outcome.timeMs = map->timeMs;
            if (MapData* data = game->currentMapData()) outcome.pointsNeeded = data->points_needed;
            if (game->progress) outcome.saved = game->progress->quorbles_saved - savedBefore;
            game->quit();
        }
    });
    harness.quitAt(kLevelStartMs + static_cast<uint64_t>(p.maxTicks) * kStepMs);
    harness.run();
    return outcome;
}

class LevelPlaythrough : public ::testing::TestWithParam<Playthrough> {};

TEST_P(LevelPlaythrough, TheScriptBringsEnoughCreaturesHome)
{
    const Playthrough& p = GetParam();
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    const auto start = std::chrono::steady_clock::now();
    const Outcome outcome = play(p, harness);
    const auto wall = std::chrono::steady_clock::now() - start;

    ASSERT_TRUE(outcome.ended) << p.file << ": the level did not end within " << p.maxTicks << " ticks";
    ASSERT_GT(outcome.pointsNeeded, 0) << "the pack's entry gives the points needed";
    EXPECT_GE(outcome.score, outcome.pointsNeeded) << p.file;
    EXPECT_GT(outcome.saved, 0);
    if (kTimed) {
        EXPECT_LT(outcome.playWall, std::chrono::seconds(1)) << "the level is played on the virtual clock";
        EXPECT_LT(wall, std::chrono::seconds(10)) << "the whole run, start-up included";
    }
    auto ms = [](auto d) { return static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(d).count()); };
    std::printf("%s: score %d of %d needed, %d saved, level time %llu ms; wall: level %lld ms, whole run %lld ms\n",
                p.file, outcome.score, outcome.pointsNeeded, outcome.saved,
                static_cast<unsigned long long>(outcome.timeMs), ms(outcome.playWall), ms(wall));
}

const int kRight = SDL_SCANCODE_RIGHT;
const int kJump = SDL_SCANCODE_SPACE;

INSTANTIATE_TEST_SUITE_P(
    Korvane1, LevelPlaythrough,
    ::testing::Values(
        // Walk to the goal.
        Playthrough{"map01.xml", 0, {{kRight, 5, 400}}, 400},
        // Walk, and jump the gap together as the crowd reaches its edge.
        Playthrough{"map02.xml", 1, {{kRight, 5, 400}, {kJump, 47, 50}}, 400},
        // Wheelies walk into the wall, climb it, walk upside down under the roof to the goal.
        Playthrough{"map03.xml", 2, {{kRight, 5, 400}}, 400}),
    [](const ::testing::TestParamInfo<Playthrough>& info) {
        std::string name = info.param.file;
        return name.substr(0, name.find('.'));
    });

TEST(LevelPlaythroughNegative, WithoutInputTheCrowdStaysAndTheLevelRunsOn)
{
    E2EHarness harness;
    const Outcome outcome = play(Playthrough{"map02.xml", 1, {}, 150}, harness);
    EXPECT_FALSE(outcome.ended);
}

TEST(LevelScreenshot, ALevelInPlayShowsCreaturesBoxesGoalAndBackground)
{
    E2EHarness harness;
    bool saved = false;
    const std::string path = E2EHarness::screenshotDir() + "/level_in_play.png";
    harness.everyFrame([&] {
        if (!saved && harness.now() >= kLevelStartMs + 72 * kStepMs) saved = E2EHarness::saveFrame(path);
    });
    play(Playthrough{"map01.xml", 0, {{kRight, 5, 400}}, 80}, harness);
    EXPECT_TRUE(saved) << path;
}

} // namespace
