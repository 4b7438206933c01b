#include "screens/MapPackPage.h"

#include <memory>

#include "core/Game.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "screens/Menu.h"
#include "screens/MenuActions.h"

namespace {
constexpr int kBubbleX = 120;
constexpr int kBubbleY = 202;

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

    // The list of the built-in packs ends with the way to download more.
    if (menu.pageId == MenuPage::MapPack) {
        auto download = std::make_unique<Button>("download", "menu", 1, 0, 0, 64, 64, 0.0, showDownloadPage, false);
        download->setPosition(50 + 200 * k + 43, 50 + 43);
        menu.texts.push_back(std::make_unique<DrawableText>(50 + 200 * k + 35, 170, "Download", 1.0));
        menu.packItems.push_back(std::move(download));
    }

    const PlayerProgress* progress = menu.game.progress;
    if (menu.pageId != MenuPage::DownloadMaps && progress && progress->first_start && !packs.packs.empty()) {
        // At half size just below the first pack, its tail pointing up at it: it
        // covers neither the pack nor the back button, and its text is dark on
        // the light bubble.
        auto bubble = packOpener("gfx/bouble.png", 256, 128, packs.packs.front().get());
        bubble->setScale(0.5);
        bubble->setPosition(kBubbleX, kBubbleY);
        menu.packItems.push_back(std::move(bubble));
        auto text = std::make_unique<DrawableText>(kBubbleX, kBubbleY + 31, "Start here", 1.0);
        text->setBoxSize(Size16{128, 10});
        text->alignment = 1;
        text->setPanelColour();
        menu.texts.push_back(std::move(text));
    }
}
