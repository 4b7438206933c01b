// The arcade give-up prompt and the back key, end to end: while the prompt waits
// for continue or give up, Escape, Backspace and the other back keys do nothing
// and the score counter is not drawn over it;
// the prompt still answers, and a game closed while it is up files the run
// without a name.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "core/GameState.h"
#include "game/Game.h"
#include "platform/Font.h"
#include "screens/ArcadeSession.h"
#include "support/E2EHarness.h"
#include "support/MenuRun.h"
#include "support/ScopedEnv.h"
#include "support/platform_env.h"

namespace {

using testsupport::pushKey;

constexpr uint64_t kStep = menurun::kStepMs;

// Holds the first give-up key and taps the second, as an arcade player gives up a level.
void giveUpKeys(E2EHarness& run, uint64_t ms)
{
    run.keyDown(ms, SDL_SCANCODE_F9);
    run.keyTap(ms + 2 * kStep, SDL_SCANCODE_F12);
    run.keyUp(ms + 6 * kStep, SDL_SCANCODE_F9);
}

struct PromptRun {
    bool promptSeen = false;
    bool stillInLevel = false;      // after the back key
    bool stillPending = false;
    size_t partsAfterBack = 99;     // no continue was charged: only the earlier level's part
    bool nameEntryAfterGiveUp = false;
    bool done = false;
};

} // namespace

