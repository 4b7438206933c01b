// A player's game starts quietly: nothing on standard output or standard error
// unless QUORBLE_DEBUG=1 asks for the debug lines. A new player's files that do
// not exist yet are no error either way.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "game/Game.h"
#include "progress/PlayerProgress.h"
#include "screens/Menu.h"
#include "screens/MenuActions.h"
#include "support/E2EHarness.h"
#include "support/MenuRun.h"
#include "support/ScopedEnv.h"

namespace {

struct Output {
    std::string out, err;
};

// Five seconds of a first start in a fresh user folder, then five seconds of
// the next start: the intro skipped, then the map selection of every built-in
// pack.
std::pair<Output, Output> twoStarts(const char* debug)
{
    testsupport::ScopedEnv env;
    if (debug)
        env.set("QUORBLE_DEBUG", debug);
    else
        env.unset("QUORBLE_DEBUG");
    E2EHarness run;
    run.debugFromEnvironment();
    run.quitAt(5000);
    EXPECT_EQ(0, run.run());
    const Output first{run.output(), run.trace()};

    // The first start was left in the intro, so the next one starts there too:
    // the player skips it with two presses of Return.
    run.keyTap(menurun::kMenuUpMs, SDL_SCANCODE_RETURN, 33);
    run.keyTap(menurun::kMenuUpMs + 300, SDL_SCANCODE_RETURN, 33);
    bool walked = false;
    run.everyYield([&walked](uint64_t) {
        Menu* menu = menurun::shownMenu();
        if (walked || !menu)
            return;
        walked = true;
        for (const auto& pack : Game::instance()->progress->mapPacks.packs)
            openMapSelect(*menu, pack.get());
    });
    run.quitAt(5000);
    EXPECT_EQ(0, run.run());
    EXPECT_TRUE(walked) << "the next start never showed the menu";
    return {first, Output{run.output(), run.trace()}};
}

TEST(QuietStart, NothingIsWrittenWithoutDebugAndTheLinesComeWithIt)
{
    const auto [firstQuiet, nextQuiet] = twoStarts(nullptr);
    for (const Output& quiet : {firstQuiet, nextQuiet}) {
        EXPECT_EQ(quiet.out, "");
        EXPECT_EQ(quiet.err, "");
    }

    const auto [firstDebug, nextDebug] = twoStarts("1");
    EXPECT_EQ(firstDebug.out + nextDebug.out, "") << "debug lines go to standard error";
    for (const char* line : {"Init\n", "Font\n", "FontEnde\n"}) {
        EXPECT_NE(firstDebug.err.find(line), std::string::npos) << line << firstDebug.err;
        EXPECT_NE(nextDebug.err.find(line), std::string::npos) << line << nextDebug.err;
    }
    EXPECT_EQ((firstDebug.err + nextDebug.err).find("Can not read XML file"), std::string::npos)
        << "a new player's missing files are no error:\n" << firstDebug.err << nextDebug.err;
}

} // namespace
