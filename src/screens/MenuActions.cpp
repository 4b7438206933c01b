#include "screens/MenuActions.h"

#include "core/GameState.h"
#include "progress/MapData.h"
#include "progress/MapPacks.h"
#include "screens/IngameState.h"
#include "screens/MenuNavigator.h"
#include "screens/MenuPage.h"

void openMapSelect(MenuNavigator& menu, MapPack* pack)
{
    menu.context.play.choosePack(pack);
    menu.switchMenu(MenuPage::MapSelect);
}

void startMapByIndex(MenuNavigator& menu, int32_t index)
{
    MapPack* pack = menu.context.play.pack();
    if (!pack) {
        menu.switchMenu(MenuPage::MapPack);
        return;
    }
    auto& maps = pack->loadMaps(true);
    if (index < 0 || static_cast<size_t>(index) >= maps.size()) {
        // A pack without that map (an empty first pack behind a direct start):
        // the player chooses from the packs instead.
        menu.switchMenu(MenuPage::MapPack);
        return;
    }
    menu.context.play.chooseMap(index);
    IngameState::start(menu.context, MapData(*maps[static_cast<size_t>(index)]), false);   // this menu is gone afterwards
}
