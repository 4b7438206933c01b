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

// Levels reworked so that walking back and forth or jumping all the time does not
// win them, in play: the crowd jumping the lever on the cliff on its way to the
// door, walking under the rock that hangs down with spikes, the fat crowd jumping
// its lever on the way back to the door, and the Heights crowd jumping the lever
// that paints the locks.
TEST(MeadowsScreenshots, LeversJumpedOnTheWayBackAndTheHangingRockInPlay)
{
    const Level heights09{"map09.xml", {{kRight, 8, 98}, {kLeft, 98, 138}, {kRight, 138, 408}, {kJump, 142, 145}}, 165, 1};
    const std::vector<Shot> shots = {
        {Level{"map06.xml", {{kRight, 0, 300}, {kLeft, 300, 380}, {kRight, 380, 800}, {kJump, 384, 387}}, 405}, 393,
         "meadows_06_jump_the_lever.png"},
        {Level{"map07.xml", {{kRight, 5, 400}, {kJump, 38, 41}, {kJump, 113, 116}}, 100}, 88,
         "meadows_07_under_the_hanging_rock.png"},
        {Level{"map10.xml", {{kRight, 0, 40}, {kLeft, 40, 50}, {kRight, 50, 900}, {kJump, 50, 53}}, 70}, 58,
         "meadows_10_jump_the_lever.png"},
        {heights09, 150, "heights_09_jump_the_lever.png"}};
    const std::vector<bool> saved = saveShotsInPlay(shots, 960, 640);
    for (size_t i = 0; i < shots.size(); ++i) EXPECT_TRUE(saved[i]) << shots[i].file;
}
