#include "screens/MapPackPage.h"

#include <memory>

#include "core/Game.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "screens/Menu.h"
#include "screens/MenuActions.h"

namespace {
std::unique_ptr<Button> packOpener(const std::string& imagePath, int width, int height, MapPack* pack)
{
    // Packs stay alive as long as their list, which outlives every menu page.
    return std::make_unique<Button>(imagePath, 1, 0, 0, width, height, 0.0,
                                    [pack](int32_t) { openMapSelect(pack); }, 0, false);
}
}

void MapPackPage::build(Menu& menu, MapPacks& packs)
{
    menu.scrollOffset = 0.0;
    int k = 0;
    for (const auto& pack : packs.packs) {
        if (!pack->visible)
            continue;
        auto button = packOpener("xml/" + pack->path + "mappack.png", 150, 150, pack.get());
        button->setPosition(50 + 200 * k, 50);
        menu.texts.push_back(std::make_unique<DrawableText>(60 + 200 * k, 170, pack->percentText(), 1.0));
        menu.packItems.push_back(std::move(button));
        ++k;
    }

    const PlayerProgress* progress = menu.game.progress;
    if (menu.pageId != MenuPage::DownloadMaps && progress && progress->first_start && !packs.packs.empty()) {
        auto bubble = packOpener("gfx/bouble.png", 256, 128, packs.packs.front().get());
        bubble->setPosition(100, 150);
        menu.packItems.push_back(std::move(bubble));
        menu.texts.push_back(std::make_unique<DrawableText>(170, 215, "Start here", 1.0));
    }
}
