// A request to quit (the quit event, a termination signal, the window's close
// button) ends the game whenever it comes: before the game object exists,
// during the splash, in the menu and in a level; the splash is freed either way.
#include <gtest/gtest.h>

#include <SDL.h>

#include <csignal>
#include <functional>
#include <string>

#include "core/SplashScreen.h"
#include "game/Game.h"
#include "support/E2EHarness.h"
#include "support/MenuRun.h"
#include "support/ScopedEnv.h"
#include "support/platform_env.h"

namespace {

enum class Way { QuitEvent, Signal, WindowClose };

const char* wayName(Way way)
{
    switch (way) {
    case Way::QuitEvent: return "quit event";
    case Way::Signal: return "SIGTERM";
    case Way::WindowClose: return "window close";
    }
    return "?";
}

// Asks the game to quit the way a desktop does.
void requestQuit(Way way)
{
    SDL_Event e{};
    switch (way) {
    case Way::QuitEvent:
        e.type = SDL_QUIT;
        SDL_PushEvent(&e);
        return;
    case Way::Signal: {
        // SDL turns the signal into its quit event; without its handler the
        // signal would end the test program, so that is checked first.
        struct sigaction current {};
        sigaction(SIGTERM, nullptr, &current);
        if (current.sa_handler == SIG_DFL || current.sa_handler == SIG_IGN) {
            ADD_FAILURE() << "no SIGTERM handler while the game runs";
            requestQuit(Way::QuitEvent);
            return;
        }
        std::raise(SIGTERM);
        return;
    }
    case Way::WindowClose:
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_CLOSE;
        SDL_PushEvent(&e);
        return;
    }
}

struct Moment {
    const char* name;
    uint64_t notBeforeMs;
    std::function<bool()> reached;
    bool playing;   // the main loop runs: its end saves the player's statistics
};

constexpr uint64_t kLevelAtMs = menurun::kMenuUpMs + 200;
constexpr uint64_t kGraceMs = 2000;   // a quit ends the game within this much

const Moment kMoments[] = {
    {"before the game exists", 0, [] { return Game::existing() == nullptr; }, false},
    {"during the splash", 0,
     [] { return Game::existing() != nullptr && Game::existing()->currentState() == nullptr; }, false},
    {"in the menu", menurun::kMenuUpMs, [] { return Game::existing() && Game::existing()->currentMenu(); }, true},
    {"in a level", kLevelAtMs + 500, [] { return Game::existing() && Game::existing()->currentMap(); }, true},
};

struct Outcome {
    bool asked = false;
    bool gameWhenAsked = false;
    bool gameMadeAfter = false;    // a game object appeared after the request
    bool stillRunning = false;     // the game was still running kGraceMs later
};

// One run that asks to quit once at the moment, with a watchdog that ends a
// game which ignored it.
Outcome runAndQuit(E2EHarness& run, const Moment& moment, Way way)
{
    menurun::skipFirstStart(run);
    run.at(kLevelAtMs, [] { E2EHarness::enterPackLevel(0, 0); });
    Outcome out;
    uint64_t askedAt = 0;
    run.everyYield([&](uint64_t t) {
        if (!out.asked) {
            if (t >= moment.notBeforeMs && moment.reached()) {
                out.asked = true;
                askedAt = t;
                out.gameWhenAsked = Game::existing() != nullptr;
                requestQuit(way);
            }
            return;
        }
        if (!out.gameWhenAsked && Game::existing())
            out.gameMadeAfter = true;
        if (t >= askedAt + kGraceMs && Game::existing()) {
            out.stillRunning = true;
            Game::existing()->quit();
        }
    });
    EXPECT_EQ(0, run.run(60000));
    return out;
}

TEST(QuitRequests, EndTheGameAtEveryMomentOfStartUpAndPlay)
{
    // A real window (SDL's offscreen driver): the end of play stores the
    // window's state with the statistics.
    testsupport::ScopedEnv env;
    env.set("SDL_VIDEODRIVER", "offscreen");
    for (const Moment& moment : kMoments) {
        for (Way way : {Way::QuitEvent, Way::Signal, Way::WindowClose}) {
            SCOPED_TRACE(std::string(moment.name) + ", " + wayName(way));
            E2EHarness run;
            const Outcome out = runAndQuit(run, moment, way);
            ASSERT_TRUE(out.asked) << "the moment came";
            EXPECT_FALSE(out.stillRunning) << "the request was lost";
            const std::string statistics =
                testsupport::readFile(run.userRoot() + "/xml/persistence/persistence.xml");
            if (!out.gameWhenAsked) {
                EXPECT_FALSE(out.gameMadeAfter) << "start-up ends without making the game";
            }
            EXPECT_EQ(SplashScreen::existing(), nullptr) << "the splash is freed";
            if (moment.playing) {
                EXPECT_NE(statistics.find("game_started=\"2\""), std::string::npos)
                    << "the player's files are saved:\n" << statistics;
            }
        }
    }
}

} // namespace
