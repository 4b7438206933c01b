// What a level end costs in saves on the disk the temporary folder lies on: a
// first pass with a trophy, which writes the won map, the statistics, the
// achievements, the trophies, the pack and the map it opens.
#include <benchmark/benchmark.h>

#include "game/Game.h"
#include "progress/MapData.h"
#include "progress/MapPacks.h"
#include "progress/PlaySession.h"
#include "progress/PlayerProgress.h"
#include "progress/Trophies.h"
#include "support/LevelGame.h"

namespace {

void LevelEndSaves(benchmark::State& state)
{
    LevelGame g;
    PlaySession& play = g.game->play;
    const LevelGame::FirstMap first = g.playFirstMap(10);
    auto& maps = first.maps;
    MapData& won = first.map;
    Trophy* trophy = g.progress->trophyList.trophies.front().get();
    for (auto _ : state) {
        // Every round is a first pass again.
        state.PauseTiming();
        won.completed = false;
        for (auto& map : maps)
            map->unlocked = map.get() == &won;
        trophy->found = false;
        state.ResumeTiming();
        FinishedRun run{50, 9000, trophy};
        benchmark::DoNotOptimize(play.record(run));
    }
}
BENCHMARK(LevelEndSaves)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace
