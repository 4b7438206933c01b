#pragma once
// The egg page of the menu: how many of the hundred eggs the player has found,
// one egg picture per found egg that the menu's egg march spreads into a line,
// and a button that shares the count through the player's browser.
#include <cstdint>
#include <string>

class Menu;

namespace EggPage {
void build(Menu& menu);
// The share address for found eggs: the "egg_share_prefix" link, the number in
// decimal, then the "egg_share_suffix" link.
std::string shareAddress(int32_t found);
}

// The share button's action: opens the share address for the eggs found.
void shareEggCount();
