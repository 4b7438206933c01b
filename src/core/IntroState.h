#pragma once
#include "core/GameState.h"

// The first-start slide show. The slides themselves come with the screens.
class IntroState : public GameState {
public:
    IntroState() : GameState(INTRO) {}
    void update() override {}
    void render() override {}
    std::optional<std::string> music() const override { return "sfx/bgm/intro.ogg"; }
    // The slide show starts again at the new size.
    std::unique_ptr<GameState> onScreenSizeChanged() override { return std::make_unique<IntroState>(); }
};
