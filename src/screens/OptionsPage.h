#pragma once
// The options page: the input method (accelerometer, touch, finger, game pad,
// keyboard) with a check mark on the one in force, the music and effects
// mute toggles, and where the game has a window the switch between full
// screen and the window, placed on the menu's grid. Every change is written at
// once: the input method and the mutes to the player's options file, the
// window's state to the statistics the next start reads.
#include <cstdint>

#include "screens/MenuPage.h"

class OptionsPage : public MenuPage {
public:
    explicit OptionsPage(MenuNavigator& menu) : MenuPage(menu, Options) {}

    const char* entryEvent() const override { return "Entered Options Menu"; }
    void build() override;

    // Makes method the input method in force and saves it; the page is built
    // again with the new check mark.
    void chooseInputMethod(int32_t method);
    // Flip the mute and show it on the toggle (frame 1 while muted).
    void toggleMusic(Button& toggle);
    void toggleEffects(Button& toggle);
    // Full screen to a window or back, stored for the next start.
    void switchScreenMode();
};
