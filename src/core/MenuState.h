#pragma once
#include "core/GameState.h"
#include "screens/Menu.h"

// The front-end menu: its pages, scene and navigation live in the Menu.
class MenuState : public GameState {
public:
    MenuState();
    void update() override { menu.update(); }
    void render() override { menu.render(); }

    Menu menu;
};
