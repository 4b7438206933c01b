/*
 * Maps each listed page id to a new page of its class for the given navigator; the page comes back
 * unbuilt, with build() left to the caller.
 */
#include "screens/MenuPageFactory.h"

#include "screens/AchievementPage.h"
#include "screens/DownloadPage.h"
#include "screens/EggPage.h"
#include "screens/MainPage.h"
#include "screens/MapPackPage.h"
#include "screens/MapSelectPage.h"
#include "screens/OptionsPage.h"
#include "screens/TrophyPage.h"

std::unique_ptr<MenuPage> makeMenuPage(int32_t id, MenuNavigator& menu)
{
    switch (id) {
    case MenuPage::Main: return std::make_unique<MainPage>(menu);
    case MenuPage::Options: return std::make_unique<OptionsPage>(menu);
    case MenuPage::MapPack: return std::make_unique<MapPackPage>(menu);
    case MenuPage::MapSelect: return std::make_unique<MapSelectPage>(menu);
    case MenuPage::Achievement: return std::make_unique<AchievementPage>(menu);
    case MenuPage::Trophy: return std::make_unique<TrophyPage>(menu);
    case MenuPage::Egg: return std::make_unique<EggPage>(menu);
    case MenuPage::DownloadMaps: return std::make_unique<DownloadPage>(menu);
    // Ids 6, 7, 8 and any unlisted value give null, which callers must check.
    default: return nullptr;
    }
}
