#pragma once
// The ids of the menu's pages. Ids 6, 7 and 8 have no page.
#include <cstdint>

struct MenuPage {
    enum Id : int32_t {
        Main = 0,
        Options = 1,
        MapPack = 2,
        MapSelect = 3,
        Achievement = 4,
        Trophy = 5,
        Egg = 9,
        DownloadMaps = 10,
    };
};
