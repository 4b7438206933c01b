// One fixed step of a crowded level that fills the world: 10 by 10 rooms of 30
// level objects each (3,000 in all), every kind of object in every room. Each
// room has a walled floor with belts, slime, a no-jump zone, a trampoline, a key
// and a switch underfoot, and a shelf out of the crowd's reach with a door, a
// moving platform, spikes, a fire trap, a beast, a bomb, a bomb door, a lock, a
// portal, a trophy, a power-up, a spawner and a goal. The crowd is steered right
// and keeps walking over the floor objects and bouncing from the walls; no
// creature may die or leave while the steps are measured.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <string>

#include "level/Map.h"
#include "support/LevelGame.h"

namespace {

constexpr int kRooms = 10;   // per side
constexpr int kRoomSize = 640;
constexpr int kObjectsPerRoom = 30;
constexpr int kFloorBoxes = 8;
constexpr int kFloorBoxWidth = 72;

std::string at(int x, int y) { return " x=\"" + std::to_string(x) + "\" y=\"" + std::to_string(y) + "\""; }

std::string room(int index, int ox, int oy)
{
    const char* enemies[] = {"BanBan", "Shark", "HerpDerp"};
    const char* powerUps[] = {"AirTank", "Alcohol", "Burger", "ClubMate", "Pogostick", "Salad", "SexUp"};
    const int floorY = oy + 600;
    const int shelfY = floorY - 200;   // out of the crowd's reach
    const int feet = floorY - 32;
    std::string xml;
    // 10 blocks: the floor and two walls.
    for (int i = 0; i < kFloorBoxes; ++i) {
        xml += "<Box" + at(ox + 32 + i * kFloorBoxWidth, floorY) + " width=\"" + std::to_string(kFloorBoxWidth)
               + "\" height=\"32\"/>";
    }
    xml += "<Box" + at(ox, floorY - 160) + " width=\"32\" height=\"192\"/>";
    xml += "<Box" + at(ox + kRoomSize - 32, floorY - 160) + " width=\"32\" height=\"192\"/>";
    // 8 underfoot and moved by the switch: a belt, slime, a no-jump zone, a soft
    // trampoline, a key and a switch with its door and platform on the shelf.
    xml += "<Accelerator" + at(ox + 60, feet) + " width=\"96\" speed=\"" + (index % 2 ? "0.3" : "-0.3") + "\"/>";
    xml += "<GreenSlime" + at(ox + 180, feet) + " width=\"64\"/>";
    xml += "<NoJump" + at(ox + 260, feet - 32) + " width=\"64\" height=\"64\"/>";
    xml += "<Trampoline" + at(ox + 350, feet) + " speed=\"0.5\"/>";
    xml += "<Key" + at(ox + 420, feet - 20) + " color=\"" + std::to_string(index % 5) + "\"/>";
    xml += "<Switch" + at(ox + 480, feet) + " dir=\"0\" value=\"2\" value2=\"0\">";
    xml += "<Door" + at(ox + 40, shelfY - 64) + "/>";
    xml += "<MovingBox" + at(ox + 100, shelfY - 150) + " width=\"64\" height=\"32\" speed=\"2\"><p"
           + at(ox + 100, shelfY - 150) + "/><p" + at(ox + 200, shelfY - 150) + "/></MovingBox>";
    xml += "</Switch>";
    // 12: the shelf and what stands on it.
    xml += "<Box" + at(ox + 32, shelfY) + " width=\"" + std::to_string(kRoomSize - 64) + "\" height=\"32\"/>";
    xml += "<Spikes" + at(ox + 60, shelfY - 32) + " width=\"64\"/>";
    xml += "<Firetrap" + at(ox + 140, shelfY - 64) + "/>";
    xml += std::string("<") + enemies[index % 3] + at(ox + 180, shelfY - 32) + " range=\"60\"/>";
    xml += "<Bomb" + at(ox + 260, shelfY - 32) + "/>";
    xml += "<BombDoor" + at(ox + 300, shelfY - 96) + " width=\"32\" height=\"96\"/>";
    xml += "<Lock" + at(ox + 340, shelfY - 33) + " color=\"1\"/>";
    xml += "<Portal x1=\"" + std::to_string(ox + 380) + "\" y1=\"" + std::to_string(shelfY - 64) + "\" x2=\""
           + std::to_string(ox + 420) + "\" y2=\"" + std::to_string(shelfY - 64) + "\"/>";
    xml += "<Trophy" + at(ox + 460, shelfY - 64) + " name=\"Golden Acorn\"/>";
    xml += std::string("<") + powerUps[index % 7] + at(ox + 530, shelfY - 32) + "/>";
    xml += "<Spawner" + at(ox + 500, shelfY - 100) + "/>";
    xml += "<Goal" + at(ox + 470, shelfY - 252) + "/>";
    return xml;
}

std::string generatedLevel(int creatures)
{
    const int origin = -kRooms * kRoomSize / 2;
    std::string xml = "<Map name=\"bench\"><Entities><Water y=\"3400\"><waterlevel y=\"3300\"/></Water>";
    for (int row = 0; row < kRooms; ++row) {
        for (int col = 0; col < kRooms; ++col) {
            xml += room(row * kRooms + col, origin + col * kRoomSize, origin + row * kRoomSize);
        }
    }
    const int perRoom = creatures / (kRooms * kRooms);
    for (int row = 0; row < kRooms; ++row) {
        for (int col = 0; col < kRooms; ++col) {
            const int ox = origin + col * kRoomSize;
            const int floorY = origin + row * kRoomSize + 600;
            for (int i = 0; i < perRoom; ++i) {
                xml += "<Quorble type=\"quorble\"" + at(ox + 40 + i * (520 / perRoom), floorY - 70) + "/>";
            }
        }
    }
    xml += "</Entities></Map>";
    return xml;
}

// Every creature of the level is still there and none is dying or leaving.
bool everyoneAlive(const Map& map, int creatures)
{
    if (static_cast<int>(map.creatures.size()) != creatures) return false;
    for (const auto& creature : map.creatures) {
        if (creature->remove) return false;
    }
    return true;
}

void BM_MapUpdateStress(benchmark::State& state)
{
    const int creatures = static_cast<int>(state.range(0));
    LevelGame level;
    level.loadText(generatedLevel(creatures));
    Map& map = level.map();
    const size_t objects = map.entities.size();
    if (objects != static_cast<size_t>(kRooms * kRooms * kObjectsPerRoom) || !map.water) {
        state.SkipWithError("the generated level does not hold the objects it should");
        return;
    }
    level.key(SDL_SCANCODE_RIGHT, true);
    // Settle: the crowd lands, gets going, picks up the keys and flips the switches.
    level.steps(60);
    if (!everyoneAlive(map, creatures) || map.entities.size() != objects) {
        state.SkipWithError("the generated level lost creatures or objects while settling");
        return;
    }
    for (auto _ : state) {
        map.update();
    }
    state.counters["creatures"] = static_cast<double>(map.creatures.size());
    state.counters["objects"] = static_cast<double>(map.entities.size());
    if (!everyoneAlive(map, creatures)) state.SkipWithError("creatures died or left while measuring");
}

BENCHMARK(BM_MapUpdateStress)
    ->Arg(200)
    ->Arg(400)
    ->Arg(1000)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

} // namespace
