#pragma once
// The map-download page: the downloaded packs (listed like the map-pack page's)
// and a button that asks for a web address or a short pack code and hands it to
// the map-pack downloader.
#include <cstdint>
#include <string>

#include "screens/MapPackPage.h"

class DownloadPage : public MapPackPage {
public:
    explicit DownloadPage(MenuNavigator& menu) : MapPackPage(menu, DownloadMaps, ScrollLayout::oneRow(true)) {}

    const char* entryEvent() const override { return "Entered DownloadMaps Menu"; }
    void build() override;
    void preselected() override {}
    // Appends the add button after the preselection, so it is the last one
    // reached with the keys.
    void entered() override;

    // The add button's action: asks for one line of text and queues it.
    void promptForMapPack();
};
