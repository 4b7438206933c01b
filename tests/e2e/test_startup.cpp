// Start-up, the main loop's timing and shutdown, run through the real gameMain.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/Button.h"
#include "core/GameState.h"
#include "core/storage/PlayerFileWriter.h"
#include "core/Random.h"
#include "game/Game.h"
#include "level/Map.h"
#include "platform/Platform.h"
#include "platform/s3eTimer.h"
#include "screens/IngameState.h"
#include "screens/IntroState.h"
#include "screens/MenuState.h"
#include "support/E2EHarness.h"
#include "support/SplashData.h"
#include "support/platform_env.h"

namespace fs = std::filesystem;

TEST(Startup, TraceLinesComeInOrderAndExitLeavesOptionsFile)
{
    E2EHarness run;
    run.quitAt(500);
    EXPECT_EQ(0, run.run());

    const std::vector<std::string> expected = {"Init", "Loadingscreen", "Loadingscreen End", "Font", "FontEnde"};
    std::vector<std::string> seen;
    for (const auto& line : run.traceLines())
        if (std::find(expected.begin(), expected.end(), line) != expected.end())
            seen.push_back(line);
    EXPECT_EQ(expected, seen);
    EXPECT_TRUE(fs::exists(run.userRoot() + "/xml/persistence/config.xml"));
}

TEST(Startup, SplashBarIsDrawnAtEachLoadingStep)
{
    // The bar steps from 30 by 4 for each built-in pack while the packs load.
    const struct {
        int packs;
        std::vector<int> percents;
    } cases[] = {
        {0, {20, 30, 70, 75, 100}},
        {2, {20, 30, 30, 34, 38, 70, 75, 100}},
    };
    for (const auto& c : cases) {
        SplashData data(c.packs);
        E2EHarness run;
        run.setDataRoot(data.root());
        run.setWindowSize(1000, 640);
        std::vector<int> widths;
        bool inLoop = false;
        run.everyFrame([&] {
            if (!inLoop)
                widths.push_back(SplashData::barWidth());
        });
        run.everyYield([&](uint64_t) {
            Game* g = Game::existing();
            inLoop = inLoop || (g && g->currentState());
        });
        run.quitAt(200);
        EXPECT_EQ(0, run.run());

        std::vector<int> expected;
        for (int percent : c.percents)
            expected.push_back(1000 * percent / 100);
        ASSERT_GE(widths.size(), expected.size()) << c.packs << " packs";
        EXPECT_EQ(expected, std::vector<int>(widths.end() - static_cast<long>(expected.size()), widths.end()))
            << c.packs << " packs";
    }
}

namespace {
// What the loop looked like at one yield: the clock, the last step time and the
// frames presented so far. A turn of the loop runs between two yields.
struct LoopSample {
    uint64_t now;
    uint64_t lastStep;
    int frames;
};

std::vector<LoopSample> recordLoop(E2EHarness& run)
{
    std::vector<LoopSample> samples;
    run.everyYield([&](uint64_t) {
        Game* g = Game::existing();
        if (g && g->currentState())
            samples.push_back({s3eTimerGetMs(), g->lastStepMs(), run.framesPresented()});
    });
    EXPECT_EQ(0, run.run());
    return samples;
}
}

TEST(MainLoop, UpdatesOnlyWhenMoreThanOneStepHasPassed)
{
    E2EHarness run;
    run.returningPlayer();   // the intro resets the frame timer when it has loaded its pictures
    run.quitAt(2000);
    const std::vector<LoopSample> samples = recordLoop(run);
    ASSERT_GT(samples.size(), 100u);
    int updates = 0;
    for (size_t i = 1; i + 1 < samples.size(); ++i) {
        const LoopSample& before = samples[i];
        const LoopSample& after = samples[i + 1];
        const uint64_t elapsed = before.now - before.lastStep;
        const bool updated = after.lastStep == before.lastStep + 33;
        EXPECT_EQ(elapsed > 33, updated) << "at " << before.now << " elapsed " << elapsed;
        updates += updated;
        if (updated) {
            EXPECT_EQ(34u, elapsed) << "with nothing to catch up a step runs as soon as it is due";
        }
    }
    EXPECT_GT(updates, 50);
}

