// Start-up, the main loop's timing and shutdown, run through the real gameMain.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/Game.h"
#include "core/GameState.h"
#include "core/IngameState.h"
#include "core/IntroState.h"
#include "core/MenuState.h"
#include "platform/Platform.h"
#include "platform/s3eTimer.h"
#include "support/E2EHarness.h"

namespace fs = std::filesystem;

namespace {

// A data root holding only two solid splash images, so the bar can be measured.
class SplashFixture {
public:
    SplashFixture()
    {
        char pattern[] = "/tmp/quorble-data-XXXXXX";
        root_ = mkdtemp(pattern);
        // Whichever asset set the machine selects, the splash is there.
        for (int scale : {1, 2, 4}) {
            const std::string dir = root_ + "/gfx/" + std::to_string(1024 * scale) + "/";
            fs::create_directories(dir);
            writeSolid(dir + "splash_bg.png", 480 * scale, 320 * scale, 0, 0, 255);
            writeSolid(dir + "splash_fg.png", 480 * scale, 320 * scale, 255, 0, 0);
        }
    }
    ~SplashFixture() { std::error_code ec; fs::remove_all(root_, ec); }
    const std::string& root() const { return root_; }

private:
    static void writeSolid(const std::string& path, int w, int h, Uint8 r, Uint8 g, Uint8 b)
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, r, g, b, 255));
        IMG_SavePNG(s, path.c_str());
        SDL_FreeSurface(s);
    }
    std::string root_;
};

// Width of the run of red pixels from the left on the middle row.
int redWidth()
{
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    if (!E2EHarness::grabFrame(px, w, h))
        return -1;
    const int row = h / 2;
    int x = 0;
    while (x < w) {
        const uint32_t p = px[row * w + x];
        const int r = p & 0xff, b = (p >> 16) & 0xff;
        if (!(r > 200 && b < 60))
            break;
        ++x;
    }
    return x;
}

} // namespace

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
    SplashFixture data;
    E2EHarness run;
    run.setDataRoot(data.root());
    run.setWindowSize(960, 640);
    std::vector<int> widths;
    bool inLoop = false;
    run.at(0, [&] { });
    run.everyFrame([&] {
        if (!inLoop)
            widths.push_back(redWidth());
    });
    run.everyYield([&](uint64_t) {
        Game* g = Game::existing();
        if (g && g->state)
            inLoop = true;
    });
    run.quitAt(200);
    EXPECT_EQ(0, run.run());

    // Every built-in pack adds a step of 4 after 30; the fixture has none.
    const std::vector<int> expected = {960 * 20 / 100, 960 * 30 / 100, 960 * 70 / 100, 960 * 75 / 100, 960};
    ASSERT_GE(widths.size(), expected.size());
    std::vector<int> tail(widths.end() - expected.size(), widths.end());
    EXPECT_EQ(expected, tail);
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
        if (g && g->state)
            samples.push_back({s3eTimerGetMs(), g->lastStepMs, run.framesPresented()});
    });
    EXPECT_EQ(0, run.run());
    return samples;
}
}

TEST(MainLoop, UpdatesOnlyWhenMoreThanOneStepHasPassed)
{
    E2EHarness run;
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

TEST(MainLoop, ResizeRebuildsTheCurrentState)
{
    for (int type : {GameState::MENU, GameState::INTRO}) {
        E2EHarness run;
        GameState* before = nullptr;
        GameState* after = nullptr;
        int typeAfter = 0;
        run.at(300, [&] {
            Game* g = Game::instance();
            if (g->state->type != type)
                g->changeState(type == GameState::MENU ? static_cast<GameState*>(new MenuState())
                                                       : static_cast<GameState*>(new IntroState()));
            before = g->state;
        });
        run.resize(400, 800, 600);
        run.at(600, [&] {
            after = Game::instance()->state;
            typeAfter = after->type;
            EXPECT_EQ(800, Game::instance()->longSide);
            EXPECT_EQ(600, Game::instance()->shortSide);
        });
        run.quitAt(700);
        EXPECT_EQ(0, run.run());
        EXPECT_NE(before, after) << "state type " << type;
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
        finished_ = (Game::instance()->state == this);
    }
    void render() override {}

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
        resizing = new ResizingState(finishedInPlace);
        Game::instance()->changeState(resizing);
    });
    run.at(600, [&] { replaced = Game::instance()->state != resizing; });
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
        inLoop = inLoop || (g && g->state);
    });
    run.everyFrame([&] {
        if (!inLoop)
            saved += E2EHarness::saveFrame(path);   // the last one shows the full bar
    });
    run.quitAt(100);
    EXPECT_EQ(0, run.run());
    EXPECT_GE(saved, 5);
}
