// A confirm key or pad A already held when the first-start slide show begins
// does not skip it, however long it is held: skipping takes fresh presses.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>

#include "game/Game.h"
#include "core/GameState.h"
#include "screens/Intro.h"
#include "screens/IntroState.h"
#include "support/E2EHarness.h"
#include "support/platform_env.h"
#include "support/VirtualPad.h"

namespace {

Intro* currentIntro()
{
    Game* game = Game::existing();
    if (!game || !game->currentState() || game->currentState()->type != GameState::INTRO)
        return nullptr;
    return static_cast<IntroState*>(game->currentState())->intro.get();
}

} // namespace

TEST(IntroHeldConfirm, AConfirmHeldFromBeforeTheIntroNeedsAFreshPress)
{
    for (bool pad : {false, true}) {
        SCOPED_TRACE(pad ? "pad A" : "Return");
        E2EHarness run;   // a first start: the intro follows the splash
        run.setWindowSize(480, 320);
        std::unique_ptr<VirtualPad> virtualPad;
        bool gameSeen = false;
        if (pad) {
            run.at(1, [&] { virtualPad = std::make_unique<VirtualPad>(); });
            run.everyYield([&](uint64_t) {
                gameSeen = gameSeen || Game::existing();
                if (gameSeen && !Game::existing())
                    virtualPad.reset();   // the pad goes before the platform does
            });
        }
        const auto hold = [&](bool down) {
            if (!pad)
                testsupport::pushKey(SDL_SCANCODE_RETURN, down);
            else if (virtualPad)
                virtualPad->button(SDL_CONTROLLER_BUTTON_A, down);
        };
        run.at(2, [&] { hold(true); });   // before the splash is gone
        bool introWhileHeld = false;
        size_t picturesWhileHeld = 0;
        int stateAfterPresses = -1;
        run.at(2400, [&] {
            const Intro* intro = currentIntro();
            introWhileHeld = intro != nullptr;
            picturesWhileHeld = intro ? intro->slides.size() : 0;
            hold(false);
        });
        // Two fresh presses: the first may only bring up the skip button, the second skips.
        for (uint64_t at : {2600, 3000}) {
            run.at(at, [&] { hold(true); });
            run.at(at + 100, [&] { hold(false); });
        }
        run.at(3400, [&] {
            stateAfterPresses = Game::instance()->currentState()->type;
            Game::instance()->quit();
        });
        EXPECT_EQ(run.run(), 0);
        EXPECT_TRUE(introWhileHeld) << "the held press skipped the intro";
        EXPECT_EQ(picturesWhileHeld, 8u) << "the held press moved the show on";
        EXPECT_EQ(stateAfterPresses, GameState::MENU) << "fresh presses skip";
    }
}