TEST(MainLoop, CatchesUpAfterAStallWithoutDrawing)
{
    E2EHarness run;
    run.at(1000, [] { platform::advanceVirtualClock(200); });
    run.quitAt(1600);
    const std::vector<LoopSample> samples = recordLoop(run);
    int silentUpdates = 0, drawnUpdates = 0;
    for (size_t i = 1; i + 1 < samples.size(); ++i) {
        const LoopSample& before = samples[i];
        const LoopSample& after = samples[i + 1];
        if (after.lastStep != before.lastStep + 33)
            continue;
        // A frame follows an update only when less than a step is left to catch up.
        const bool behind = before.now - after.lastStep >= 33;
        const bool drawn = after.frames > before.frames;
        EXPECT_EQ(!behind, drawn) << "at " << before.now;
        (drawn ? drawnUpdates : silentUpdates) += 1;
    }
    EXPECT_GE(silentUpdates, 5);   // 200 ms behind: about six steps without a frame
    EXPECT_LE(silentUpdates, 7);
    EXPECT_GT(drawnUpdates, 20);
}

TEST(MainLoop, ResizeKeepsTheCurrentStateWithTheNewMetrics)
{
    for (int type : {GameState::MENU, GameState::INTRO}) {
        E2EHarness run;
        GameState* before = nullptr;
        GameState* after = nullptr;
        int typeAfter = 0;
        run.at(300, [&] {
            Game* g = Game::instance();
            if (g->currentState()->type != type)
                g->changeState(type == GameState::MENU ? std::unique_ptr<GameState>(std::make_unique<MenuState>(g->screenContext()))
                                                       : std::make_unique<IntroState>(g->screenContext()));
            before = g->currentState();
        });
        run.resize(400, 800, 600);
        run.at(600, [&] {
            after = Game::instance()->currentState();
            typeAfter = after->type;
            EXPECT_EQ(800, Game::instance()->longSide());
            EXPECT_EQ(600, Game::instance()->shortSide());
        });
        run.quitAt(700);
        EXPECT_EQ(0, run.run());
        EXPECT_EQ(before, after) << "state type " << type << " is laid out again, not built anew";
        EXPECT_EQ(type, typeAfter);
    }
}

namespace {
// A menu-type state whose update resizes the window and then shows a loading
// screen, which yields: the size change must not replace the state under it.
class ResizingState : public GameState {
public:
    explicit ResizingState(bool& finished) : GameState(MENU), finished_(finished) {}
    void update() override
    {
        if (done_)
            return;
        done_ = true;
        SDL_SetWindowSize(SDL_GetWindowFromID(1), 700, 500);
        Game::instance()->showLoadingScreen("Loading...");
        finished_ = (Game::instance()->currentState() == this);
    }
    void render(const DrawContext&) override {}
    // Built again for a new size, as the menu is.
    std::unique_ptr<GameState> onScreenSizeChanged() override
    {
        return std::make_unique<MenuState>(Game::instance()->screenContext());
    }

private:
    bool& finished_;
    bool done_ = false;
};
}

TEST(MainLoop, SizeChangeInsideAStateUpdateWaitsForTheNextTurn)
{
    E2EHarness run;
    bool finishedInPlace = false;
    GameState* resizing = nullptr;
    bool replaced = false;
    run.at(300, [&] {
        resizing = Game::instance()->changeState(std::make_unique<ResizingState>(finishedInPlace));
    });
    run.at(600, [&] { replaced = Game::instance()->currentState() != resizing; });
    run.quitAt(700);
    EXPECT_EQ(0, run.run());
    EXPECT_TRUE(finishedInPlace);
    EXPECT_TRUE(replaced);
}

TEST(Startup, SplashWithTheShippedArtIsSavedForPeopleToLookAt)
{
    E2EHarness run;
    const std::string path = E2EHarness::screenshotDir() + "/splash.png";
    bool inLoop = false;
    int saved = 0;
    run.everyYield([&](uint64_t) {
        Game* g = Game::existing();
        inLoop = inLoop || (g && g->currentState());
    });
    run.everyFrame([&] {
        if (!inLoop)
            saved += E2EHarness::saveFrame(path);   // the last one shows the full bar
    });
    run.quitAt(100);
    EXPECT_EQ(0, run.run());
    EXPECT_GE(saved, 5);
}

