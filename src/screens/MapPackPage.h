#pragma once
// The map-pack page: one button per visible built-in pack with its completion
// below it, in one row that scrolls sideways, ending with the way to the
// download page; on the player's first start a "Start here" bubble that opens
// the first pack. The selection starts on the first pack not completed yet.
#include "screens/MenuPage.h"

class MapPack;
class MapPacks;

class MapPackPage : public MenuPage {
public:
    explicit MapPackPage(MenuNavigator& menu) : MenuPage(menu, MapPack, ScrollLayout::oneRow(false)) {}

    const char* entryEvent() const override { return "Entered MapPack Menu"; }
    void build() override;
    void preselected() override;

protected:
    MapPackPage(MenuNavigator& menu, int32_t id, ScrollLayout scroll) : MenuPage(menu, id, scroll) {}
    // One button per visible pack of packs, its completion below it; returns how many.
    int addPacks(MapPacks& packs);
    // A button of the picture at imagePath that shows pack's maps.
    std::unique_ptr<Button> packOpener(const std::string& imagePath, int width, int height, ::MapPack* pack);
};
