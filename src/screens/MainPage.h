#pragma once
// The menu's home page: the start button, a column of small buttons on the left
// (guide, options, trophies, intro), a column of link buttons on the right (the
// Ogg Vorbis notice, the social page, sharing), the player's completion text and
// one statistics line. The settings section "menu" switches its parts on and off.
class Menu;

namespace MainPage {
void build(Menu& menu);
}

// Button callbacks of the main page.
void showIntro();
void showOggNotice();
void openSocialPage();
void openShareLink();