TEST(Startup, CreatureKindsAreReadFromEveryPlainFileOfTheKindsFolder)
{
    SplashData data;
    data.write("xml/quorbles/walker.xml", "<Quorble name=\"walker\"/>");
    data.write("xml/quorbles/broken.xml", "not xml at all");        // kept, with defaults
    data.write("xml/quorbles/old.bak", "<Quorble/>");                // any extension counts
    data.write("xml/quorbles/abc", "<Quorble/>");                    // shorter than its extension
    data.write("xml/quorbles/.xml", "<Quorble/>");                   // as long as it: the empty name
    data.write("xml/quorbles/nested.xml/inner.xml", "<Quorble/>");   // a folder
    E2EHarness run;
    run.setDataRoot(data.root());
    std::vector<std::string> keys;
    run.at(100, [&] {
        for (const auto& [key, kind] : Game::instance()->creatureKinds)
            keys.push_back(key);
    });
    run.quitAt(150);
    EXPECT_EQ(0, run.run());
    EXPECT_EQ((std::vector<std::string>{"", "broken", "old", "walker"}), keys);
}

TEST(Startup, AnEmptyOrMissingDataRootStillStartsAndEndsCleanly)
{
    for (const char* root : {"empty", "missing"}) {
        const testsupport::TempDir temp;
        const fs::path dir = fs::path(temp.path()) / root;
        if (std::string(root) == "empty")
            fs::create_directories(dir);
        E2EHarness run;
        run.setDataRoot(dir.string());
        bool reachedState = false;
        run.at(200, [&] { reachedState = Game::instance()->currentState() != nullptr; });
        run.quitAt(300);
        EXPECT_EQ(0, run.run()) << root;
        EXPECT_TRUE(reachedState) << root;
    }
}

namespace {

// Counts the openings of one file name in one folder, seen by the kernel
// (inotify): every reader, whatever layer it goes through, is counted. Closings
// are watched too, since the kernel folds an event into an unread one just like
// it, and two openings in a row would count as one.
class OpenCounter {
public:
    OpenCounter(const std::string& folder, std::string name)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), name_(std::move(name))
    {
        if (fd_ >= 0)
            watching_ = inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_CLOSE) >= 0;
    }
    ~OpenCounter()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    OpenCounter(const OpenCounter&) = delete;
    OpenCounter& operator=(const OpenCounter&) = delete;

    bool watching() const { return watching_; }
    // The openings of the file since the last call.
    int take()
    {
        int opens = 0;
        alignas(inotify_event) char buffer[4096];
        ssize_t got;
        while ((got = read(fd_, buffer, sizeof buffer)) > 0)
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((event->mask & IN_OPEN) && event->len > 0 && name_ == event->name)
                    ++opens;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        return opens;
    }

private:
    int fd_;
    std::string name_;
    bool watching_ = false;
};

} // namespace

