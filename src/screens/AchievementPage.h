#pragma once
// The achievement page of the menu: one square button per achievement record on
// the record grid; pressing one shows the record's name and its third text with
// a "next" button back to the page. The game defines no achievement, so the page
// shows only its back button.
#include <cstdint>

#include "screens/MenuPage.h"

class AchievementPage : public MenuPage {
public:
    explicit AchievementPage(MenuNavigator& menu) : MenuPage(menu, Achievement, ScrollLayout::twoRows(true)) {}

    const char* entryEvent() const override { return "Entered Achievment Menu"; }
    void build() override;

    // The detail view of record index in place of the page's buttons and texts.
    void showRecord(int32_t index);
};
