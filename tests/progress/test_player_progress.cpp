/*
 * Checks how PlayerProgress reads and writes the statistics file and what it derives at start-up.
 * The checks cover the exact saved text, a one-time online-score recalculation for files without a
 * version, lenient parsing of damaged values, revealing a hidden pack, the random statistics lines
 * and the completion text. Each test prepares data and user files through the ProgressTest
 * fixture's roots, writePack, writeList and mapProgress helpers, then constructs a fresh
 * PlayerProgress, which reads everything in its constructor. A second construction in the same
 * test sees what the first one saved.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/Random.h"
#include "progress/PlayerProgress.h"
#include "ProgressFixture.h"

namespace {

const char* const kStats = "xml/persistence/persistence.xml";
const char* const kBuiltIn = "xml/maps/mappacks_korvane.xml";

using PlayerProgressTest = ProgressTest;

TEST_F(PlayerProgressTest, FirstStartThenSaveWritesEveryAttributeInOrder)
{
    PlayerProgress progress;
    EXPECT_TRUE(progress.statistics().first_start);
    EXPECT_TRUE(progress.statistics().start_in_fullscreen);
    EXPECT_EQ(progress.statistics().persistence_version, 0);
    EXPECT_DOUBLE_EQ(progress.recalculateOnlineScore(), 0.0);   // skipped on first start
    EXPECT_FALSE(roots.userFileExists(kStats));

    // Distinct values show that each attribute carries its own counter.
    PlayerProgress::Statistics played = progress.statistics();
    played.quorbles_killed = 1;
    played.quorbles_saved = 2;
    played.time_played = 3;
    played.voted = true;
    played.points_collected = 4;
    played.credits_seen = 5;
    played.levels_started = 6;
    played.game_started = 7;
    played.bombs_exploded = 8;
    played.burgers_eaten = 9;
    played.buttons_clicked = 10;
    played.highest_score = 11;
    played.start_in_fullscreen = false;
    played.onlineScore = 12.5;
    progress.restoreStatistics(played);
    progress.save();
    // The attributes come out in a fixed order. persistence_version is written as 1 although the
    // statistics held 0, and onlineScore is printed with six decimals.
    EXPECT_EQ(roots.readUser(kStats),
              "<?xml version=\"1.0\" ?>\n<QuorblePersistence>\n    <General quorbles_killed=\"1\" "
              "quorbles_saved=\"2\" time_played=\"3\" first_start=\"0\" start_in_fullscreen=\"0\" "
              "voted=\"1\" points_collected=\"4\" credits_seen=\"5\" levels_started=\"6\" "
              "game_started=\"7\" bombs_exploded=\"8\" burgers_eaten=\"9\" buttons_clicked=\"10\" "
              "highest_score=\"11\" persistence_version=\"1\" onlineScore=\"12.500000\" />\n"
              "</QuorblePersistence>\n");
    // The save goes through a temporary file, which must be gone afterwards.
    EXPECT_FALSE(roots.userFileExists(std::string(kStats) + ".tmp"));

    PlayerProgress next;
    EXPECT_FALSE(next.statistics().first_start);
    EXPECT_EQ(next.statistics().persistence_version, 1);
    EXPECT_EQ(next.statistics().highest_score, 11);
    EXPECT_EQ(next.statistics().buttons_clicked, 10);
    EXPECT_FALSE(next.statistics().start_in_fullscreen);
    EXPECT_TRUE(next.statistics().voted);
    EXPECT_DOUBLE_EQ(next.statistics().onlineScore, 12.5);
}

TEST_F(PlayerProgressTest, OldFileTriggersExactlyOneRecalculation)
{
    // Best runs: 2.5 points per second in the first pack, 1.0 + 0.25 in the second.
    const std::string a = writePack("a", {"m1.xml"});
    const std::string b = writePack("b", {"m1.xml", "m2.xml"});
    writeList(kBuiltIn, {a, b});
    // The three best runs sum to 2.5 + 1.0 + 0.25 = 3.75, and the expected online score is 3750.
    roots.writeUser("xml/persistence/maps/a/m1.xml", mapProgress({{5, 2000}, {1, 1000}}, true, true, true));
    roots.writeUser("xml/persistence/maps/b/m1.xml", mapProgress({{1, 1000}}, true, true, true));
    roots.writeUser("xml/persistence/maps/b/m2.xml", mapProgress({{1, 4000}}, true, true, true));
    // The file has no persistence_version, so it reads as version 0, which is what triggers the
    // recalculation.
    roots.writeUser(kStats, "<QuorblePersistence><General first_start=\"0\" quorbles_saved=\"7\" "
                            "onlineScore=\"1.5\" /></QuorblePersistence>");

    ::testing::internal::CaptureStderr();
    {
        PlayerProgress progress;
        EXPECT_DOUBLE_EQ(progress.recalculateOnlineScore(), 3750.0);
        // A run of 100 points in one second would raise the score if it were computed again. The
        // unchanged 3750 shows the result is kept after the first time.
        roots.writeUser("xml/persistence/maps/b/m2.xml", mapProgress({{100, 1000}}, true, true, true));
        EXPECT_DOUBLE_EQ(progress.recalculateOnlineScore(), 3750.0);
    }
    {
        PlayerProgress later;
        // The recalculation saved version 1, so this start skips it and reuses the stored score.
        EXPECT_EQ(later.statistics().persistence_version, 1);
        EXPECT_DOUBLE_EQ(later.recalculateOnlineScore(), 3750.0);
    }
    const std::string trace = ::testing::internal::GetCapturedStderr();
    const size_t first = trace.find("total score = 3750.000000");
    EXPECT_NE(first, std::string::npos) << trace;
    // Only one "total score" line in the captured trace proves that exactly one recalculation
    // happened across both instances.
    EXPECT_EQ(trace.find("total score", first + 1), std::string::npos) << trace;
    const std::string stats = roots.readUser(kStats);
    // The rewrite keeps the other values it read, such as quorbles_saved, next to the new score.
    EXPECT_NE(stats.find("quorbles_saved=\"7\""), std::string::npos) << stats;
    EXPECT_NE(stats.find("persistence_version=\"1\" onlineScore=\"3750.000000\""), std::string::npos) << stats;
}

// Traced cases: a leading number is kept ("42abc" gives 42, " 3" gives 3, " 0x10" gives 16). "-5",
// "1000000001", "1e16", "nan" and "0x" fall back to 0. Attribute names match case-sensitively, so
// Quorbles_Saved is ignored.
TEST_F(PlayerProgressTest, DamagedStatisticsValuesKeepTheirDefaultsOrTheirLeadingNumber)
{
    const struct {
        const char* attributes;
        int32_t saved;
        int32_t killed;
        bool firstStart;
        double onlineScore;
    } cases[] = {
        {"", 0, 0, true, 0.0},
        {"quorbles_saved=\"42abc\" quorbles_killed=\" 3\" first_start=\"0\" onlineScore=\"12abc\"", 42, 3, false, 12.0},
        {"quorbles_saved=\"-5\" quorbles_killed=\"1000000001\" first_start=\"x\" onlineScore=\"abc\"", 0, 0, false, 0.0},
        {"quorbles_saved=\"1000000000\" first_start=\"0x1\" onlineScore=\"1e16\"", 1000000000, 0, false, 0.0},
        {"quorbles_saved=\"x\" first_start=\"2\" onlineScore=\"-3.5\"", 0, 0, true, -3.5},
        {"onlineScore=\"nan\"", 0, 0, true, 0.0},
        {"onlineScore=\"0x\"", 0, 0, true, 0.0},
        {"Quorbles_Saved=\"9\" onlineScore=\" 0x10\"", 0, 0, true, 16.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        roots.writeUser(kStats, std::string("<QuorblePersistence><General persistence_version=\"1\" ")
                                    + c.attributes + " /></QuorblePersistence>");
        PlayerProgress progress;
        EXPECT_EQ(progress.statistics().quorbles_saved, c.saved);
        EXPECT_EQ(progress.statistics().quorbles_killed, c.killed);
        EXPECT_EQ(progress.statistics().first_start, c.firstStart);
        EXPECT_DOUBLE_EQ(progress.statistics().onlineScore, c.onlineScore);
        EXPECT_EQ(progress.statistics().persistence_version, 1);
    }
}

TEST_F(PlayerProgressTest, StartUpRevealsOneHiddenPackWhenAllVisibleAreDone)
{
    // Pack a is finished (2 of 2), and the other two start hidden.
    const std::string a = writePack("a", {}, "totalMaps=\"2\" finishedMaps=\"2\"");
    const std::string h1 = writePack("h1", {}, "visible=\"0\"");
    const std::string h2 = writePack("h2", {}, "visible=\"0\"");
    writeList(kBuiltIn, {a, h1, h2});
    {
        PlayerProgress progress;
        // Only the first hidden pack in list order is revealed.
        EXPECT_TRUE(progress.mapPacks.packs[1]->visible);
        EXPECT_FALSE(progress.mapPacks.packs[2]->visible);
    }
    // The revealed pack is saved; at the next start the average is 50 %.
    PlayerProgress again;
    EXPECT_TRUE(again.mapPacks.packs[1]->visible);
    EXPECT_FALSE(again.mapPacks.packs[2]->visible);
    // Counted in hundredths of a percent over the visible packs only: 10000 for a and 0 for h1
    // average to 5000.
    EXPECT_EQ(again.mapPacks.percentComplete(), 5000);
}

TEST_F(PlayerProgressTest, StatisticsLines)
{
    roots.writeData("xml/entities/trophies.xml",
                    "<QuorbleTrophies><Trophy name=\"A\"/><Trophy name=\"B\"/></QuorbleTrophies>");
    roots.writeUser("xml/persistence/trophies.xml", "<QuorbleTrophies><Trophy name=\"B\" found=\"1\"/></QuorbleTrophies>");
    PlayerProgress progress;
    PlayerProgress::Statistics played = progress.statistics();
    played.time_played = 125;
    played.onlineScore = 1234.9;
    played.quorbles_killed = 3;
    played.credits_seen = 2;
    progress.restoreStatistics(played);
    // With the fixed seed, 2000 draws reach every line in the set.
    seedRandomForTests();
    std::set<std::string> lines;
    for (int i = 0; i < 2000; ++i)
        lines.insert(progress.randomStatLine());
    // 125 seconds shows as 2 whole minutes, and 1234.9 shows as 1234. Trophies count as 1/2
    // because only B is marked found among the two names in the data file.
    const std::set<std::string> expected = {
        "Quorbles killed: 3", "Quorbles saved: 0", "Time played: 2 minutes", "Points collected: 0",
        "Levels started: 0", "Credits seen: 2 times", "Game started: 0 times", "Bombs exploded: 0",
        "Burgers eaten: 0", "Buttons clicked: 0", "Trophies found: 1/2", "Pi = 3.14159265",
        PlayerProgress::kWebAddress, "Highest score: 0", "A game by Tarnwick", "Gotta save 'em all!",
        "Online Score: 1234",
    };
    EXPECT_EQ(lines, expected);
    played.time_played = 59;
    progress.restoreStatistics(played);
    bool sawMinutes = false;
    for (int i = 0; i < 200; ++i)
        if (progress.randomStatLine() == "Time played: 0 minutes")
            sawMinutes = true;
    EXPECT_TRUE(sawMinutes);
}

TEST_F(PlayerProgressTest, CompletionText)
{
    // The expected texts fit three quarters for maps and one quarter for trophies. Half the maps
    // give 37.50, 3 of 7 trophies give 10.71, and 9 finished of 2 maps count as all maps, giving
    // 75.00.
    const struct { const char* trophies; const char* found; const char* packCounts; const char* text; } cases[] = {
        {"<Trophy name=\"A\"/>", "<Trophy name=\"A\" found=\"1\"/>", "totalMaps=\"1\" finishedMaps=\"1\"", "100.00% completed"},
        {"", "", "totalMaps=\"2\" finishedMaps=\"1\"", "37.50% completed"},
        {"<Trophy name=\"1\"/><Trophy name=\"2\"/><Trophy name=\"3\"/><Trophy name=\"4\"/>"
         "<Trophy name=\"5\"/><Trophy name=\"6\"/><Trophy name=\"7\"/>",
         "<Trophy name=\"1\" found=\"1\"/><Trophy name=\"4\" found=\"1\"/><Trophy name=\"7\" found=\"1\"/>",
         "totalMaps=\"2\" finishedMaps=\"0\"", "10.71% completed"},
        {"<Trophy name=\"A\"/>", "", "totalMaps=\"2\" finishedMaps=\"9\"", "75.00% completed"},
    };
    for (const auto& c : cases) {
        roots.writeData("xml/entities/trophies.xml", std::string("<QuorbleTrophies>") + c.trophies + "</QuorbleTrophies>");
        roots.writeUser("xml/persistence/trophies.xml", std::string("<QuorbleTrophies>") + c.found + "</QuorbleTrophies>");
        writeList(kBuiltIn, {writePack("p", {}, c.packCounts)});
        PlayerProgress progress;
        EXPECT_EQ(progress.completionText(), c.text) << c.packCounts;
    }
}

TEST_F(PlayerProgressTest, DownloadedPacksAreReadOnFirstUse)
{
    writeList(PlayerProgress::kDownloadList, {writePack("downloads/x", {"m1.xml"})});
    PlayerProgress progress;
    // Nothing is read from the download list until downloadedPacks is first called.
    EXPECT_FALSE(progress.downloadedPacksRead());
    MapPacks& downloads = progress.downloadedPacks();
    // Later calls return the same object, read once.
    EXPECT_EQ(&downloads, &progress.downloadedPacks());
    ASSERT_EQ(downloads.packs.size(), 1u);
    EXPECT_EQ(downloads.packs[0]->loadMaps(false).size(), 1u);
}

} // namespace
