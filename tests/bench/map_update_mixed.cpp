// One fixed step of a busy level that mixes every kind of level object: rows of
// floors walled at both ends with belts, slime, no-jump zones, trampolines,
// switches and keys underfoot, and a shelf above each row with doors, moving
// platforms, spikes, fire traps, patrolling beasts, bombs, bomb doors, locks,
// portals, trophies, power-ups, spawners and goals. The crowd is steered right,
// so it keeps walking over the floor objects and bouncing from the walls.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <string>

#include "level/Map.h"
#include "support/LevelGame.h"

namespace {

constexpr int kRows = 10;
constexpr int kFloorBoxes = 8;
constexpr int kBoxWidth = 224;
constexpr int kRowSpacing = 560;
constexpr int kObjectsPerRow = 30;

std::string at(int x, int y) { return " x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\""; }

std::string generatedLevel(int creatures)
{
    const char* enemies[] = {"BanBan", "Shark", "HerpDerp"};
    const char* powerUps[] = {"AirTank", "Alcohol", "Burger", "ClubMate", "Pogostick", "Salad", "SexUp"};
    const int left = -kFloorBoxes * kBoxWidth / 2;
    const int right = left + kFloorBoxes * kBoxWidth;

    std::string xml = "<Map name=\"bench\"><Entities><Water y=\"3400\"><waterlevel y=\"3300\"/></Water>";
    for (int row = 0; row < kRows; ++row) {
        const int floorY = -3000 + 300 + row * kRowSpacing;
        const int shelfY = floorY - 200;   // out of the crowd's reach
        // 10 blocks: the floor and two walls.
        for (int i = 0; i < kFloorBoxes; ++i) {
            xml += "<Box" + at(left + i * kBoxWidth, floorY) + " width=\"" + std::to_string(kBoxWidth)
                   + "\" height=\"32\"/>";
        }
        xml += "<Box" + at(left - 32, floorY - 160) + " width=\"32\" height=\"192\"/>";
        xml += "<Box" + at(right, floorY - 160) + " width=\"32\" height=\"192\"/>";
        // 6 underfoot: a belt, slime, a no-jump zone, a soft trampoline, a key and a
        // switch that moves a door and a platform on the shelf (2 more).
        const int feet = floorY - 32;
        xml += "<Accelerator" + at(left + 100, feet) + " width=\"192\" speed=\"" + (row % 2 ? "0.3" : "-0.3") + "\"/>";
        xml += "<GreenSlime" + at(left + 400, feet) + " width=\"96\"/>";
        xml += "<NoJump" + at(left + 600, feet - 32) + " width=\"128\" height=\"64\"/>";
        xml += "<Trampoline" + at(left + 900, feet) + " speed=\"0.5\"/>";
        xml += "<Key" + at(left + 1100, feet - 20) + " color=\"" + std::to_string(row % 5) + "\"/>";
        xml += "<Switch" + at(left + 1300, feet) + " dir=\"0\" value=\"2\" value2=\"0\">";
        xml += "<Door" + at(left + 40, shelfY - 64) + "/>";
        xml += "<MovingBox" + at(left + 100, shelfY - 150) + " width=\"64\" height=\"32\" speed=\"2\"><p"
               + at(left + 100, shelfY - 150) + "/><p" + at(left + 300, shelfY - 150) + "/></MovingBox>";
        xml += "</Switch>";
        // 13 on the shelf, and the shelf itself.
        xml += "<Box" + at(left, shelfY) + " width=\"" + std::to_string(right - left) + "\" height=\"32\"/>";
        xml += "<Spikes" + at(left + 400, shelfY - 32) + " width=\"128\"/>";
        xml += "<Firetrap" + at(left + 560, shelfY - 64) + "/>";
        xml += std::string("<") + enemies[row % 3] + at(left + 640, shelfY - 32) + " range=\"120\"/>";
        xml += "<Bomb" + at(left + 820, shelfY - 32) + "/>";
        xml += "<BombDoor" + at(left + 880, shelfY - 96) + " width=\"32\" height=\"96\"/>";
        xml += "<Lock" + at(left + 940, shelfY - 33) + " color=\"1\"/>";
        xml += "<Portal x1=\"" + std::to_string(left + 1000) + "\" y1=\"" + std::to_string(shelfY - 64) + "\" x2=\""
               + std::to_string(left + 1100) + "\" y2=\"" + std::to_string(shelfY - 64) + "\"/>";
        xml += "<Trophy" + at(left + 1180, shelfY - 64) + " name=\"Golden Acorn\"/>";
        xml += std::string("<") + powerUps[row % 7] + at(left + 1260, shelfY - 32) + "/>";
        xml += "<Spawner" + at(left + 1300, shelfY - 100) + "/>";
        xml += "<Goal" + at(left + 1500, shelfY - 252) + "/>";
    }
    const int perRow = creatures / kRows;
    for (int row = 0; row < kRows; ++row) {
        const int floorY = -3000 + 300 + row * kRowSpacing;
        for (int i = 0; i < perRow; ++i) {
            const int x = left + 20 + i * ((right - left - 80) / perRow);
            xml += "<Quorble type=\"quorble\"" + at(x, floorY - 70) + "/>";
        }
    }
    xml += "</Entities></Map>";
    return xml;
}

void BM_MapUpdateMixed(benchmark::State& state)
{
    const int creatures = static_cast<int>(state.range(0));
    LevelGame level;
    level.loadText(generatedLevel(creatures));
    Map& map = level.map();
    const size_t objects = map.entities.size();
    if (objects != static_cast<size_t>(kRows * kObjectsPerRow) || !map.water) {
        state.SkipWithError("the generated level does not hold the objects it should");
        return;
    }
    level.key(SDL_SCANCODE_RIGHT, true);
    // Settle: the crowd lands, gets going, picks up the keys and flips the switches.
    level.steps(60);
    if (static_cast<int>(map.creatures.size()) != creatures || map.entities.size() != objects) {
        state.SkipWithError("the generated level lost creatures or objects while settling");
        return;
    }
    for (auto _ : state) {
        map.update();
    }
    state.counters["creatures"] = static_cast<double>(map.creatures.size());
    state.counters["objects"] = static_cast<double>(map.entities.size());
    if (static_cast<int>(map.creatures.size()) != creatures) state.SkipWithError("creatures were lost while measuring");
}

BENCHMARK(BM_MapUpdateMixed)
    ->Arg(200)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

} // namespace
