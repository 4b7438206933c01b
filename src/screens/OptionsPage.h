#pragma once
// The options page: the input method (accelerometer, touch, finger, game pad,
// keyboard) with a check mark on the one in force, and the music and effects
// mute toggles. Every change is written to the player's options file at once.
#include <cstdint>

class Button;
class Menu;

namespace OptionsPage {
void build(Menu& menu);
// Makes method the input method in force and saves it; the page is rebuilt
// with the new check mark when the menu is up.
void chooseInputMethod(int32_t method);
// Flip the mute and show it on the toggle (frame 1 while muted).
void toggleMusic(Button& toggle);
void toggleEffects(Button& toggle);
}

void chooseAccelerometer();
void chooseTouch();
void chooseFinger();
void chooseGamepad();
void chooseKeyboard();
