// A trophy found in a level is the player's from the level end on, however the
// player leaves the level-end screen: the back key, "exit", or closing the game
// at once. The next start of the game shows it found.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <string>

#include "game/Game.h"
#include "core/GameState.h"
#include "level/Map.h"
#include "progress/PlayerProgress.h"
#include "progress/Trophies.h"
#include "screens/IngameOverlay.h"
#include "screens/IngameState.h"
#include "support/E2EHarness.h"
#include "support/MenuRun.h"
#include "support/PackPlaythrough.h"
#include "support/platform_env.h"
#include "support/ShippedScripts.h"

using namespace playthrough;

namespace fs = std::filesystem;

namespace {

const char* const kTrophy = "Golden Acorn";   // lies on the rock of the first pack's fourth map

enum class Leave { CloseAtOnce, BackKey, ExitButton };

struct FirstRun {
    bool levelEnded = false;
    bool trophyTaken = false;
    bool inMenu = false;
};

// Plays the fourth map by its script, takes the trophy and leaves the level-end
// screen the given way; the game is closed once the menu is up.
FirstRun playAndLeave(E2EHarness& run, Leave leave)
{
    const Level& level = shippedScript(0, "map04.xml");
    FirstRun seen;
    menurun::skipFirstStart(run);
    run.startPackLevel(kLevelStartMs, 0, mapIndexOf(level.file));
    for (const KeyHold& k : level.script) {
        run.keyDown(kLevelStartMs + static_cast<uint64_t>(k.fromTick) * kStepMs, k.scancode);
        run.keyUp(kLevelStartMs + static_cast<uint64_t>(k.toTick) * kStepMs, k.scancode);
    }
    uint64_t endAt = 0;
    run.everyYield([&seen, &endAt, leave](uint64_t t) {
        Game* game = Game::existing();
        if (!game || t < kLevelStartMs)
            return;
        if (!seen.levelEnded) {
            const auto* state = dynamic_cast<IngameState*>(game->currentState());
            if (!state || !state->overlay.isShown() || state->overlay.kind != overlaykind::LevelEnd)
                return;
            seen.levelEnded = true;
            seen.trophyTaken = state->map.foundTrophy() && state->map.foundTrophy()->name == kTrophy;
            endAt = t;
            for (int scancode : {kRight, kLeft, kJump})   // the script's keys let go
                testsupport::pushKey(scancode, false);
            if (leave == Leave::CloseAtOnce)
                game->quit();
            return;
        }
        // The screen's buttons take presses a little after it appeared; a confirm
        // only once every line has been shown for a moment.
        const uint64_t since = (t - endAt) / kStepMs;
        if (leave == Leave::BackKey && (since == 40 || since == 42))
            testsupport::pushKey(SDL_SCANCODE_ESCAPE, since == 40);
        if (leave == Leave::ExitButton && since >= 90 && since < 98 && since % 2 == 0)
            testsupport::pushKey(since < 94 ? SDL_SCANCODE_RIGHT : SDL_SCANCODE_RETURN, since % 4 == 2);
        if (game->currentState() && game->currentState()->type == GameState::MENU) {
            seen.inMenu = true;
            game->quit();
        }
    });
    run.quitAt(kLevelStartMs + static_cast<uint64_t>(level.maxTicks + 200) * kStepMs);
    EXPECT_EQ(run.run(), 0);
    return seen;
}

// Whether the trophy shows as found when the game starts on these player's files.
bool foundAtNextStart(const std::string& userFiles)
{
    E2EHarness run;
    fs::copy(userFiles, run.userRoot(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    bool found = false;
    run.at(menurun::kMenuUpMs, [&found] {
        Trophy* trophy = Game::instance()->progress->trophyList.find(kTrophy);
        found = trophy && trophy->found;
        Game::instance()->quit();
    });
    EXPECT_EQ(run.run(), 0);
    return found;
}

} // namespace

TEST(TrophyKept, AFoundTrophyIsStillFoundAtTheNextStartHoweverTheLevelWasLeft)
{
    const struct {
        const char* name;
        Leave leave;
    } cases[] = {
        {"closed on the level-end screen", Leave::CloseAtOnce},
        {"back key", Leave::BackKey},
        {"exit button", Leave::ExitButton},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempDir kept;
        {
            E2EHarness run;
            run.setWindowSize(480, 320);
            const FirstRun seen = playAndLeave(run, c.leave);
            ASSERT_TRUE(seen.levelEnded) << "the script did not end the level";
            ASSERT_TRUE(seen.trophyTaken) << "the script did not take the trophy";
            if (c.leave != Leave::CloseAtOnce) {
                EXPECT_TRUE(seen.inMenu) << "the level-end screen was not left";
            }
            fs::copy(run.userRoot(), kept.path(), fs::copy_options::recursive);
        }
        const std::string progress = testsupport::readFile(kept.path() + "/xml/persistence/trophies.xml");
        EXPECT_NE(progress.find(kTrophy), std::string::npos) << progress;
        EXPECT_TRUE(foundAtNextStart(kept.path()));
    }
}
