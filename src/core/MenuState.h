#pragma once
#include "core/GameState.h"

// The front-end menu. The menu pages themselves come with the screens.
class MenuState : public GameState {
public:
    MenuState() : GameState(MENU) {}
    void update() override {}
    void render() override {}
    std::optional<std::string> music() const override { return "sfx/bgm/menu.ogg"; }
    // The menu is built again for the new size.
    std::unique_ptr<GameState> onScreenSizeChanged() override { return std::make_unique<MenuState>(); }
};
