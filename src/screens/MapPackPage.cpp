#include "screens/MapPackPage.h"

#include <algorithm>
#include <memory>

#include "core/Engine.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "screens/MenuActions.h"

namespace {
constexpr int kBubbleX = 120;
constexpr int kBubbleY = 202;
constexpr int32_t kPackComplete = 10000;
}

std::unique_ptr<Button> MapPackPage::packOpener(const std::string& imagePath, int width, int height, ::MapPack* pack)
{
    // Packs stay alive as long as their list, which outlives every menu page.
    return std::make_unique<Button>(imagePath, 1, 0, 0, width, height, 0.0,
                                    [&menu = menu, pack](int32_t) { openMapSelect(menu, pack); }, 0, false);
}

int MapPackPage::addPacks(MapPacks& packs)
{
    menu.pageScroll().offset = 0.0;
    int k = 0;
    for (const auto& pack : packs.packs) {
        if (!pack->visible)
            continue;
        const std::string picture = "xml/" + pack->path + "mappack.png";
        auto button = packOpener(picture, 150, 150, pack.get());
        button->setPosition(50 + 200 * k, 50);
        menu.addText(std::make_unique<DrawableText>(60 + 200 * k, 170, pack->percentText(), 1.0));
        if (!button->texture || button->texture->getWidth() == 0) {
            // A downloaded pack whose picture was refused or never sent: its name
            // in the middle of its button, which would show nothing else. (The
            // built-in packs keep theirs in the art set's folder, which the
            // texture finds and a plain file check would not.)
            auto name = std::make_unique<DrawableText>(50 + 200 * k, 115, pack->name, 1.0);
            name->setBoxSize(Size16{150, 20});
            name->alignment = 1;
            menu.addText(std::move(name));
        }
        buttons.push_back(std::move(button));
        ++k;
    }
    return k;
}

void MapPackPage::build()
{
    PlayerProgress* progress = menu.context.progress;
    if (!progress)
        return;
    MapPacks& packs = progress->mapPacks;
    const int k = addPacks(packs);

    // The list of the built-in packs ends with the way to download more.
    auto download = std::make_unique<Button>("download", "menu", 1, 0, 0, 64, 64, 0.0, menu.opener(DownloadMaps),
                                             false);
    download->setPosition(50 + 200 * k + 43, 50 + 43);
    menu.addText(std::make_unique<DrawableText>(50 + 200 * k + 35, 170, "Download", 1.0));
    buttons.push_back(std::move(download));

    if (progress->statistics().first_start && !packs.packs.empty()) {
        // At half size just below the first pack, its tail pointing up at it: it
        // covers neither the pack nor the back button, and its text is dark on
        // the light bubble.
        auto bubble = packOpener("gfx/bouble.png", 256, 128, packs.packs.front().get());
        bubble->setScale(0.5);
        bubble->setPosition(kBubbleX, kBubbleY);
        buttons.push_back(std::move(bubble));
        auto text = std::make_unique<DrawableText>(kBubbleX, kBubbleY + 31, "Start here", 1.0);
        text->setBoxSize(Size16{128, 10});
        text->alignment = 1;
        text->setPanelColour();
        menu.addText(std::move(text));
    }
}

void MapPackPage::preselected()
{
    menu.pageScroll().autoScroll = true;
    int32_t steps = 0;
    int32_t shownPacks = 0;
    if (const PlayerProgress* progress = menu.context.progress) {
        for (const auto& pack : progress->mapPacks.packs) {
            if (pack->percentComplete() != kPackComplete)
                break;
            ++steps;
        }
        for (const auto& pack : progress->mapPacks.packs)
            shownPacks += pack->visible ? 1 : 0;
    }
    // The walk stays on the packs: the download button after them is no pack.
    menu.walkSelection(std::min(steps, std::max(shownPacks - 1, 0)));
}
