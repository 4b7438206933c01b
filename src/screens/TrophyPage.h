#pragma once
// The trophy page of the menu: one button with the trophy's picture for every
// trophy found, on the record grid, and the way to the egg page after them;
// pressing a trophy shows its name, description and picture, with a back button
// that returns to the page.
#include <cstdint>

#include "screens/MenuPage.h"

class TrophyPage : public MenuPage {
public:
    explicit TrophyPage(MenuNavigator& menu) : MenuPage(menu, Trophy, ScrollLayout::twoRows(true)) {}

    const char* entryEvent() const override { return "Entered Tropy Menu"; }
    void build() override;

    // The detail view of trophy index (its place in the whole trophy list) in
    // place of the page's buttons and texts.
    void showTrophy(int32_t index);
};
