#include "screens/MenuPage.h"

#include "screens/AchievementPage.h"
#include "screens/DownloadPage.h"
#include "screens/EggPage.h"
#include "screens/MainPage.h"
#include "screens/MapPackPage.h"
#include "screens/MapSelectPage.h"
#include "screens/Menu.h"
#include "screens/OptionsPage.h"
#include "screens/TrophyPage.h"

std::unique_ptr<MenuPage> MenuPage::make(int32_t id, Menu& menu)
{
    switch (id) {
    case Main: return std::make_unique<MainPage>(menu);
    case Options: return std::make_unique<OptionsPage>(menu);
    case MapPack: return std::make_unique<MapPackPage>(menu);
    case MapSelect: return std::make_unique<MapSelectPage>(menu);
    case Achievement: return std::make_unique<AchievementPage>(menu);
    case Trophy: return std::make_unique<TrophyPage>(menu);
    case Egg: return std::make_unique<EggPage>(menu);
    case DownloadMaps: return std::make_unique<DownloadPage>(menu);
    default: return nullptr;
    }
}

MenuPage::MenuPage(Menu& owner, int32_t id, ScrollLayout scroll) : menu(owner), id_(id), scroll_(scroll) {}

std::unique_ptr<Button> MenuPage::makeBackButton()
{
    return menu.makeBackButton(74, menu.opener(Main));
}

void MenuPage::onBack()
{
    menu.switchMenu(Main);
}
