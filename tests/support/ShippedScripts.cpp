#include "support/ShippedScripts.h"

#include <stdexcept>

namespace playthrough {

namespace {

const std::vector<std::vector<Level>>& packs()
{
    static const std::vector<std::vector<Level>> scripts{
        // Korvane Meadows
        {
            {"map01.xml", {{kRight, 5, 400}}, 400},
            {"map02.xml", {{kRight, 5, 400}, {kJump, 47, 50}}, 400},
            {"map03.xml", {{kConfirm, 2, 3}, {kConfirm, 6, 7}, {kLeft, 8, 28}, {kRight, 28, 500}}, 500},
            {"map04.xml", {{kRight, 0, 90}, {kJump, 0, 90}, {kLeft, 90, 300}, {kJump, 106, 109}}, 400},
            {"map05.xml", {{kRight, 250, 700}, {kJump, 380, 383}}, 700},
            {"map06.xml", {{kRight, 0, 100}, {kLeft, 100, 140}, {kRight, 140, 400}}, 400},
            {"map07.xml", {{kRight, 5, 400}, {kJump, 38, 41}, {kJump, 113, 116}}, 400},
            {"map08.xml", {{kConfirm, 2, 3}, {kConfirm, 6, 7}, {kRight, 240, 700}, {kJump, 240, 700}}, 700},
            {"map09.xml",
             {{kConfirm, 2, 3}, {kConfirm, 6, 7}, {kLeft, 8, 33}, {kRight, 33, 45}, {kLeft, 133, 500}},
             600},
            {"map10.xml", {{kRight, 0, 40}, {kLeft, 40, 70}, {kRight, 70, 900}}, 900},
            {"map11.xml", {{kConfirm, 2, 3}, {kConfirm, 6, 7}, {kLeft, 8, 48}, {kRight, 48, 500}}, 500},
            {"map12.xml", {{kLeft, 0, 50}, {kRight, 50, 500}}, 500},
            {"map13.xml",
             {{kConfirm, 2, 3}, {kConfirm, 6, 7}, {kLeft, 8, 48}, {kRight, 48, 600}, {kJump, 144, 146},
              {kJump, 205, 207}},
             600},
            {"map14.xml", {{kRight, 5, 900}, {kJump, 300, 900}}, 900},
            {"map15.xml",
             {{kConfirm, 2, 3}, {kConfirm, 6, 7}, {kConfirm, 10, 11}, {kConfirm, 14, 15}, {kRight, 16, 96},
              {kLeft, 96, 116}, {kRight, 116, 500}, {kJump, 116, 500}},
             500},
            {"map16.xml", {{kLeft, 0, 40}, {kRight, 40, 700}, {kJump, 120, 123}, {kJump, 150, 153}}, 700},
            {"map17.xml", {{kLeft, 0, 50}, {kRight, 50, 600}, {kJump, 150, 153}}, 600},
            {"map18.xml",
             {{kConfirm, 2, 3}, {kConfirm, 6, 7}, {kRight, 8, 128}, {kJump, 66, 69}, {kLeft, 128, 158},
              {kRight, 158, 900}, {kJump, 233, 236}},
             900},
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
