// The first frames of a level, read as pixels from the real renderer: the frame
// right after the loading screen looks like the ones that follow it (no drawing
// state of the loading screen or of a hint box carries over into the level), and
// the sky shows no lines where its repeated strip meets itself, on the software
// renderer and on the OpenGL one a player's machine uses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/Graphics.h"
#include "support/E2EHarness.h"
#include "support/Pixels.h"

namespace {

constexpr uint64_t kLevelStartMs = 500;

using testsupport::Pixels;

// A level of the first built-in pack: map01 starts in play, map03 with a hint
// box up (the level stands still behind it) and no water, whose drawing would
// reset the colour before the ground is drawn.
struct LevelRef {
    int pack;
    int map;
    const char* name;
};
constexpr LevelRef kPlainLevel{0, 0, "korvane1_map01"};
constexpr LevelRef kHintLevel{0, 2, "korvane1_map03"};

enum class Renderer { Software, OpenGL };

struct RunOptions {
    LevelRef level = kPlainLevel;
    int width = 960;
    int height = 640;
    Renderer renderer = Renderer::Software;
    bool machineAssetSet = false;   // the set a player's machine would pick, not "1024/"
};

std::string tag(const RunOptions& o)
{
    return std::string(o.level.name) + "_" + std::to_string(o.width) + "x" + std::to_string(o.height) +
           (o.renderer == Renderer::OpenGL ? "_gl" : "_sw") + (o.machineAssetSet ? "_machine" : "");
}

void PrintTo(const RunOptions& o, std::ostream* os)
{
    *os << tag(o);
}

std::string shot(const std::string& name)
{
    return E2EHarness::screenshotDir() + "/" + name + ".png";
}

// Sets an environment variable for the lifetime of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        const char* old = std::getenv(name);
        hadOld_ = old != nullptr;
        if (old)
            old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (hadOld_)
            setenv(name_.c_str(), old_.c_str(), 1);
        else
            unsetenv(name_.c_str());
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_, old_;
    bool hadOld_ = false;
};

// What one run showed: the first frames presented after the level was entered
// (the loading screens it shows while loading come before), and the renderer.
struct LevelStart {
    std::vector<Pixels> frames;
    std::string rendererName;
    int exitCode = -1;
};

// Enters the level as the map selection does and keeps the first `count` frames
// the main loop presents for it.
LevelStart firstFrames(const RunOptions& o, int count)
{
    // SDL's offscreen driver gives a window with a real OpenGL renderer; the
    // dummy driver only has the software one.
    ScopedEnv driver("SDL_VIDEODRIVER", o.renderer == Renderer::OpenGL ? "offscreen" : "dummy");
    E2EHarness harness;
    harness.setWindowSize(o.width, o.height);
    if (o.machineAssetSet)
        harness.useMachineAssetSet();
    // A player who has started the game before and keeps it in a window, so a
    // window of the offscreen driver is not switched to full screen.
    std::filesystem::create_directories(harness.userRoot() + "/xml/persistence");
    std::ofstream(harness.userRoot() + "/xml/persistence/persistence.xml")
        << "<?xml version=\"1.0\" ?>\n<QuorblePersistence><General first_start=\"0\" start_in_fullscreen=\"0\" "
           "persistence_version=\"1\" /></QuorblePersistence>\n";

    LevelStart start;
    bool entered = false;
    harness.at(kLevelStartMs, [&] {
        entered = E2EHarness::enterPackLevel(o.level.pack, o.level.map);
        if (SDL_Renderer* r = gfx::renderer()) {
            SDL_RendererInfo info;
            if (SDL_GetRendererInfo(r, &info) == 0)
                start.rendererName = info.name;
        }
    });
    harness.everyFrame([&] {
        if (!entered || static_cast<int>(start.frames.size()) >= count)
            return;
        Pixels f;
        if (testsupport::grabFrame(f))
            start.frames.push_back(std::move(f));
        if (start.frames.size() <= 3)
            E2EHarness::saveFrame(shot("level_frame" + std::to_string(start.frames.size()) + "_" + tag(o)));
    });
    bool quitting = false;
    harness.everyYield([&](uint64_t) {
        if (!quitting && static_cast<int>(start.frames.size()) >= count) {
            quitting = true;
            harness.quitAt(harness.now());
        }
    });
    harness.quitAt(kLevelStartMs + 2000);
    start.exitCode = harness.run();
    EXPECT_TRUE(entered) << tag(o);
    return start;
}

