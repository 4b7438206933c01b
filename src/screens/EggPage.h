#pragma once
// The egg page of the menu: how many of the hundred eggs the player has found,
// one egg picture per found egg, which the page's march spreads into a line
// across the screen, and a button that shares the count through the player's
// browser where the main page offers sharing.
#include <cstdint>
#include <string>

#include "screens/MenuPage.h"

class EggPage : public MenuPage {
public:
    explicit EggPage(MenuNavigator& menu) : MenuPage(menu, Egg) {}

    const char* entryEvent() const override { return "Entered Egg Menu"; }
    void build() override;
    // One step of the march.
    void update() override;

    // The share button's action: opens the share address for the eggs found.
    void shareEggCount();
    // The share address for found eggs: the "egg_share_prefix" link, the number in
    // decimal, then the "egg_share_suffix" link.
    static std::string shareAddress(int32_t found);

    // The eggs march right, down, left, down, right...; each stops in turn, the
    // first first, every 32 ticks, so they spread along the path.
    struct March {
        int32_t dirX = 1;
        int32_t dirY = 0;
        int32_t tick = 0;
        int32_t phase = 0;      // ticks since the march last turned down
        bool toggle = false;    // the next horizontal direction: true left, false right
    };
    March march;
};
