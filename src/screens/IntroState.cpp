#include "screens/IntroState.h"

#include "screens/Intro.h"

IntroState::IntroState(const ScreenContext& context) : GameState(INTRO), context(context) {}

IntroState::~IntroState() = default;

Intro& IntroState::ensureIntro()
{
    if (!intro)
        intro = std::make_unique<Intro>(context);
    return *intro;
}

void IntroState::update()
{
    // The intro's update may end this state: nothing of it is touched afterwards.
    ensureIntro().update();
}

void IntroState::render(const DrawContext& ctx) { ensureIntro().render(ctx); }

std::unique_ptr<GameState> IntroState::onScreenSizeChanged()
{
    if (intro)
        intro->layOutAgain();
    return nullptr;
}
