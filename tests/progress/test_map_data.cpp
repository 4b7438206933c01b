/*
 * Checks how map records cap, score and rank runs, and how a map's progress file and level file
 * are read and written. HighScore is tested alone: points are held at 9999 and time at 9999999.
 * The score is points per second, with time in milliseconds, and compare orders runs by that
 * score. The fixture writes a level under the data root and points a MapData at it, so progress
 * lands under xml/persistence/ in the user root. addHighScore returns a place counted from 1, or 0
 * when it rejects the run; a rejected run writes the file itself, while an accepted one leaves
 * saving to the caller.
 */
#include <gtest/gtest.h>

#include <string>

#include "progress/MapData.h"
#include "ProgressFixture.h"

namespace {

class MapDataTest : public ProgressTest {
protected:
    // A map of pack folder "maps/p/" with level file "m.xml" (root attributes given).
    MapData makeMap(const std::string& levelAttributes = "")
    {
        // The level sits under the data root at xml/maps/p/, while the "./maps/p/" path sends
        // progress to xml/persistence/maps/p/m.xml, the file progressFile reads.
        writeLevel("xml/maps/p/m.xml", levelAttributes);
        MapData map;
        map.path = "./maps/p/";
        map.file = "m.xml";
        return map;
    }
    std::string progressFile() const { return roots.readUser("xml/persistence/maps/p/m.xml"); }
};

TEST(HighScoreTest, CapsAndScores)
{
    // Worked rows: 12000 points in 5000 ms are held to 9999, scoring 9999 / 5 s = 1999.8. Any time
    // past 9999999 ms is held there. Negative points are kept as they are, and a time of 0 scores
    // 0.
    const struct { int32_t points; uint64_t time; int32_t heldPoints; uint64_t heldTime; double score; } cases[] = {
        {12000, 5000, 9999, 5000, 1999.8},
        {9999, 5000, 9999, 5000, 1999.8},
        {50, 10000000, 50, 9999999, 50 / 9999.999},
        {50, 9999999, 50, 9999999, 50 / 9999.999},
        {50, UINT64_MAX, 50, 9999999, 50 / 9999.999},
        {-20, 1000, -20, 1000, -20.0},
        {0, 1000, 0, 1000, 0.0},
        {40, 0, 40, 0, 0.0},
    };
    for (const auto& c : cases) {
        const HighScore run(c.points, c.time);
        EXPECT_EQ(run.points, c.heldPoints) << c.points;
        EXPECT_EQ(run.time, c.heldTime) << c.time;
        EXPECT_DOUBLE_EQ(run.score(), c.score) << c.points << " " << c.time;
    }
    // 10 points in 1000 ms and 20 in 2000 ms both score 10 per second, so compare returns 0; one
    // point more or less tips it to 1 or -1.
    EXPECT_EQ(HighScore(10, 1000).compare(HighScore(20, 2000)), 0);
    EXPECT_EQ(HighScore(11, 1000).compare(HighScore(20, 2000)), 1);
    EXPECT_EQ(HighScore(9, 1000).compare(HighScore(20, 2000)), -1);
}

TEST_F(MapDataTest, TopTenPlacesTiesAndRejectedRun)
{
    MapData map = makeMap();
    // A fresh map already holds ten empty runs of 0 points, each scoring 0.
    ASSERT_EQ(map.highScores.size(), 10u);
    // A fresh list takes any run of 0 points or more at the top.
    EXPECT_EQ(map.addHighScore(10, 1000), 1);
    // Same score (10 per second): the later run stands higher.
    EXPECT_EQ(map.addHighScore(20, 2000), 1);
    EXPECT_EQ(map.highScores[0].points, 20);
    EXPECT_EQ(map.highScores[1].points, 10);
    EXPECT_EQ(map.addHighScore(50, 1000), 1);
    // 1 point in 1 s scores 1 per second, below 50, 20 and 10, so it takes place 4.
    EXPECT_EQ(map.addHighScore(1, 1000), 4);
    EXPECT_EQ(map.addHighScore(0, 5000), 5);   // score 0 ties with the empty runs: above them
    EXPECT_FALSE(roots.userFileExists("xml/persistence/maps/p/m.xml"));   // callers save

    // Ten runs of 100 to 109 points in 1 s push out every earlier run, leaving 109 first and 100
    // last.
    for (int i = 0; i < 10; ++i)
        map.addHighScore(100 + i, 1000);
    ASSERT_EQ(map.highScores.size(), 10u);
    EXPECT_EQ(map.highScores[0].points, 109);
    EXPECT_EQ(map.highScores[9].points, 100);
    const auto before = map.highScores;
    // All ten score higher: the run is dropped and the file is written.
    EXPECT_EQ(map.addHighScore(5, 1000), 0);
    EXPECT_EQ(map.addHighScore(-3, 1000), 0);
    ASSERT_EQ(map.highScores.size(), 10u);
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(map.highScores[i].points, before[i].points);
    EXPECT_NE(progressFile().find("points=\"109\" time=\"1000\""), std::string::npos);
}

TEST_F(MapDataTest, NegativeRunNeverEntersAFreshList)
{
    MapData map = makeMap();
    // -20 per second is below the empty runs' 0, so the run is rejected, and that rejection alone
    // writes the file.
    EXPECT_EQ(map.addHighScore(-20, 1000), 0);
    EXPECT_EQ(map.highScores[0].points, 0);
    EXPECT_TRUE(roots.userFileExists("xml/persistence/maps/p/m.xml"));
}

TEST_F(MapDataTest, FreshCompletedMapWritesTheExactFile)
{
    MapData map = makeMap();
    map.addHighScore(30, 1500);
    map.completed = true;
    map.unlocked = true;
    map.saveProgress();
    // One real run, then nine empty ones, then the flags; visible is written as 1 because a fresh
    // map is visible.
    std::string expected = "<?xml version=\"1.0\" ?>\n<HighScores>\n"
                           "    <HighScore points=\"30\" time=\"1500\" />\n";
    for (int i = 0; i < 9; ++i)
        expected += "    <HighScore points=\"0\" time=\"0\" />\n";
    expected += "</HighScores>\n<MapData completed=\"1\" visible=\"1\" unlocked=\"1\" />\n";
    EXPECT_EQ(progressFile(), expected);
    // No temporary copy of the save is left beside the file.
    EXPECT_FALSE(roots.userFileExists("xml/persistence/maps/p/m.xml.tmp"));
}

TEST_F(MapDataTest, ProgressFileReadsBackEqual)
{
    MapData written = makeMap();
    for (int i = 1; i <= 10; ++i)
        written.addHighScore(i * 7, 1000 + 37 * i);
    written.completed = true;
    written.unlocked = true;
    written.visible = false;
    written.saveProgress();

    MapData read = makeMap();
    read.load();
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(read.highScores[i].points, written.highScores[i].points) << i;
        EXPECT_EQ(read.highScores[i].time, written.highScores[i].time) << i;
    }
    EXPECT_TRUE(read.completed);
    EXPECT_TRUE(read.unlocked);
    EXPECT_FALSE(read.visible);
    read.saveProgress();
    EXPECT_EQ(progressFile(), roots.readUser("xml/persistence/maps/p/m.xml"));
}

