#include "screens/IntroState.h"

#include "core/Game.h"
#include "screens/Intro.h"

IntroState::IntroState() : GameState(INTRO) {}

IntroState::~IntroState() = default;

Intro& IntroState::ensureIntro()
{
    if (!intro)
        intro = std::make_unique<Intro>(*Game::instance());
    return *intro;
}

void IntroState::update()
{
    // The intro's update may end this state: nothing of it is touched afterwards.
    ensureIntro().update();
}

void IntroState::render() { ensureIntro().render(); }
