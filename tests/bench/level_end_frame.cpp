// The longest turn of the main loop (an update step and its frame) around a
// level end, in wall time, with the game's saves on the disk the temporary
// folder lies on (point TMPDIR at a real disk, not a memory file system). The
// real game plays map 1 of the first pack by its script on the virtual clock;
// the player-file writer runs beside it as it does for a player. Each
// repetition is one game; the reported time is that game's longest turn from a
// second before the level end to three seconds after it; level_end_turn_ms is
// the turn whose update step ended the level (and saved its files).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <vector>

#include "game/Game.h"
#include "screens/IngameOverlay.h"
#include "screens/IngameState.h"
#include "support/E2EHarness.h"
#include "support/MenuRun.h"
#include "support/PackPlaythrough.h"
#include "support/ShippedScripts.h"

using namespace playthrough;

namespace {

struct Turn {
    uint64_t at;    // virtual time of the yield that ended it
    double ms;      // wall time from the yield before
};

struct Measured {
    double longest = 0;    // of the turns from a second before the level end to three after
    double levelEnd = 0;   // the turn whose update step ended the level
};

Measured turnsAtTheLevelEnd()
{
    const Level& level = shippedScript(0, "map01.xml");
    E2EHarness run;
    run.setWindowSize(960, 640);
    run.letSavesRunFree();
    menurun::skipFirstStart(run);
    run.startPackLevel(kLevelStartMs, 0, mapIndexOf(level.file));
    for (const KeyHold& k : level.script) {
        run.keyDown(kLevelStartMs + static_cast<uint64_t>(k.fromTick) * kStepMs, k.scancode);
        run.keyUp(kLevelStartMs + static_cast<uint64_t>(k.toTick) * kStepMs, k.scancode);
    }
    std::vector<Turn> turns;
    uint64_t endAt = 0;
    auto last = std::chrono::steady_clock::now();
    run.everyYield([&](uint64_t t) {
        const auto now = std::chrono::steady_clock::now();
        turns.push_back({t, std::chrono::duration<double, std::milli>(now - last).count()});
        Game* game = Game::existing();
        if (game && !endAt && t > kLevelStartMs) {
            const auto* state = dynamic_cast<IngameState*>(game->currentState());
            if (state && state->overlay.isShown() && state->overlay.kind == overlaykind::LevelEnd)
                endAt = t;
        }
        if (game && endAt && t > endAt + 3000)
            game->quit();
        last = std::chrono::steady_clock::now();   // the hooks' own time is not the game's
    });
    run.quitAt(kLevelStartMs + static_cast<uint64_t>(level.maxTicks + 200) * kStepMs);
    run.run();
    Measured measured;
    int64_t longestAt = 0;
    for (const Turn& turn : turns) {
        if (endAt && turn.at == endAt)
            measured.levelEnd = turn.ms;
        if (endAt && turn.at + 1000 >= endAt && turn.at <= endAt + 3000 && turn.ms > measured.longest) {
            measured.longest = turn.ms;
            longestAt = static_cast<int64_t>(turn.at) - static_cast<int64_t>(endAt);
        }
    }
    std::fprintf(stderr, "level-end turn %.1f ms; longest turn %.1f ms, %lld ms of the game's clock after it\n",
                 measured.levelEnd, measured.longest, static_cast<long long>(longestAt));
    return measured;
}

void LevelEndLongestTurn(benchmark::State& state)
{
    for (auto _ : state) {
        const Measured measured = turnsAtTheLevelEnd();
        state.SetIterationTime(measured.longest / 1000.0);
        state.counters["level_end_turn_ms"] = measured.levelEnd;
    }
}
BENCHMARK(LevelEndLongestTurn)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1)->Repetitions(7);

} // namespace