struct Band {
    int left, top, right, bottom;   // pixels, right and bottom exclusive
};

// Mean absolute difference per channel (0 to 255) of two frames inside a band.
double meanDifference(const Pixels& a, const Pixels& b, const Band& band)
{
    double sum = 0.0;
    long count = 0;
    for (int y = band.top; y < band.bottom; ++y)
        for (int x = band.left; x < band.right; ++x)
            for (int c = 0; c < 3; ++c) {
                sum += std::abs(a.channel(x, y, c) - b.channel(x, y, c));
                ++count;
            }
    return count ? sum / count : 0.0;
}

// ---------------------------------------------------------------------------
// The first frame of a level against the second.

class FirstLevelFrame : public ::testing::TestWithParam<RunOptions> {};

TEST_P(FirstLevelFrame, MatchesTheSecondInTheSkyAndOnTheGround)
{
    const RunOptions& o = GetParam();
    const LevelStart start = firstFrames(o, 2);
    EXPECT_EQ(start.exitCode, 0);
    ASSERT_EQ(start.frames.size(), 2u) << tag(o);
    const Pixels& first = start.frames[0];
    const Pixels& second = start.frames[1];
    ASSERT_EQ(first.w, o.width);
    ASSERT_EQ(first.h, o.height);

    // The sky: a band across the top, above the head-up texts. The ground: a
    // band across the bottom. The level stands still behind its hint box, so
    // the bands stay as they were; a frame drawn in the loading screen's veil
    // is dark all over, one drawn in the hint box's colour dimmed by a tenth.
    const Band sky{0, 0, o.width, o.height * 8 / 100};
    const Band ground{0, o.height * 88 / 100, o.width, o.height};
    EXPECT_LT(meanDifference(first, second, sky), 1.5) << tag(o) << ": the sky of the first frame";
    EXPECT_LT(meanDifference(first, second, ground), 1.5) << tag(o) << ": the ground of the first frame";
}

INSTANTIATE_TEST_SUITE_P(
    LevelStarts, FirstLevelFrame,
    ::testing::Values(RunOptions{kHintLevel, 960, 640, Renderer::Software, false},
                      RunOptions{kHintLevel, 960, 640, Renderer::Software, true},
                      RunOptions{kHintLevel, 480, 320, Renderer::Software, false}),
    [](const ::testing::TestParamInfo<RunOptions>& info) { return tag(info.param); });

// ---------------------------------------------------------------------------
// The sky's columns.

// Sky pixels are blue well above red; clouds, the sun and the head-up texts are
// not. A darkened line of sky still is.
bool looksLikeSky(const Pixels& f, int x, int y)
{
    const int r = f.channel(x, y, 0), g = f.channel(x, y, 1), b = f.channel(x, y, 2);
    return b > r + 40 && b >= g;
}

struct SkyColumns {
    int columns = 0;          // sky columns measured
    double worstJump = 0.0;   // largest difference of a column from its left neighbour
    int worstX = -1;
    double gradient = 0.0;    // largest difference of a row from the one above
};

