#pragma once
// The map-pack page: one button per visible pack with its completion below it,
// in one row that scrolls sideways; on the player's first start a "Start here"
// bubble that opens the first pack. The same builder lists the downloaded packs.
class Menu;
class MapPacks;

namespace MapPackPage {
void build(Menu& menu, MapPacks& packs);
}
