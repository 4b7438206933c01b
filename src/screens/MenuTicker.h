#pragma once
// The arcade edition's high-score ticker over the menu: one line of the table
// at a time slides down from above the top edge, stays about 200 frames and
// slides back up; then the next line (1 to 9, round again) follows. Its state
// is shared by every menu for the program's lifetime, so the ticker goes on
// where it was when the player comes back from a level.
#include <cstdint>
#include <string>

struct MenuTicker {
    // Draws text (nothing when empty) across a screen longSide pixels wide and
    // moves on one frame.
    void draw(const std::string& text, int32_t longSide);

    int32_t line = 1;
    int32_t target = 50;
    int32_t frames = 200;
    int32_t y = -100;
};

MenuTicker& menuTicker();
