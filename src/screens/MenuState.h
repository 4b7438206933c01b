#pragma once
#include "core/GameState.h"
#include "screens/Menu.h"

// The front-end menu: its pages, scene and navigation live in the Menu.
class MenuState : public GameState {
public:
    MenuState();
    void update() override { menu.update(); }
    void render() override { menu.render(); }
    std::optional<std::string> music() const override { return "sfx/bgm/menu.ogg"; }
    Menu* currentMenu() override { return &menu; }
    // The menu is built again for the new size.
    std::unique_ptr<GameState> onScreenSizeChanged() override { return std::make_unique<MenuState>(); }
    void onBack() override { menu.onBack(); }

    Menu menu;
};