TEST_F(MapDataTest, ProgressFileRunsAreSortedAndTiesComeBackReversed)
{
    // The stored scores are 5, 50, 10 and 10 per second. Reading ranks each run in file order, so
    // the tie is settled as a later addHighScore would settle it.
    roots.writeUser("xml/persistence/maps/p/m.xml",
                    mapProgress({{5, 1000}, {50, 1000}, {20, 2000}, {10, 1000}}, false, true, true));
    MapData map = makeMap();
    map.load();
    const int expected[] = {50, 10, 20, 5};   // 10 per second twice: the later one (10 points) stands higher
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(map.highScores[i].points, expected[i]) << i;
    EXPECT_EQ(map.highScores[4].points, 0);
}

TEST_F(MapDataTest, LevelRootAttributes)
{
    // Defaults are NoName, difficulty 0, 10 points needed, game1 music and visible. Points needed
    // keeps its leading digits (12abc gives 12) and holds a too large value at the 32-bit maximum.
    // An empty music path, one climbing out with "..", or one starting at the root falls back to
    // the default. Every case reads the same date.
    const struct { const char* attributes; const char* name; int32_t difficulty; int32_t points; const char* bgm; bool visible; } cases[] = {
        {"", "NoName", 0, 10, "sfx/bgm/game1.ogg", true},
        {"name=\"Hill\" difficulty=\"13\" points_needed=\"25\" bgm=\"sfx/bgm/game2.ogg\"", "Hill", 2, 25, "sfx/bgm/game2.ogg", true},
        {"difficulty=\"-3\" bgm=\"\" visible=\"0\"", "NoName", -3, 10, "sfx/bgm/game1.ogg", false},
        {"difficulty=\"x\" points_needed=\"12abc\"", "NoName", 0, 12, "sfx/bgm/game1.ogg", true},
        {"bgm=\"../../../etc/passwd\"", "NoName", 0, 10, "sfx/bgm/game1.ogg", true},
        {"bgm=\"/etc/passwd\"", "NoName", 0, 10, "sfx/bgm/game1.ogg", true},
        {"difficulty=\"-2147483648\" points_needed=\"99999999999\"", "NoName", -2, 2147483647, "sfx/bgm/game1.ogg", true},
    };
    for (const auto& c : cases) {
        MapData map = makeMap(c.attributes);
        map.load();
        EXPECT_EQ(map.name, c.name) << c.attributes;
        EXPECT_EQ(map.difficulty, c.difficulty) << c.attributes;
        EXPECT_EQ(map.points_needed, c.points) << c.attributes;
        EXPECT_EQ(map.bgm, c.bgm) << c.attributes;
        EXPECT_EQ(map.visible, c.visible) << c.attributes;
        EXPECT_EQ(map.date, 9091999) << c.attributes;
    }
}

