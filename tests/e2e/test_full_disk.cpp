// A player whose disk is full wins a level and changes an option: the game tells
// once that progress could not be saved, and keeps it; once the disk has room
// again, the end of the game writes it, and the next start has all of it.
//
// The disk is made full by the platform's write-fault hook. By hand, a real disk:
// QUORBLE_FULL_DISK_DIR, an empty folder on a small file system that becomes the
// user folder, and two shell commands, QUORBLE_FILL_DISK (run when the level
// starts: fill it, or remount it read-only) and QUORBLE_FREE_DISK (run a second
// after the level end); the banner's reason is then the system's.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <cstdio>
#include <string>

#include "game/Game.h"
#include "platform/Platform.h"
#include "progress/MapData.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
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

struct FullRun {
    bool levelEnded = false;
    int bannersShown = 0;
    std::string bannerText;
    bool savedWhileFull = false;   // the won map's file said completed while the disk was full
};

// Plays the first map with every write refused as by a full disk; the disk has
// room again a second after the level end, and the game is closed after two.
FullRun winOnAFullDisk(E2EHarness& run, const Level& level)
{
    FullRun seen;
    const char* fill = std::getenv("QUORBLE_FILL_DISK");
    const char* freeDisk = std::getenv("QUORBLE_FREE_DISK");
    const char* folder = std::getenv("QUORBLE_FULL_DISK_DIR");
    const bool realDisk = fill && freeDisk && folder;
    if (realDisk) {
        // The user folder lies on the small disk.
        fs::remove_all(run.userRoot());
        fs::create_directory_symlink(folder, run.userRoot());
    }
    menurun::skipFirstStart(run);
    run.at(kLevelStartMs - 200, [&] {
        if (realDisk)
            EXPECT_EQ(std::system(fill), 0) << fill;
        else
            platform::setWriteFaultHook([](const std::string&) { return ENOSPC; });
    });
    run.startPackLevel(kLevelStartMs, 0, mapIndexOf(level.file));
    for (const KeyHold& k : level.script) {
        run.keyDown(kLevelStartMs + static_cast<uint64_t>(k.fromTick) * kStepMs, k.scancode);
        run.keyUp(kLevelStartMs + static_cast<uint64_t>(k.toTick) * kStepMs, k.scancode);
    }
    int lastCounter = 0;
    uint64_t endAt = 0;
    run.everyYield([&](uint64_t t) {
        Game* game = Game::existing();
        if (!game || t < kLevelStartMs)
            return;
        if (game->banner().counter > lastCounter) {
            ++seen.bannersShown;
            seen.bannerText = game->banner().text ? game->banner().text : "";
        }
        lastCounter = game->banner().counter;
        if (!seen.levelEnded) {
            const auto* state = dynamic_cast<IngameState*>(game->currentState());
            if (!state || !state->overlay.isShown() || state->overlay.kind != overlaykind::LevelEnd)
                return;
            seen.levelEnded = true;
            endAt = t;
            for (int scancode : {kRight, kLeft, kJump})   // the script's keys let go
                testsupport::pushKey(scancode, false);
            // The options page saves each change as it is made.
            game->settings().setMusicVolume(40);
            game->settings().save();
            return;
        }
        const uint64_t since = (t - endAt) / kStepMs;
        if (since == 10)
            E2EHarness::saveFrame(E2EHarness::screenshotDir() + "/save_failed_banner.png");
        if (since == 30) {
            const MapData* won = game->play.currentMapData();
            seen.savedWhileFull = won
                && testsupport::readFile(run.userRoot() + "/" + won->progressPath()).find("completed=\"1\"")
                       != std::string::npos;
            if (realDisk)
                EXPECT_EQ(std::system(freeDisk), 0) << freeDisk;
            else
                platform::setWriteFaultHook(nullptr);
        }
        if (since == 60)
            game->quit();
    });
    run.quitAt(kLevelStartMs + static_cast<uint64_t>(level.maxTicks + 200) * kStepMs);
    EXPECT_EQ(run.run(), 0);
    platform::setWriteFaultHook(nullptr);
    return seen;
}

} // namespace

TEST(FullDisk, AWinOnAFullDiskIsToldOnceAndSavedOnceThereIsRoom)
{
    const Level& level = shippedScript(0, "map01.xml");
    testsupport::TempDir kept;
    {
        E2EHarness run;
        run.setWindowSize(480, 320);
        const FullRun seen = winOnAFullDisk(run, level);
        ASSERT_TRUE(seen.levelEnded) << "the script did not end the level";
        std::printf("banner shown %d time(s): \"%s\"; won map saved while full: %d\n", seen.bannersShown,
                    seen.bannerText.c_str(), seen.savedWhileFull);
        if (!std::getenv("QUORBLE_FULL_DISK_DIR")) {
            EXPECT_EQ(seen.bannersShown, 1) << "told once, not at every save";
            EXPECT_EQ(seen.bannerText, "Progress could not be saved: no space");
            EXPECT_FALSE(seen.savedWhileFull);
            EXPECT_NE(run.trace().find("Could not save xml/persistence/"), std::string::npos) << run.trace();
        }
        fs::copy(run.userRoot(), kept.path(), fs::copy_options::recursive);
    }
    E2EHarness next;
    fs::copy(kept.path(), next.userRoot(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    bool completed = false;
    int32_t saved = 0;
    int32_t volume = 0;
    next.at(menurun::kMenuUpMs, [&] {
        Game* game = Game::instance();
        MapPack& pack = *game->progress->mapPacks.packs.front();
        completed = pack.loadMaps(false).at(static_cast<size_t>(mapIndexOf(level.file)))->completed;
        saved = game->progress->statistics().quorbles_saved;
        volume = game->settings().musicVolume();
        game->quit();
    });
    EXPECT_EQ(next.run(), 0);
    EXPECT_TRUE(completed) << "the won map was lost";
    EXPECT_GT(saved, 0) << "the statistics were lost";
    EXPECT_EQ(volume, 40) << "the option was lost";
}