// Column and row means (largest channel difference) over a band of the sky.
SkyColumns measureSky(const Pixels& f, const Band& band)
{
    std::vector<bool> sky(static_cast<size_t>(band.right), false);
    std::vector<double> mean(static_cast<size_t>(band.right) * 3, 0.0);
    const int rows = band.bottom - band.top;
    for (int x = band.left; x < band.right; ++x) {
        bool all = true;
        for (int y = band.top; y < band.bottom && all; ++y)
            all = looksLikeSky(f, x, y);
        sky[static_cast<size_t>(x)] = all;
        for (int y = band.top; y < band.bottom; ++y)
            for (int c = 0; c < 3; ++c)
                mean[static_cast<size_t>(x) * 3 + c] += f.channel(x, y, c) / static_cast<double>(rows);
    }
    SkyColumns out;
    for (int x = band.left + 1; x < band.right; ++x) {
        if (!sky[static_cast<size_t>(x)] || !sky[static_cast<size_t>(x) - 1])
            continue;
        ++out.columns;
        for (int c = 0; c < 3; ++c) {
            const double jump = std::abs(mean[static_cast<size_t>(x) * 3 + c] - mean[(static_cast<size_t>(x) - 1) * 3 + c]);
            if (jump > out.worstJump) {
                out.worstJump = jump;
                out.worstX = x;
            }
        }
    }
    // The sky's own change from row to row, over the same sky columns.
    std::vector<double> rowMean(static_cast<size_t>(rows) * 3, 0.0);
    int skyColumns = 0;
    for (int x = band.left; x < band.right; ++x) {
        if (!sky[static_cast<size_t>(x)])
            continue;
        ++skyColumns;
        for (int y = band.top; y < band.bottom; ++y)
            for (int c = 0; c < 3; ++c)
                rowMean[static_cast<size_t>(y - band.top) * 3 + c] += f.channel(x, y, c);
    }
    for (int y = 1; y < rows && skyColumns > 0; ++y)
        for (int c = 0; c < 3; ++c)
            out.gradient = std::max(out.gradient, std::abs(rowMean[static_cast<size_t>(y) * 3 + c] -
                                                           rowMean[(static_cast<size_t>(y) - 1) * 3 + c]) /
                                                      skyColumns);
    return out;
}

class SkyStrip : public ::testing::TestWithParam<RunOptions> {};

TEST_P(SkyStrip, NoColumnDiffersFromItsNeighboursMoreThanTheSkyFromRowToRow)
{
    const RunOptions& o = GetParam();
    const LevelStart start = firstFrames(o, 3);
    if (o.renderer == Renderer::OpenGL && start.rendererName != "opengl" && start.rendererName != "opengles2")
        GTEST_SKIP() << "no OpenGL renderer on this machine (got \"" << start.rendererName << "\")";
    EXPECT_EQ(start.exitCode, 0);
    ASSERT_EQ(start.frames.size(), 3u) << tag(o);

    // The band right of the corner picture (its sun) and above the head-up
    // texts, where the level shows nothing but sky; the background is laid out
    // on a 480-unit wide screen. It starts one unit below the screen's edge, so
    // the strip's own top edge does not count as the sky's gradient.
    const double unit = o.width / 480.0;
    const Band band{static_cast<int>(200 * unit), static_cast<int>(unit), o.width, static_cast<int>(13 * unit)};
    for (size_t i = 0; i < start.frames.size(); ++i) {
        const SkyColumns sky = measureSky(start.frames[i], band);
        EXPECT_GT(sky.columns, (band.right - band.left) / 2) << tag(o) << " frame " << i + 1 << ": sky hidden";
        // One level of rounding on top of the gradient.
        EXPECT_LE(sky.worstJump, std::max(sky.gradient, 1.0) + 0.5)
            << tag(o) << " frame " << i + 1 << ": the sky changes by " << sky.worstJump << " at column "
            << sky.worstX << ", its gradient from row to row is " << sky.gradient;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, SkyStrip,
    ::testing::Values(RunOptions{kHintLevel, 960, 640, Renderer::Software, false},
                      RunOptions{kHintLevel, 1920, 1080, Renderer::Software, false},
                      RunOptions{kPlainLevel, 960, 640, Renderer::OpenGL, false},
                      RunOptions{kHintLevel, 1920, 1080, Renderer::OpenGL, false}),
    [](const ::testing::TestParamInfo<RunOptions>& info) { return tag(info.param); });

} // namespace
