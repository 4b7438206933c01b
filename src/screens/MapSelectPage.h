#pragma once
// The map-select page of the game's current pack: a grid of map squares in two
// rows that scrolls sideways, each with its number and five difficulty stars;
// completed maps show a free square, locked ones a locked square that starts nothing.
#include <cstdint>
#include <string>

class Menu;

namespace MapSelectPage {
void build(Menu& menu);
// The star picture of star s (0 to 4) for difficulty d in half stars (0 to 10).
std::string starSheet(int32_t star, int32_t difficulty);
}