TEST(ArcadeGiveUpPrompt, TheBackKeyDoesNothingWhileThePromptWaits)
{
    const struct {
        const char* name;
        int backKey;
        bool answerGiveUp;   // else the game is closed with the prompt up
    } cases[] = {
        {"Escape, then give up", SDL_SCANCODE_ESCAPE, true},
        {"Backspace, then give up", SDL_SCANCODE_BACKSPACE, true},
        {"Escape, then the window closed", SDL_SCANCODE_ESCAPE, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        E2EHarness run;
        run.setWindowSize(480, 320);
        menurun::skipFirstStart(run);
        testsupport::writeFile(run.userRoot() + "/xq_persistence/game.xml",
                               "<?xml version=\"1.0\" ?>\n<Persistence arcade_enabled=\"1\" />\n");
        testsupport::writeFile(run.userRoot() + "/promocodes.txt", "ONLY-CODE");
        // A receipt goes to a scheduler that is not there, never to the machine's printer.
        testsupport::TempDir home;
        testsupport::ScopedEnv env;
        env.set("CUPS_SERVER", home.path() + "/no-scheduler.sock");
        env.set("HOME", home.path());

        run.startPackLevel(menurun::kMenuUpMs, 0, 0);
        giveUpKeys(run, menurun::kMenuUpMs + 30 * kStep);
        PromptRun seen;
        bool counterOverPrompt = false;
        font::setTextObserver([&](const font::TextDrawn& t) {
            const ArcadeSession* arcade = E2EHarness::arcadeSession();
            if (arcade && arcade->promptPending() && t.text.find("Total Score") != std::string::npos)
                counterOverPrompt = true;
        });
        uint64_t promptAt = 0;
        uint64_t answerAt = 0;
        run.everyYield([&](uint64_t t) {
            Game* game = Game::existing();
            ArcadeSession* arcade = E2EHarness::arcadeSession();
            if (!game || !arcade || seen.done)
                return;
            if (!seen.promptSeen) {
                // A level passed just before: its part still counts up on the
                // counter when the prompt comes.
                if (arcade->counter.entry.parts.empty())
                    arcade->counter.addPart(1234);
                if (!arcade->promptPending())
                    return;
                seen.promptSeen = true;
                promptAt = t;
                return;
            }
            // The back key pressed and let go once the prompt is up.
            if (t >= promptAt + 4 * kStep && t < promptAt + 5 * kStep)
                pushKey(c.backKey, true);
            if (t >= promptAt + 7 * kStep && t < promptAt + 8 * kStep)
                pushKey(c.backKey, false);
            if (t < promptAt + 20 * kStep)
                return;
            if (!seen.stillInLevel && seen.partsAfterBack == 99) {
                seen.stillInLevel = game->currentState() && game->currentState()->type == GameState::INGAME;
                seen.stillPending = arcade->promptPending();
                seen.partsAfterBack = arcade->counter.entry.parts.size();
                if (!c.answerGiveUp) {
                    seen.done = true;
                    game->quit();
                    return;
                }
                answerAt = t;
                return;
            }
            // The answer: the first give-up key held, the second tapped.
            const struct { uint64_t steps; int scancode; bool down; } answer[] = {
                {1, SDL_SCANCODE_F9, true}, {3, SDL_SCANCODE_F12, true},
                {5, SDL_SCANCODE_F12, false}, {7, SDL_SCANCODE_F9, false}};
            for (const auto& a : answer)
                if (t >= answerAt + a.steps * kStep && t < answerAt + (a.steps + 1) * kStep)
                    pushKey(a.scancode, a.down);
            if (arcade->nameEntryOpen()) {
                seen.nameEntryAfterGiveUp = true;
                seen.done = true;
                game->quit();
            }
        });
        run.quitAt(menurun::kMenuUpMs + 400 * kStep);
        EXPECT_EQ(run.run(), 0);
        font::setTextObserver({});
        ASSERT_TRUE(seen.promptSeen) << "the give-up keys brought up no prompt";
        EXPECT_FALSE(counterOverPrompt) << "the score counter is drawn over the prompt's words";
        EXPECT_TRUE(seen.stillInLevel) << "the back key left the level";
        EXPECT_TRUE(seen.stillPending) << "the back key dropped the prompt";
        EXPECT_EQ(seen.partsAfterBack, 1u) << "a back key is no answer: nothing charged, nothing counted";
        const std::string table = testsupport::readFile(run.userRoot() + "/arcade.highscore");
        if (c.answerGiveUp) {
            EXPECT_TRUE(seen.nameEntryAfterGiveUp) << "the prompt still answers give up";
            // The name entry opened and printed: the voucher was taken.
            EXPECT_EQ(testsupport::readFile(run.userRoot() + "/promocodes.txt"), "");
        } else {
            // Closed with the prompt up: the run is filed without a name.
            EXPECT_NE(table.find("<Score name=\"\" totalPoints=\"1234\" />"), std::string::npos) << table;
        }
    }
}

// Without the printer library the name entry prints no receipt, so no voucher
// code leaves the voucher file; with it, the last code goes to the receipt.
TEST(ArcadeGiveUpPrompt, NoVoucherIsTakenWithoutThePrinterLibrary)
{
    for (bool printer : {false, true}) {
        SCOPED_TRACE(printer ? "with the printer library" : "without it");
        E2EHarness run;
        run.setWindowSize(480, 320);
        menurun::skipFirstStart(run);
        testsupport::TempDir noLibraries;
        if (!printer)
            run.setExtensionFolder(noLibraries.path());
        testsupport::writeFile(run.userRoot() + "/xq_persistence/game.xml",
                               "<?xml version=\"1.0\" ?>\n<Persistence arcade_enabled=\"1\" />\n");
        testsupport::writeFile(run.userRoot() + "/promocodes.txt", "FIRST-CODE\nLAST-CODE");
        testsupport::TempDir home;
        testsupport::ScopedEnv env;
        env.set("CUPS_SERVER", home.path() + "/no-scheduler.sock");
        env.set("HOME", home.path());

        run.startPackLevel(menurun::kMenuUpMs, 0, 0);
        giveUpKeys(run, menurun::kMenuUpMs + 30 * kStep);
        bool nameEntry = false;
        uint64_t promptAt = 0;
        run.everyYield([&](uint64_t t) {
            ArcadeSession* arcade = E2EHarness::arcadeSession();
            if (!arcade || nameEntry)
                return;
            if (promptAt == 0 && arcade->promptPending())
                promptAt = t;
            // Given up with the give-up keys once the prompt is up.
            const struct { uint64_t steps; int scancode; bool down; } answer[] = {
                {4, SDL_SCANCODE_F9, true}, {6, SDL_SCANCODE_F12, true},
                {8, SDL_SCANCODE_F12, false}, {10, SDL_SCANCODE_F9, false}};
            for (const auto& a : answer)
                if (promptAt && t >= promptAt + a.steps * kStep && t < promptAt + (a.steps + 1) * kStep)
                    pushKey(a.scancode, a.down);
            if (arcade->nameEntryOpen()) {
                nameEntry = true;
                Game::instance()->quit();
            }
        });
        run.quitAt(menurun::kMenuUpMs + 300 * kStep);
        EXPECT_EQ(run.run(), 0);
        ASSERT_TRUE(nameEntry) << "the run did not reach the name entry";
        EXPECT_EQ(testsupport::readFile(run.userRoot() + "/promocodes.txt"),
                  printer ? "FIRST-CODE" : "FIRST-CODE\nLAST-CODE");
    }
}
