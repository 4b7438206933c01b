#pragma once
#include "core/GameState.h"

// The front-end menu. The menu pages themselves come with the screens.
class MenuState : public GameState {
public:
    MenuState() : GameState(MENU) {}
    void update() override {}
    void render() override {}
};
