// One fixed step of a busy level: rows of floors walled at both ends, the crowd
// steered right so it keeps walking and bouncing from the walls.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <string>

#include "level/Map.h"
#include "screens/IngameState.h"
#include "support/LevelGame.h"

namespace {

constexpr int kRows = 10;
// Each row is 28 floor boxes of 64 plus two walls. With left at -896 and right at 896, the floor
// spans 1792 units.
constexpr int kFloorBoxes = 28;   // plus two walls: 30 boxes a row, 300 in all
constexpr int kBoxWidth = 64;
constexpr int kRowSpacing = 256;

std::string generatedLevel(int creatures)
{
    std::string xml = "<Map name=\"bench\"><Entities>";
    const int left = -kFloorBoxes * kBoxWidth / 2;
    const int right = left + kFloorBoxes * kBoxWidth;
    for (int row = 0; row < kRows; ++row) {
        // Rows lie 256 apart, from y = -1200 for row 0 to 1104 for row 9.
        const int floorY = -1200 + row * kRowSpacing;
        for (int i = 0; i < kFloorBoxes; ++i) {
            xml += "<Box x=\"" + std::to_string(left + i * kBoxWidth) + "\" y=\"" + std::to_string(floorY)
                   + "\" width=\"64\" height=\"32\"/>";
        }
        // Each wall is 192 high from floorY - 160, so its bottom meets the bottom of the 32-high
        // floor.
        xml += "<Box x=\"" + std::to_string(left - 32) + "\" y=\"" + std::to_string(floorY - 160)
               + "\" width=\"32\" height=\"192\"/>";
        xml += "<Box x=\"" + std::to_string(right) + "\" y=\"" + std::to_string(floorY - 160)
               + "\" width=\"32\" height=\"192\"/>";
    }
    // Each row gets creatures / 10 creatures, so a count that is not a multiple of 10 places fewer
    // and fails the check in BM_MapUpdate.
    const int perRow = creatures / kRows;
    for (int row = 0; row < kRows; ++row) {
        const int floorY = -1200 + row * kRowSpacing;
        for (int i = 0; i < perRow; ++i) {
            // With 200 creatures there are 20 per row, a step of 1712 / 20 = 85, and x runs from
            // -876 to 739.
            const int x = left + 20 + i * ((right - left - 80) / perRow);
            xml += "<Quorble type=\"quorble\" x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(floorY - 70)
                   + "\"/>";
        }
    }
    xml += "</Entities></Map>";
    return xml;
}

void BM_MapUpdate(benchmark::State& state)
{
    const int creatures = static_cast<int>(state.range(0));
    LevelGame level;
    level.loadText(generatedLevel(creatures));
    Map& map = level.map();
    // The right key is held through the settling steps and the measured steps.
    level.key(SDL_SCANCODE_RIGHT, true);
    // Settle: the crowd lands and gets going.
    level.steps(60);
    // map.entities must hold only the 300 boxes, so the creatures are expected in map.creatures
    // alone.
    if (static_cast<int>(map.creatures.size()) != creatures || map.entities.size() != 300) {
        state.SkipWithError("the generated level lost creatures");
        return;
    }
    for (auto _ : state) {
        // Only map.update is timed. The level keeps moving between iterations, so each step starts
        // from where the last one ended.
        map.update();
    }
    state.counters["creatures"] = static_cast<double>(map.creatures.size());
    state.counters["boxes"] = static_cast<double>(map.entities.size());
    if (static_cast<int>(map.creatures.size()) != creatures) state.SkipWithError("creatures were lost while measuring");
}

BENCHMARK(BM_MapUpdate)
    ->Arg(200)
    ->Arg(400)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

} // namespace
