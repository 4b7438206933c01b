#pragma once
// The map-select page of the game's current pack: a grid of map squares in two
// rows that scrolls sideways, each with its number and five difficulty stars;
// completed maps show a free square, locked ones a locked square that starts
// nothing. The selection starts on the first map not completed yet; its back
// button and the back key lead to the map-pack page.
#include <cstdint>
#include <string>

#include "screens/MenuPage.h"

class MapSelectPage : public MenuPage {
public:
    explicit MapSelectPage(MenuNavigator& menu) : MenuPage(menu, MapSelect, ScrollLayout::twoRows(false)) {}

    const char* entryEvent() const override { return "Entered MapSelect Menu"; }
    void build() override;
    void preselected() override;
    std::unique_ptr<Button> makeBackButton() override;
    void onBack() override;

    // The star picture of star s (0 to 4) for difficulty d in half stars (0 to 10).
    static std::string starSheet(int32_t star, int32_t difficulty);
};
