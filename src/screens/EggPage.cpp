#include "screens/EggPage.h"

#include <memory>

#include "core/Button.h"
#include "core/Drawable.h"
#include "core/DrawableText.h"
#include "core/Engine.h"
#include "core/LinkSettings.h"
#include "progress/PlayerProgress.h"
#include "screens/MainPage.h"

void EggPage::build()
{
    march = March{};

    PlayerProgress* progress = menu.context.progress;
    const int32_t found = progress ? progress->eggList.foundCount() : 0;
    const int32_t count = progress ? progress->eggList.count() : EggList::kEggCount;
    // Text scale 1 like every menu text: texts already grow with the screen.
    menu.addText(std::make_unique<DrawableText>(
        20, 20, "Balls found: " + std::to_string(found) + "/" + std::to_string(count), 1.0));

    // Every found egg shows the same picture from the same place; the march
    // moves them together and stops them one after another.
    for (int32_t i = 0; i < found; ++i) {
        auto egg = std::make_unique<Drawable>("/gfx/world/egg/0.png", 1, 0, 0, 32, 32, 1.0);
        egg->position = Vector2(30, 70);
        decorations.push_back(std::move(egg));
    }

    // Shared only where the main page shares too.
    if (MainPage::shareOffered())
        buttons.push_back(std::make_unique<Button>("twitter", "menu", 1, 0, 0, 28, 29, 0.0,
                                                   [this] { shareEggCount(); }, 410,
                                                   truncateToInt(menu.height() - 60), false));
}

std::string EggPage::shareAddress(int32_t found)
{
    return linkSetting("egg_share_prefix") + std::to_string(found) + linkSetting("egg_share_suffix");
}

void EggPage::shareEggCount()
{
    const PlayerProgress* progress = menu.context.progress;
    openLink(shareAddress(progress ? progress->eggList.foundCount() : 0));
}

void EggPage::update()
{
    ++march.tick;
    ++march.phase;
    const bool turnTick = march.tick % 32 == 0;
    int32_t k = 0;
    for (auto& egg : decorations) {
        ++k;
        if (march.tick / 32 > k)
            continue;
        // Eggs live in menu units like everything the menu draws: the march has
        // the same path and speed at every screen size and stays on screen.
        egg->position.x += march.dirX * 0.7;
        egg->position.y += march.dirY;
        if (!turnTick)
            continue;
        // A turn applies at once to the eggs after this one.
        const double lastX = decorations.back()->position.x;
        if (march.dirX == 1 && lastX > 350.0) {
            march.dirX = 0;
            march.dirY = 1;
            march.phase = 0;
        } else if (march.dirY == 1 && march.dirX == 0 && march.phase > 16) {
            march.dirY = 0;
            march.toggle = !march.toggle;
            march.dirX = march.toggle ? -1 : 1;
        } else if (march.dirX == -1 && lastX < 80.0) {
            march.dirX = 0;
            march.dirY = 1;
            march.phase = 0;
        }
    }
}
