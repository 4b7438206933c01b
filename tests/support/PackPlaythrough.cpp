#include "support/PackPlaythrough.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "core/Game.h"
#include "level/Map.h"
#include "progress/MapData.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "progress/Trophies.h"
#include "support/E2EHarness.h"

namespace playthrough {

namespace {
MapPack* firstPack(Game& game)
{
    for (auto& candidate : game.progress->mapPacks.packs) {
        if (candidate->path.find("korvane1/") != std::string::npos) return candidate.get();
    }
    return nullptr;
}
} // namespace

int mapIndexOf(const std::string& file)
{
    const int number = std::atoi(file.c_str() + 3);   // "mapNN.xml"
    return number > 0 ? number - 1 : -1;
}

void expectPassed(const Outcome& outcome, const Level& level)
{
    ASSERT_TRUE(outcome.ended) << level.file << ": the level did not end within " << level.maxTicks << " ticks";
    ASSERT_GT(outcome.pointsNeeded, 0) << "the pack's entry gives the points needed";
    EXPECT_GE(outcome.score, outcome.pointsNeeded) << level.file;
    EXPECT_GT(outcome.saved, 0) << level.file;
    std::printf("%s: score %d of %d needed, %d saved, %d lost, level time %llu ms\n", level.file.c_str(),
                outcome.score, outcome.pointsNeeded, outcome.saved, outcome.killed,
                static_cast<unsigned long long>(outcome.timeMs));
}

Outcome play(const Level& level, E2EHarness& harness, const std::function<void(Map&, uint64_t)>& watch,
             const std::function<void(Map&)>& atEnd)
{
    Outcome outcome;
    const int index = mapIndexOf(level.file);
    harness.at(kLevelStartMs - 100, [&level, index] {
        Game* game = Game::instance();
        ASSERT_EQ(firstPack(*game), game->progress->mapPacks.packs.front().get()) << "the built-in pack korvane1";
        auto& maps = firstPack(*game)->loadMaps(false);
        ASSERT_GT(maps.size(), static_cast<size_t>(index));
        EXPECT_EQ(maps[static_cast<size_t>(index)]->file, level.file);
    });
    // As the map selection starts it: the pack's map becomes the current one.
    harness.startPackLevel(kLevelStartMs, 0, index);
    for (const KeyHold& k : level.script) {
        harness.keyDown(kLevelStartMs + static_cast<uint64_t>(k.fromTick) * kStepMs, k.scancode);
        harness.keyUp(kLevelStartMs + static_cast<uint64_t>(k.toTick) * kStepMs, k.scancode);
    }
    harness.everyYield([&outcome, &watch, &atEnd](uint64_t t) {
        Game* game = Game::existing();
        Map* map = game ? game->currentMap() : nullptr;
        if (!map || outcome.ended || t < kLevelStartMs) return;
        if (watch) watch(*map, t);
        if (map->creatures.empty() && !map->levelEndPending) {
            outcome.ended = true;
            outcome.score = map->score;
            outcome.timeMs = map->timeMs;
            if (map->foundTrophy) outcome.trophy = map->foundTrophy->name;
            if (MapData* data = game->currentMapData()) outcome.pointsNeeded = data->points_needed;
            if (game->progress) {
                outcome.saved = game->progress->quorbles_saved;
                outcome.killed = game->progress->quorbles_killed;
            }
            if (atEnd) atEnd(*map);
            game->quit();
        }
    });
    harness.quitAt(kLevelStartMs + static_cast<uint64_t>(level.maxTicks) * kStepMs);
    harness.run();
    return outcome;
}

} // namespace playthrough
