#include "screens/EggPage.h"

#include <memory>

#include "core/Button.h"
#include "core/Drawable.h"
#include "core/DrawableText.h"
#include "core/Game.h"
#include "core/LinkSettings.h"
#include "progress/PlayerProgress.h"
#include "screens/Menu.h"

void EggPage::build(Menu& menu)
{
    menu.eggDirX = 1;
    menu.eggDirY = 0;
    menu.eggTick = 0;
    menu.eggPhase = 0;
    menu.eggToggle = false;

    PlayerProgress* progress = menu.game.progress;
    const int32_t found = progress ? progress->eggList.foundCount() : 0;
    const int32_t count = progress ? progress->eggList.count() : EggList::kEggCount;
    // Text scale 1 like every menu text: texts already grow with the screen.
    menu.texts.push_back(std::make_unique<DrawableText>(
        20, 20, "Balls found: " + std::to_string(found) + "/" + std::to_string(count), 1.0));

    // Every found egg shows the same picture from the same place; the march
    // moves them together and stops them one after another.
    for (int32_t i = 0; i < found; ++i) {
        auto egg = std::make_unique<Drawable>("/gfx/world/egg/0.png", 1, 0, 0, 32, 32, 1.0);
        egg->position = Vector2(30, 70);
        menu.eggDecorations.push_back(std::move(egg));
    }

    menu.trophyItems.push_back(std::make_unique<Button>("twitter", "menu", 1, 0, 0, 28, 29, 0.0, shareEggCount, 410,
                                                        truncateToInt(menu.height() - 60), false));
}

std::string EggPage::shareAddress(int32_t found)
{
    return linkSetting("egg_share_prefix") + std::to_string(found) + linkSetting("egg_share_suffix");
}

void shareEggCount()
{
    Game* game = Game::existing();
    const int32_t found = game && game->progress ? game->progress->eggList.foundCount() : 0;
    openLink(EggPage::shareAddress(found));
}
