// A confirm key already held when the first-start slide show begins does not
// skip it, however long it is held: skipping takes fresh presses.
#include <gtest/gtest.h>

#include <SDL.h>

#include "core/Game.h"
#include "core/GameState.h"
#include "core/IntroState.h"
#include "screens/Intro.h"
#include "support/E2EHarness.h"

namespace {

Intro* currentIntro()
{
    Game* game = Game::existing();
    if (!game || !game->state || game->state->type != GameState::INTRO)
        return nullptr;
    return static_cast<IntroState*>(game->state.get())->intro.get();
}

} // namespace

TEST(IntroHeldConfirm, AConfirmHeldFromBeforeTheIntroNeedsAFreshPress)
{
    E2EHarness run;   // a first start: the intro follows the splash
    run.setWindowSize(480, 320);
    run.keyDown(1, SDL_SCANCODE_RETURN);   // before the splash is gone
    bool introWhileHeld = false;
    size_t picturesWhileHeld = 0;
    int stateAfterPresses = -1;
    run.at(2400, [&] {
        const Intro* intro = currentIntro();
        introWhileHeld = intro != nullptr;
        picturesWhileHeld = intro ? intro->slides.size() : 0;
    });
    run.keyUp(2400, SDL_SCANCODE_RETURN);
    // Two fresh presses: the first may only bring up the skip button, the second skips.
    run.keyTap(2600, SDL_SCANCODE_RETURN, 100);
    run.keyTap(3000, SDL_SCANCODE_RETURN, 100);
    run.at(3400, [&] {
        stateAfterPresses = Game::instance()->state->type;
        Game::instance()->quit();
    });
    EXPECT_EQ(run.run(), 0);
    EXPECT_TRUE(introWhileHeld) << "the held press skipped the intro";
    EXPECT_EQ(picturesWhileHeld, 8u) << "the held press moved the show on";
    EXPECT_EQ(stateAfterPresses, GameState::MENU) << "fresh presses skip";
}