TEST_F(MapDataTest, LaterMapElementsOverwriteEarlierOnes)
{
    // Only the name is on the second Map, so the first one's difficulty survives; the Other
    // element is ignored.
    roots.writeData("xml/maps/p/m.xml",
                    "<Map name=\"First\" difficulty=\"4\" />\n<Map name=\"Second\" />\n<Other name=\"x\"/>");
    MapData map;
    map.path = "./maps/p/";
    map.file = "m.xml";
    map.load();
    EXPECT_EQ(map.name, "Second");
    EXPECT_EQ(map.difficulty, 4);
}

// A stored file with more runs than the list holds rejects some while it is read;
// the save this asks for must not write the flags before they have been read.
TEST_F(MapDataTest, RejectedRunWhileReadingKeepsTheStoredFlags)
{
    // Eleven runs of 100 down to 90 points in 1 s each: the last scores least and finds the list
    // already full.
    std::vector<std::pair<int, unsigned long long>> runs;
    for (int i = 0; i < 11; ++i)
        runs.push_back({100 - i, 1000});
    roots.writeUser("xml/persistence/maps/p/m.xml", mapProgress(runs, true, true, true));
    MapData map = makeMap();
    map.load();
    EXPECT_TRUE(map.completed);
    EXPECT_TRUE(map.unlocked);
    const std::string file = progressFile();
    EXPECT_NE(file.find("<MapData completed=\"1\" visible=\"1\" unlocked=\"1\" />"), std::string::npos) << file;
    EXPECT_EQ(file.find("points=\"90\""), std::string::npos) << file;   // the eleventh run is gone
}

TEST_F(MapDataTest, ScoreRatio)
{
    MapData map = makeMap();
    // With every run at 0 the best run scores nothing, and the ratio is taken as 1.0. After a
    // 20-per-second run, 10 per second gives 0.5.
    EXPECT_DOUBLE_EQ(map.scoreRatio(HighScore(10, 1000)), 1.0);   // best run scores nothing
    map.addHighScore(40, 2000);
    EXPECT_DOUBLE_EQ(map.scoreRatio(HighScore(10, 1000)), 0.5);
    EXPECT_DOUBLE_EQ(map.scoreRatio(map.highScores[0]), 1.0);
}

TEST_F(MapDataTest, CopiesAreIndependent)
{
    MapData map = makeMap();
    map.addHighScore(10, 1000);
    // The copy owns its own list and name, so changing it leaves the original as it was.
    MapData copy = map;
    copy.addHighScore(99, 1000);
    copy.name = "Copy";
    EXPECT_EQ(map.highScores[0].points, 10);
    EXPECT_EQ(map.name, "NoName");
}

TEST_F(MapDataTest, UnsafeFileNamesAreNeitherReadNorWritten)
{
    roots.writeData("xml/secret.xml", "<Map name=\"Secret\" />");
    MapData map;
    map.path = "./maps/p/";
    // The file name climbs out of the pack folder: load keeps the default name, and saveProgress
    // writes neither where that name leads nor at the user root.
    map.file = "../../secret.xml";
    map.load();
    EXPECT_EQ(map.name, "NoName");
    map.saveProgress();
    EXPECT_FALSE(roots.userFileExists("xml/persistence/secret.xml"));
    EXPECT_FALSE(roots.userFileExists("secret.xml"));
}

} // namespace
