#pragma once
#include "core/GameState.h"

// The first-start slide show. The slides themselves come with the screens.
class IntroState : public GameState {
public:
    IntroState() : GameState(INTRO) {}
    void update() override {}
    void render() override {}
};
