#include "screens/MenuActions.h"

#include "core/Game.h"
#include "core/GameState.h"
#include "progress/MapData.h"
#include "progress/MapPacks.h"
#include "screens/IngameState.h"
#include "screens/Menu.h"

Menu* currentMenu()
{
    Game* game = Game::existing();
    return game ? game->currentMenu() : nullptr;
}

namespace {
void showPage(int32_t page)
{
    if (Menu* menu = currentMenu())
        menu->switchMenu(page);
}
}

void showMainPage() { showPage(MenuPage::Main); }
void showOptionsPage() { showPage(MenuPage::Options); }
void showMapPackPage() { showPage(MenuPage::MapPack); }
void showTrophyPage() { showPage(MenuPage::Trophy); }
void showDownloadPage() { showPage(MenuPage::DownloadMaps); }
void showEggPage() { showPage(MenuPage::Egg); }

void openMapSelect(MapPack* pack)
{
    Game* game = Game::existing();
    if (!game)
        return;
    game->play.pack = pack;
    showPage(MenuPage::MapSelect);
}

void startMapByIndex(int32_t index)
{
    Menu* menu = currentMenu();
    if (!menu)
        return;
    Game* game = &menu->game;
    MapPack* pack = game->play.pack;
    if (!pack) {
        showMapPackPage();
        return;
    }
    auto& maps = pack->loadMaps(true);
    if (index < 0 || static_cast<size_t>(index) >= maps.size()) {
        // A pack without that map (an empty first pack behind a direct start):
        // the player chooses from the packs instead.
        showMapPackPage();
        return;
    }
    game->play.mapEntry = index;
    IngameState::start(menu->context, MapData(*maps[static_cast<size_t>(index)]), false);   // this menu is gone afterwards
}

void quitGame()
{
    if (Game* game = Game::existing())
        game->quit();
}
