#include "support/ShippedScripts.h"

#include <stdexcept>

namespace playthrough {

namespace {

constexpr int kHeights = 1;   // place of the second pack in the built-in list

const std::vector<std::vector<Level>>& packs()
{
    static const std::vector<std::vector<Level>> scripts{
        // Korvane Meadows
        {
            {"map01.xml", {{kRight, 5, 400}}, 400, 0, 5},
            {"map02.xml", {{kRight, 5, 400}, {kJump, 47, 50}}, 400, 0, 5},
            {"map03.xml", {{kConfirm, 2, 3}, {kConfirm, 6, 7}, {kLeft, 8, 28}, {kRight, 28, 500}}, 500, 0, 4},
            {"map04.xml", {{kRight, 0, 90}, {kJump, 0, 90}, {kLeft, 90, 300}, {kJump, 106, 109}}, 400, 0, 5},
            {"map05.xml", {{kRight, 250, 700}, {kJump, 380, 383}}, 700, 0, 5},
            {"map06.xml", {{kRight, 0, 300}, {kLeft, 300, 380}, {kRight, 380, 800}, {kJump, 384, 387}}, 800, 0, 5},
            {"map07.xml", {{kRight, 5, 400}, {kJump, 38, 41}, {kJump, 113, 116}}, 400, 0, 5},
            {"map08.xml", {{kConfirm, 2, 3}, {kConfirm, 6, 7}, {kRight, 240, 700}, {kJump, 240, 700}}, 700, 0, 5},
            {"map09.xml",
             {{kConfirm, 2, 3}, {kConfirm, 6, 7}, {kLeft, 8, 33}, {kRight, 33, 45}, {kLeft, 133, 500}},
             600, 0, 4},
            {"map10.xml", {{kRight, 0, 40}, {kLeft, 40, 50}, {kRight, 50, 900}, {kJump, 50, 53}}, 900, 0, 5},
            {"map11.xml", {{kConfirm, 2, 3}, {kConfirm, 6, 7}, {kLeft, 8, 48}, {kRight, 48, 500}}, 500, 0, 5},
            {"map12.xml", {{kLeft, 0, 50}, {kRight, 50, 500}}, 500, 0, 13},
            {"map13.xml",
             {{kConfirm, 2, 3}, {kConfirm, 6, 7}, {kLeft, 8, 48}, {kRight, 48, 600}, {kJump, 144, 146},
              {kJump, 205, 207}},
             600, 0, 4},
            {"map14.xml", {{kRight, 5, 900}, {kJump, 300, 900}}, 900, 0, 5},
            {"map15.xml",
             {{kConfirm, 2, 3}, {kConfirm, 6, 7}, {kConfirm, 10, 11}, {kConfirm, 14, 15}, {kRight, 16, 96},
              {kLeft, 96, 116}, {kRight, 116, 500}, {kJump, 116, 500}},
             500, 0, 5},
            {"map16.xml", {{kLeft, 0, 40}, {kRight, 40, 700}, {kJump, 120, 123}, {kJump, 150, 153}}, 700, 0, 5},
            {"map17.xml", {{kLeft, 0, 50}, {kRight, 50, 600}, {kJump, 150, 153}}, 600, 0, 6},
            {"map18.xml",
             {{kConfirm, 2, 3}, {kConfirm, 6, 7}, {kRight, 8, 128}, {kJump, 66, 69}, {kLeft, 128, 158},
              {kRight, 158, 900}, {kJump, 233, 236}},
             900, 0, 12},
        },
        // Korvane Heights
        {
            // Back to the air tanks, then along the lake's bottom; swim up by the far bank.
            {"map01.xml",
             {{kConfirm, 2, 3}, {kConfirm, 6, 7}, {kLeft, 8, 53}, {kRight, 53, 908}, {kJump, 658, 908}},
             908, kHeights, 4},
            // Right brings the upper floor home and turns the lower one; left brings the lower one.
            {"map02.xml",
             {{kConfirm, 2, 3}, {kConfirm, 6, 7}, {kConfirm, 10, 11}, {kRight, 12, 212}, {kLeft, 212, 512}},
             612, kHeights, 6},
            // Back to the pogo sticks; the bouncers take the cliff.
            {"map03.xml", {{kConfirm, 2, 3}, {kConfirm, 6, 7}, {kLeft, 8, 58}, {kRight, 58, 408}}, 508, kHeights, 6},
            // Jump the slime to the club drink and back; then jump the wall.
            {"map04.xml",
             {{kConfirm, 2, 3}, {kConfirm, 6, 7}, {kLeft, 8, 48}, {kJump, 42, 44}, {kLeft, 48, 168},
              {kRight, 168, 608}, {kJump, 183, 185}, {kJump, 208, 210}, {kJump, 238, 240}, {kJump, 268, 270},
              {kJump, 298, 300}},
             608, kHeights, 5},
            // Jump the spikes twice over, stop short of the tunnel, go when the flames are out.
            {"map05.xml",
             {{kConfirm, 2, 3}, {kConfirm, 6, 7}, {kRight, 8, 68}, {kJump, 46, 49}, {kJump, 54, 57}, {kRight, 98, 408}},
             508, kHeights, 5},
            // The ghosts throw the lever behind the rock; then everybody through the door.
            {"map06.xml", {{kConfirm, 2, 3}, {kConfirm, 6, 7}, {kLeft, 8, 43}, {kRight, 43, 408}}, 508, kHeights, 6},
            // Past the lever to the left, back over it to the right, round the room to the goal.
            {"map07.xml", {{kLeft, 0, 40}, {kRight, 40, 600}}, 600, kHeights, 5},
            // Onto the raft and over its lever, stand still while it crosses, step off while it waits.
            {"map08.xml", {{kConfirm, 2, 3}, {kConfirm, 6, 7}, {kRight, 8, 48}, {kRight, 258, 508}}, 608, kHeights, 5},
            // The key on the way, back over the lever, jump it as the crowd turns, through the red locks.
            {"map09.xml",
             {{kConfirm, 2, 3}, {kConfirm, 6, 7}, {kRight, 8, 98}, {kLeft, 98, 138}, {kRight, 138, 408},
              {kJump, 142, 145}},
             508, kHeights, 5},
            // Stopped in time, only the bomb carrier rolls on to the wall; once it is gone, all go.
            {"map10.xml", {{kRight, 0, 50}, {kRight, 140, 400}}, 500, kHeights, 5},
            // The left portal to the ledge, then turned round to the goal.
            {"map11.xml", {{kLeft, 0, 90}, {kRight, 90, 400}}, 500, kHeights, 5},
            // Grow the crowd, through the tunnel, one jump on the trampoline at the cliff.
            {"map12.xml", {{kLeft, 0, 60}, {kRight, 60, 400}, {kJump, 260, 262}}, 500, kHeights, 12},
        },
    };
    return scripts;
}

} // namespace

const std::vector<Level>& shippedScripts(int packIndex)
{
    static const std::vector<Level> none;
    if (packIndex < 0 || packIndex >= scriptedPackCount())
        return none;
    return packs()[static_cast<size_t>(packIndex)];
}

const Level& shippedScript(int packIndex, const std::string& file)
{
    for (const Level& level : shippedScripts(packIndex))
        if (level.file == file)
            return level;
    throw std::out_of_range("no shipped script for " + file);
}

int scriptedPackCount()
{
    return static_cast<int>(packs().size());
}

} // namespace playthrough
