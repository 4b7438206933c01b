// The play session's bookkeeping of finished runs on the game's real packs and
// files: what a run's place is, what only a first pass changes, and that every
// recorded run leaves all the player's files written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/Game.h"
#include "progress/MapData.h"
#include "progress/MapPacks.h"
#include "progress/PlaySession.h"
#include "progress/PlayerProgress.h"
#include "progress/Trophies.h"
#include "support/LevelGame.h"

namespace fs = std::filesystem;

namespace {

// The first built-in pack's first map, fresh and unplayed, as the session's map.
MapData& freshFirstMap(LevelGame& g, int32_t pointsNeeded)
{
    PlaySession& play = g.game->play;
    play.choosePack(g.progress->mapPacks.packs.front().get());
    play.chooseMap(0);
    MapData& data = *play.pack()->loadMaps(false).front();
    data.points_needed = pointsNeeded;
    data.completed = false;
    data.highScores.assign(MapData::kRunCount, HighScore());
    return data;
}

long unlockedMaps(const MapPack& pack)
{
    return std::count_if(pack.maps.begin(), pack.maps.end(), [](const auto& m) { return m->unlocked; });
}

TEST(PlaySession, RanksRunsAndOnlyTheFirstPassCompletesCountsAndUnlocks)
{
    LevelGame g;
    PlaySession& play = g.game->play;
    MapData& data = freshFirstMap(g, 40);
    MapPack& pack = *play.pack();
    const int32_t finished = pack.finishedMaps;
    const long unlocked = unlockedMaps(pack);

    struct Run {
        const char* what;
        int32_t score;
        int32_t rank;
    };
    const Run runs[] = {
        {"a fail before any pass", 39, -1},
        {"the first pass", 50, 1},
        {"a better pass", 60, 1},
        {"a pass between the two", 55, 2},
        {"a fail on the completed map", 10, -1},
        {"exactly the points needed", 40, 4},
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(r.what);
        FinishedRun run{r.score, 10000, nullptr};
        EXPECT_EQ(play.record(run), r.rank);
        EXPECT_EQ(run.score, r.score) << "no trophy, no bonus";
        const bool passedOnce = r.score != 39;
        EXPECT_EQ(data.completed, passedOnce);
        EXPECT_EQ(pack.finishedMaps, finished + (passedOnce ? 1 : 0)) << "counted on the first pass only";
        EXPECT_EQ(unlockedMaps(pack), unlocked + (passedOnce ? 1 : 0)) << "one map unlocked, once";
    }
    EXPECT_EQ(data.highScores[0].points, 60);
    EXPECT_EQ(data.highScores[3].points, 40);
    EXPECT_EQ(data.highScores[4].points, 0) << "fails enter no run";
}

TEST(PlaySession, WithoutACurrentMapNothingIsRecorded)
{
    LevelGame g;
    PlaySession& play = g.game->play;
    freshFirstMap(g, 0);
    play.chooseMap(-1);
    Trophy* trophy = g.progress->trophyList.trophies.front().get();
    trophy->found = false;
    const int32_t collected = g.progress->statistics().points_collected;
    FinishedRun run{50, 1000, trophy};
    EXPECT_EQ(play.record(run), -1);
    EXPECT_EQ(run.score, 50);
    EXPECT_FALSE(trophy->found);
    EXPECT_EQ(g.progress->statistics().points_collected, collected);
}

// A game closed on the level-end screen keeps everything: a pass or a fail, with
// or without a trophy, writes the map's and the pack's progress, the statistics
// and achievements; the trophies only when one was found, the eggs never (no
// level finds one).
TEST(PlaySession, EveryRecordedRunWritesWhatItChanged)
{
    struct Case {
        const char* what;
        int32_t score;
        bool trophy;
    };
    const Case cases[] = {
        {"a fail", 3, false},
        {"a pass", 50, false},
        {"a pass with a trophy", 50, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelGame g;
        MapData& data = freshFirstMap(g, 40);
        const std::vector<std::string> files = {
            data.progressPath(),
            g.game->play.pack()->progressFilePath(),
            PlayerProgress::kStatisticsFile,
            "xml/persistence/achievements.xml",
        };
        const std::string trophies = "xml/persistence/trophies.xml";
        const std::string eggs = "xml/persistence/eggs.xml";
        g.game->playerFiles().flush();   // what the set-up saved is on the disk
        for (const auto& file : files) fs::remove(g.env.userRoot() + "/" + file);
        fs::remove(g.env.userRoot() + "/" + trophies);
        fs::remove(g.env.userRoot() + "/" + eggs);

        FinishedRun run{c.score, 1000, c.trophy ? g.progress->trophyList.trophies.front().get() : nullptr};
        g.game->play.record(run);
        g.game->playerFiles().flush();
        for (const auto& file : files) EXPECT_TRUE(fs::exists(g.env.userRoot() + "/" + file)) << file;
        EXPECT_EQ(fs::exists(g.env.userRoot() + "/" + trophies), c.trophy);
        EXPECT_FALSE(fs::exists(g.env.userRoot() + "/" + eggs));
    }
}

} // namespace
