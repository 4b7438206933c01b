#include "support/ShippedScripts.h"

namespace playthrough {

namespace {

const std::vector<std::vector<Level>>& packs()
{
    static const std::vector<std::vector<Level>> scripts{
        // Korvane Meadows
        {
            {"map01.xml", {{kRight, 5, 400}}, 400},
            {"map02.xml", {{kRight, 5, 400}, {kJump, 47, 50}}, 400},
            {"map03.xml", {{kRight, 5, 400}}, 400},
            {"map04.xml", {{kRight, 5, 400}, {kJump, 60, 63}}, 400},
            {"map05.xml", {{kRight, 250, 700}, {kJump, 380, 383}}, 700},
            {"map06.xml", {{kRight, 5, 400}}, 400},
            {"map07.xml", {{kRight, 5, 400}, {kJump, 38, 41}, {kJump, 113, 116}}, 400},
            {"map08.xml", {{kRight, 5, 400}, {kJump, 49, 52}, {kJump, 88, 91}}, 400},
            {"map09.xml", {{kRight, 5, 400}}, 400},
            {"map10.xml", {{kRight, 5, 900}}, 900},
            {"map11.xml", {{kRight, 5, 400}}, 400},
            {"map12.xml", {{kRight, 5, 400}}, 400},
            {"map13.xml", {{kRight, 5, 400}, {kJump, 82, 85}, {kJump, 103, 106}}, 400},
            {"map14.xml", {{kRight, 5, 900}, {kJump, 300, 900}}, 900},
            {"map15.xml",
             {{kConfirm, 2, 3}, {kConfirm, 6, 7}, {kConfirm, 10, 11}, {kConfirm, 14, 15}, {kRight, 20, 400},
              {kJump, 135, 138}},
             400},
            {"map16.xml", {{kRight, 5, 500}, {kJump, 130, 133}}, 500},
            {"map17.xml", {{kRight, 5, 400}, {kJump, 102, 105}}, 400},
            {"map18.xml",
             {{kConfirm, 2, 3}, {kConfirm, 6, 7}, {kRight, 8, 900}, {kJump, 66, 69}, {kJump, 225, 228}},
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

int scriptedPackCount()
{
    return static_cast<int>(packs().size());
}

} // namespace playthrough
