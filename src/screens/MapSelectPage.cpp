/*
 * Builds the map-select grid for the pack chosen in the play context: each visible map gets a
 * square button, five star decorations and its number, filled two rows per column. Unlocked
 * squares start their map by its index in the pack's full list, so hidden maps do not shift the
 * indices of the others. preselected moves the selection forward past the leading completed maps.
 */
#include "screens/MapSelectPage.h"

#include <memory>

#include "core/Engine.h"
#include "progress/MapData.h"
#include "progress/MapPacks.h"
#include "screens/MenuActions.h"

std::string MapSelectPage::starSheet(int32_t star, int32_t difficulty)
{
    // Difficulty counts half stars: at difficulty 5, stars 0 and 1 (2*s < 4) are full, star 2 (4
    // == 4) is half and stars 3 and 4 are white.
    if (2 * star < difficulty - 1)
        return "star_full";
    if (2 * star == difficulty - 1)
        return "star_half";
    return "star_full_white";
}

void MapSelectPage::build()
{
    menu.pageScroll().reset();

    ::MapPack* pack = menu.context.play.pack();
    if (!pack)
        return;
    const auto& maps = pack->loadMaps(true);
    int j = 0;
    for (size_t index = 0; index < maps.size(); ++index) {
        const MapData& map = *maps[index];
        if (!map.visible)
            continue;
        // The j-th visible map goes to column j/2 and row j%2, so the fifth one (j 4) lands in
        // column 2, top row, at x 250.
        const int column = j / 2;
        const int row = j % 2;
        std::unique_ptr<Button> button;
        if (map.unlocked) {
            button = std::make_unique<Button>(map.completed ? "square_free" : "square", "menu", 1, 0, 0, 64, 64, 0.0,
                                              [&menu = menu](int32_t at) { startMapByIndex(menu, at); },
                                              static_cast<int32_t>(index), false);
        } else {
            button = std::make_unique<Button>("square_locked", "menu", 1, 0, 0, 64, 64, 0.0, Button::Callback(),
                                              false);
        }
        button->setPosition(50 + 100 * column, 50 + 100 * row);
        buttons.push_back(std::move(button));

        for (int s = 0; s < 5; ++s)
            decorations.push_back(std::make_unique<Drawable>(starSheet(s, map.difficulty), "menu", 1, 0, 0, 16, 16, 1.0,
                                                           42 + 16 * s + 100 * column, 50 + 100 * row));
        const int number = j + 1;
        // Two-digit numbers move 7 units left so they stay centred on the square.
        const int numberX = 75 + 100 * column - (number >= 10 ? 7 : 0);
        menu.addText(std::make_unique<DrawableText>(numberX, 75 + 100 * row, number, 1.0, false));
        ++j;
    }
}

void MapSelectPage::preselected()
{
    menu.pageScroll().autoScroll = true;
    int32_t steps = 0;
    if (::MapPack* pack = menu.context.play.pack())
        for (const auto& map : pack->loadMaps(true)) {
            if (!map->completed)
                break;
            ++steps;
        }
    menu.walkSelection(steps);
}

std::unique_ptr<Button> MapSelectPage::makeBackButton()
{
    return menu.makeBackButton(73, menu.opener(MapPack));
}

void MapSelectPage::onBack()
{
    menu.switchMenu(MapPack);
}
