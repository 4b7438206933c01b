// Three reworked levels of Korvane Meadows in play, saved for people to look at:
// the crowd jumping from the rock up to the shelf, the crowd leaving the low roof
// behind the beast and jumping up onto the shelf over it, and the bomb's carrier
// on its way to the cracked wall with the others held back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/Map.h"
#include "support/E2EHarness.h"
#include "support/PackPlaythrough.h"

using namespace playthrough;

TEST(MeadowsScreenshots, ThreeReworkedLevelsInPlay)
{
    struct Shot {
        Level level;
        int tick;   // level ticks after the hints
        std::string file;
    };
    const std::vector<Shot> shots = {
        {Level{"map04.xml", {{kRight, 0, 90}, {kJump, 0, 90}, {kLeft, 90, 300}, {kJump, 105, 108}}, 125}, 115,
         "meadows_04_treasure_on_the_rock.png"},
        {Level{"map08.xml", {{kRight, 232, 700}, {kJump, 232, 700}}, 330}, 315, "meadows_08_beasts_on_patrol.png"},
        {Level{"map09.xml", {{kLeft, 0, 25}, {kRight, 25, 37}, {kLeft, 125, 500}}, 160}, 150,
         "meadows_09_blast_the_wall.png"}};
    std::vector<Level> levels;
    for (const Shot& shot : shots) levels.push_back(shot.level);

    E2EHarness harness;
    harness.setWindowSize(960, 640);
    size_t current = 0;
    int tick = -1;
    std::vector<bool> saved(shots.size(), false);
    harness.everyFrame([&] {
        if (current < shots.size() && !saved[current] && tick >= shots[current].tick)
            saved[current] = E2EHarness::saveFrame(E2EHarness::screenshotDir() + "/" + shots[current].file);
    });
    playInTurn(levels, harness, [&](Map& map, size_t index) {
        current = index;
        tick = static_cast<int>(map.timeMs / kStepMs);
    });
    for (size_t i = 0; i < shots.size(); ++i) EXPECT_TRUE(saved[i]) << shots[i].file;
}
