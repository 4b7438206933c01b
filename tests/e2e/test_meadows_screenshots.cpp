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
    const std::vector<Shot> shots = {
        {Level{"map04.xml", {{kRight, 0, 90}, {kJump, 0, 90}, {kLeft, 90, 300}, {kJump, 105, 108}}, 125}, 115,
         "meadows_04_treasure_on_the_rock.png"},
        {Level{"map08.xml", {{kRight, 232, 700}, {kJump, 232, 700}}, 330}, 315, "meadows_08_beasts_on_patrol.png"},
        {Level{"map09.xml", {{kLeft, 0, 25}, {kRight, 25, 37}, {kLeft, 125, 500}}, 160}, 150,
         "meadows_09_blast_the_wall.png"}};
    const std::vector<bool> saved = saveShotsInPlay(shots, 960, 640);
    for (size_t i = 0; i < shots.size(); ++i) EXPECT_TRUE(saved[i]) << shots[i].file;
}
