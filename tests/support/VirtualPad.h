#pragma once
// A game pad plugged in through SDL's virtual joysticks: a game controller SDL
// knows, driven button by button and axis by axis, read by the game-pad library
// like any real pad. SDL axes: up and left negative.
#include <SDL.h>

class VirtualPad {
public:
    VirtualPad();    // plugs the pad in
    ~VirtualPad();   // unplugs it
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool plugged() const { return joystick_ != nullptr; }
    void button(SDL_GameControllerButton b, bool down);
    void axis(SDL_GameControllerAxis a, int16_t value);
    void release();   // every button up, every stick centred, triggers free
    void unplug();

private:
    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID id_ = -1;
    bool subsystem_ = false;
};
