// The art set follows the window: a game in a 960 x 640 window draws the
// middle set, and a window that grows past the largest set's threshold (a
// switch to full screen) draws with the largest set from then on, while the
// level in play keeps its place.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/GameState.h"
#include "core/TextureCache.h"
#include "game/Game.h"
#include "level/Map.h"
#include "support/E2EHarness.h"
#include "support/MenuRun.h"
#include "support/Pixels.h"
#include "support/platform_env.h"

namespace {

constexpr int kSmallW = 960, kSmallH = 640;     // the middle set's window
constexpr int kLargeW = 1920, kLargeH = 1080;   // the largest set's window
constexpr uint64_t kLevelAt = menurun::kMenuUpMs + 100;
constexpr uint64_t kPauseAt = kLevelAt + 1100;
constexpr uint64_t kGrowAt = kPauseAt + 600;
constexpr uint64_t kSeenAt = kGrowAt + 500;

// What a run showed of the level at one moment.
struct LevelSeen {
    std::string folder;
    const GameState* state = nullptr;
    const Map* map = nullptr;
    const gfx::Texture* sheet = nullptr;
    int sheetWidth = 0;
    double cameraX = 0.0, cameraY = 0.0;
    uint64_t timeMs = 0;
};

LevelSeen levelNow()
{
    LevelSeen s;
    s.folder = assetSetFolder;
    Game* game = Game::existing();
    Map* map = game ? game->currentMap() : nullptr;
    if (!map)
        return s;
    s.state = game->currentState();
    s.map = map;
    s.sheet = getTexture("world/environment.png", "gfx/");
    s.sheetWidth = s.sheet->getWidth();
    s.cameraX = map->camera.position().x;
    s.cameraY = map->camera.position().y;
    s.timeMs = map->timeMs();
    return s;
}

struct LevelRun {
    LevelSeen before, after;
    testsupport::Pixels frame;
};

// The first level of the first pack, paused (it stands still behind the
// pause screen), in a 960 x 640 window that grows to 1920 x 1080. The pixel
// thresholds are the game's own unless pixel4096 is given; the driver's and the
// memory's are met by any machine.
LevelRun grownLevel(const std::string& pixel4096, const std::string& shot)
{
    E2EHarness run;
    run.setWindowSize(kSmallW, kSmallH);
    run.useMachineAssetSet();
    testsupport::writeFile(run.userRoot() + "/xq_persistence/linux/renderer.xml",
                           "<Persistence " + pixel4096 + " maxTextureSize4096=\"1\" ram4096=\"1\" "
                           "maxTextureSize2048=\"1\" ram2048=\"1\" />\n");
    // A returning player who keeps the game in its window.
    testsupport::writeFile(run.userRoot() + "/xml/persistence/persistence.xml",
                           "<?xml version=\"1.0\" ?>\n<QuorblePersistence><General first_start=\"0\" "
                           "start_in_fullscreen=\"0\" persistence_version=\"1\" /></QuorblePersistence>\n");
    LevelRun seen;
    run.at(kLevelAt, [] { E2EHarness::enterPackLevel(0, 0); });
    run.keyTap(kLevelAt + 600, SDL_SCANCODE_SPACE);   // closes the level's information
    run.keyTap(kPauseAt, SDL_SCANCODE_ESCAPE);
    run.at(kGrowAt, [&seen] { seen.before = levelNow(); });
    run.resize(kGrowAt, kLargeW, kLargeH);
    run.at(kSeenAt, [&seen, shot] {
        seen.after = levelNow();
        testsupport::grabFrame(seen.frame);
        E2EHarness::saveFrame(E2EHarness::screenshotDir() + "/" + shot);
    });
    run.quitAt(kSeenAt + 100);
    EXPECT_EQ(0, run.run());
    return seen;
}

int channel(uint32_t pixel, int c) { return static_cast<int>((pixel >> (8 * c)) & 0xFF); }

// Share of the pixels whose colour differs by more than tolerance in a channel.
double differingShare(const LevelRun& a, const LevelRun& b, int tolerance)
{
    const std::vector<uint32_t>& first = a.frame.rgba;
    const std::vector<uint32_t>& second = b.frame.rgba;
    if (first.size() != second.size() || first.empty())
        return 1.0;
    size_t differing = 0;
    for (size_t i = 0; i < first.size(); ++i)
        for (int c = 0; c < 3; ++c)
            if (std::abs(channel(first[i], c) - channel(second[i], c)) > tolerance) {
                ++differing;
                break;
            }
    return static_cast<double>(differing) / static_cast<double>(first.size());
}

// Mean difference between neighbours across the frame: pictures drawn from a
// finer set have crisper edges.
double sharpness(const LevelRun& r)
{
    const testsupport::Pixels& frame = r.frame;
    double sum = 0.0;
    for (int y = 0; y < frame.h; ++y)
        for (int x = 1; x < frame.w; ++x)
            for (int c = 0; c < 3; ++c)
                sum += std::abs(frame.channel(x, y, c) - frame.channel(x - 1, y, c));
    return frame.empty() ? 0.0 : sum / static_cast<double>(frame.rgba.size());
}

TEST(ArtSetFollowsWindow, AGrownWindowDrawsTheLevelWithTheLargerSetInItsPlace)
{
    const LevelRun grown = grownLevel("", "art_set_grown_level.png");
    const LevelRun kept = grownLevel("pixel4096=\"2147483647\"", "art_set_kept_level.png");

    ASSERT_NE(grown.before.map, nullptr);
    EXPECT_EQ(grown.before.folder, "2048/") << "a 960 x 640 window takes the middle set, whatever the desktop";
    EXPECT_EQ(grown.after.folder, "4096/");
    EXPECT_EQ(kept.after.folder, "2048/");

    // The paused level is the same, where it was, and the pictures it holds
    // come from the larger set.
    EXPECT_EQ(grown.after.state, grown.before.state);
    EXPECT_EQ(grown.after.map, grown.before.map);
    EXPECT_EQ(grown.after.timeMs, grown.before.timeMs);
    EXPECT_EQ(grown.after.cameraX, kept.after.cameraX);
    EXPECT_EQ(grown.after.cameraY, kept.after.cameraY);
    EXPECT_EQ(grown.after.sheet, grown.before.sheet) << "every holder keeps its texture";
    EXPECT_EQ(grown.after.sheetWidth, 2 * grown.before.sheetWidth);

    // Drawn in the same places as the middle set would be, only crisper.
    ASSERT_EQ(grown.frame.w, kLargeW);
    ASSERT_EQ(grown.frame.h, kLargeH);
    const double share = differingShare(grown, kept, 48);
    const double crisp = sharpness(grown), soft = sharpness(kept);
    std::printf("differing share %.4f, sharpness %.3f against %.3f\n", share, crisp, soft);
    EXPECT_LT(share, 0.05);
    EXPECT_GT(crisp, soft * 1.015);
}

} // namespace