// The statistics file is read once as the game starts, whatever it holds: the
// full-screen choice is taken from it before the splash and the progress gets
// the rest of the same reading (a returning player opens in the menu); a damaged
// file is kept aside once, and the game starts as for a new player.
TEST(Startup, TheStatisticsFileIsReadOnce)
{
    const std::string returning = "<?xml version=\"1.0\" ?>\n<QuorblePersistence><General first_start=\"0\" "
                                  "start_in_fullscreen=\"0\" persistence_version=\"1\" /></QuorblePersistence>\n";
    const struct {
        const char* name;
        std::string file;
        GameState::Type firstState;
        bool keptAside;
    } cases[] = {
        {"returning player", returning, GameState::MENU, false},
        {"not XML", "<QuorblePersistence><General first_start=\"0\"", GameState::INTRO, true},
        {"another root", "<Wrong><General first_start=\"0\" /></Wrong>\n", GameState::INTRO, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        E2EHarness run;
        const std::string folder = run.userRoot() + "/xml/persistence";
        fs::create_directories(folder);
        testsupport::writeFile(folder + "/persistence.xml", c.file);
        OpenCounter opens(folder, "persistence.xml");
        ASSERT_TRUE(opens.watching());
        int opensAtStart = -1;
        int firstState = 0;
        run.everyYield([&](uint64_t) {
            Game* game = Game::existing();
            if (opensAtStart < 0 && game && game->currentState()) {
                opensAtStart = opens.take();
                firstState = game->currentState()->type;
            }
        });
        run.quitAt(300);
        EXPECT_EQ(0, run.run());
        EXPECT_EQ(opensAtStart, 1);
        EXPECT_EQ(firstState, c.firstState);
        const std::string damaged = folder + "/persistence.xml.damaged";
        EXPECT_EQ(fs::exists(damaged), c.keptAside);
        if (c.keptAside) {
            EXPECT_EQ(testsupport::readFile(damaged), c.file);
        }
    }
}

// A player without a home folder: the game starts, says at once that progress
// cannot be saved, plays on, and writes nothing anywhere (the full-screen state
// saved at the end fails too), not even in a folder under /tmp that another
// user could have made first.
TEST(Startup, WithoutAHomeFolderTheGameStartsAndTellsThatProgressCannotBeSaved)
{
    const std::string oldFallback = "/tmp/.local/share/quorble";
    const bool fallbackThere = fs::exists(oldFallback);
    E2EHarness run;
    run.withoutHomeFolder();
    std::string firstBanner;
    uint64_t bannerAt = 0;
    bool stateShown = false;
    run.everyYield([&](uint64_t t) {
        Game* game = Game::existing();
        if (!game)
            return;
        stateShown = stateShown || game->currentState() != nullptr;
        if (firstBanner.empty() && game->banner().counter > 0 && game->banner().text) {
            firstBanner = game->banner().text;
            bannerAt = t;
        }
    });
    run.quitAt(3000);
    EXPECT_EQ(0, run.run());
    EXPECT_TRUE(stateShown);
    EXPECT_EQ(firstBanner, kNoUserFolderText);
    EXPECT_LT(bannerAt, 1000u) << "told as the game starts";
    std::string written;
    for (const auto& entry : fs::recursive_directory_iterator(run.userRoot())) {
        const std::string name = entry.path().filename().string();
        if (name != ".trace" && name != ".output")
            written += name + " ";
    }
    EXPECT_EQ(written, "");
    EXPECT_TRUE(fallbackThere || !fs::exists(oldFallback));
}

TEST(MainLoop, ResizeInALevelLaysOutItsHeadUpControlsAgainAndKeepsTheLevel)
{
    E2EHarness run;
    // The on-screen pad method has head-up controls to lay out.
    run.at(250, [] { Game::instance()->inputManager().setInputMethod(4); });
    run.startPackLevel(300, 0, 0);
    GameState* before = nullptr;
    GameState* after = nullptr;
    std::vector<double> layoutBefore, layoutAfter;
    auto layout = [] {
        std::vector<double> ys;
        for (const auto& image : Game::instance()->currentMap()->hudImages)
            ys.push_back(image->position.y);
        for (const auto& button : Game::instance()->currentMap()->hudButtons)
            ys.push_back(button->position.y);
        return ys;
    };
    run.at(500, [&] {
        before = Game::instance()->currentState();
        layoutBefore = layout();
    });
    run.resize(600, 960, 800);
    run.at(800, [&] {
        after = Game::instance()->currentState();
        layoutAfter = layout();
    });
    run.quitAt(900);
    EXPECT_EQ(0, run.run());
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before, after) << "the level goes on";
    ASSERT_FALSE(layoutBefore.empty());
    EXPECT_NE(layoutBefore, layoutAfter) << "laid out for the taller screen";
}

// A run does not depend on what earlier runs in the same process drew from the
// random generators: each starts from the state a fresh game starts from.
TEST(Startup, EveryRunStartsFromTheRandomStateOfAFreshGame)
{
    auto firstDraws = [] {
        E2EHarness run;
        std::vector<int32_t> draws;
        run.at(0, [&draws] {
            draws = {crtRand(), kitRand()};
        });
        run.quitAt(100);
        EXPECT_EQ(0, run.run());
        return draws;
    };
    const std::vector<int32_t> fresh = firstDraws();
    for (int i = 0; i < 1000; ++i) {   // as earlier levels, menus and runs would
        crtRand();
        kitRand();
    }
    EXPECT_EQ(firstDraws(), fresh);
}
