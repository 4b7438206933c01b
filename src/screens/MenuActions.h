#pragma once
// What the menu's buttons do when they lead into the maps of a pack and into a
// level. The menu is handed in.
#include <cstdint>

class MapPack;
class MenuNavigator;

// Makes pack the game's current pack and shows its maps.
void openMapSelect(MenuNavigator& menu, MapPack* pack);
// Starts the map at index in the current pack's full map list (invisible maps
// counted) and shows its level-info screen; without such a map the menu shows
// the packs instead.
void startMapByIndex(MenuNavigator& menu, int32_t index);
