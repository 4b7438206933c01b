// The arcade table: insertion order among equal totals, ranks, display lines and
// the file as other tools and earlier runs wrote it.
#include <gtest/gtest.h>

#include "core/storage/PlayerFileWriter.h"
#include "progress/HighscoreTable.h"
#include "support/TempGameRoots.h"

namespace {

HighscoreEntry run(const std::string& name, int32_t total)
{
    HighscoreEntry e;
    e.name = name;
    e.totalPoints = total;
    return e;
}

std::vector<std::string> names(const HighscoreTable& table)
{
    std::vector<std::string> out;
    for (const auto& e : table.entries)
        out.push_back(e.name);
    return out;
}

} // namespace

TEST(HighscoreTable, EqualTotalsKeepTheirOrderAndRankBelowEachOther)
{
    TempGameRoots roots;
    HighscoreTable table;
    EXPECT_EQ(table.rankOf(run("", 0)), 1);   // empty table
    table.add(run("AAA", 300));
    table.add(run("BBB", 500));
    table.add(run("CCC", 500));
    table.add(run("DDD", 100));
    EXPECT_EQ(names(table), (std::vector<std::string>{"BBB", "CCC", "AAA", "DDD"}));
    const struct { int32_t total; int32_t rank; } cases[] = {{500, 3}, {600, 1}, {50, 5}, {300, 4}, {-10000, 5}};
    for (const auto& c : cases)
        EXPECT_EQ(table.rankOf(run("X", c.total)), c.rank) << c.total;
}

TEST(HighscoreTable, LinesOutsideTheTableAreEmpty)
{
    TempGameRoots roots;
    HighscoreTable table;
    table.add(run("BZD", 4200));
    table.add(run("AB", 10));
    table.add(run("Q", -5));
    EXPECT_EQ(table.line(1), "*** #1 | BZD | 4200 ***");
    EXPECT_EQ(table.line(3), "*** #3 | Q | -5 ***");
    EXPECT_EQ(table.line(0), "");
    EXPECT_EQ(table.line(4), "");
}

TEST(HighscoreTable, FileHasNoDeclarationAndSurvivesARoundTrip)
{
    TempGameRoots roots;
    {
        HighscoreTable table;
        table.add(run("ABC", 20));
        table.add(run("XYZ", 30));
    }
    const std::string text = roots.readUser("arcade.highscore");
    EXPECT_EQ(text.find("<?xml"), std::string::npos);
    EXPECT_NE(text.find("<Score name=\"XYZ\" totalPoints=\"30\" />"), std::string::npos) << text;
    EXPECT_LT(text.find("XYZ"), text.find("ABC"));
    HighscoreTable again;
    EXPECT_EQ(names(again), (std::vector<std::string>{"XYZ", "ABC"}));
}

TEST(HighscoreTable, ReadsFilesAsWrittenElsewhere)
{
    TempGameRoots roots;
    // Shipped in the data folder, unsorted, another root name, a declaration,
    // a score without a name and a stray element.
    roots.writeData("arcade.highscore",
                    "<?xml version=\"1.0\" ?><Scores><Score name=\"LOW\" totalPoints=\"10\"/>"
                    "<Other/><Score totalPoints=\"50xyz\"/><Score name=\"MID\" totalPoints=\"30\"/></Scores>");
    HighscoreTable table;
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(names(table), (std::vector<std::string>{"LOW", "", "MID"}));
    EXPECT_EQ(table.entries[1].totalPoints, 50);
    table.add(run("NEW", 20));   // before the first smaller total in file order
    EXPECT_EQ(names(table), (std::vector<std::string>{"NEW", "LOW", "", "MID"}));
    // Written to the user folder; the shipped file is left alone.
    EXPECT_TRUE(roots.userFileExists("arcade.highscore"));
}

TEST(HighscoreTable, DamagedFileGivesAnEmptyTable)
{
    TempGameRoots roots;
    for (const char* text : {"", "<Highscore><Score name=", "\x01\x02garbage"}) {
        roots.writeUser("arcade.highscore", text);
        HighscoreTable table;
        EXPECT_EQ(table.size(), 0u) << text;
        table.entries.clear();
    }
}

// A table written by a later version or by hand keeps what this version does not
// know when a run is added: attributes of the table and of each run (each run of
// a player who has several keeps its own), and elements of other kinds.
TEST(HighscoreTable, AnAddedRunKeepsWhatThisVersionDoesNotKnow)
{
    TempGameRoots roots;
    roots.writeUser("arcade.highscore",
                    "<Highscore cabinet=\"7\">\n"
                    "    <Score name=\"BOB\" totalPoints=\"50\" date=\"day one\" />\n"
                    "    <Score name=\"ANN\" totalPoints=\"40\"><Parts>1 2</Parts></Score>\n"
                    "    <Score name=\"BOB\" totalPoints=\"30\" date=\"day two\" />\n"
                    "    <Machine id=\"3\" />\n"
                    "</Highscore>\n");
    {
        PlayerFileWriter files;
        HighscoreTable table(&files);
        ASSERT_EQ(table.size(), 3u);
        table.add(run("BOB", 70));   // ahead of both of BOB's runs
    }
    EXPECT_EQ(roots.readUser("arcade.highscore"),
              "<Highscore cabinet=\"7\">\n"
              "    <Score name=\"BOB\" totalPoints=\"70\" />\n"
              "    <Score name=\"BOB\" totalPoints=\"50\" date=\"day one\" />\n"
              "    <Score name=\"ANN\" totalPoints=\"40\">\n        <Parts>1 2</Parts>\n    </Score>\n"
              "    <Score name=\"BOB\" totalPoints=\"30\" date=\"day two\" />\n"
              "    <Machine id=\"3\" />\n"
              "</Highscore>\n");
}
