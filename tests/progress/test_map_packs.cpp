/*
 * Tests MapPack and MapPacks on the ProgressTest fixture, whose helpers write pack, list and
 * progress files and read them back. Each test writes files, then builds a pack or list and checks
 * several things: the parsed fields, percentages in hundredths of a percent, which maps loadMaps
 * and unlockNextMap open, and what saveProgress and the list operations leave on disk. Some tests
 * also check that objects a list hands out keep their identity across removePack and reload.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "progress/MapPacks.h"
#include "ProgressFixture.h"

namespace {

using MapPackTest = ProgressTest;

TEST_F(MapPackTest, PercentagesAndTheirTexts)
{
    // percent is in hundredths of a percent: 1 of 4 maps gives 2500 and "25.00%", and 4505 of
    // 10000 keeps both decimals.
    const struct { const char* counts; int32_t percent; const char* text; } cases[] = {
        {"totalMaps=\"4\" finishedMaps=\"1\"", 2500, "25.00%"},
        {"totalMaps=\"3\" finishedMaps=\"1\"", 3333, "33.33%"},
        {"totalMaps=\"10000\" finishedMaps=\"4505\"", 4505, "45.05%"},
        {"totalMaps=\"3\" finishedMaps=\"3\"", 10000, "100.00%"},
        {"totalMaps=\"3\" finishedMaps=\"0\"", 0, "0.00%"},
        // Damaged counts: no division by zero, never above 100 %, no overflow.
        {"totalMaps=\"0\" finishedMaps=\"5\"", 0, "0.00%"},
        {"totalMaps=\"2\" finishedMaps=\"5\"", 10000, "100.00%"},
        {"totalMaps=\"-4\" finishedMaps=\"-1\"", 0, "0.00%"},
        {"totalMaps=\"3\" finishedMaps=\"2147483647\"", 0, "0.00%"},
    };
    // Each case writes pack folder p again, so each MapPack reads only that case's counts.
    for (const auto& c : cases) {
        const std::string path = writePack("p", {}, c.counts);
        MapPack pack(path);
        // The streamed counts name the failing case.
        EXPECT_EQ(pack.percentComplete(), c.percent) << c.counts;
        EXPECT_EQ(pack.percentText(), c.text) << c.counts;
    }
}

TEST_F(MapPackTest, PackFileAndLockState)
{
    // The file says unlocked="0", yet the pack reads as unlocked; the pack below, with no file,
    // stays locked.
    const std::string path = writePack("p", {}, "unlocked=\"0\" name=\"Meadow\" difficulty=\"14\" "
                                                 "date=\"5\" version=\"2\" selection_margin=\"7\"");
    MapPack pack(path);
    EXPECT_TRUE(pack.unlocked);
    EXPECT_EQ(pack.name, "Meadow");
    // 14 reads as 3, which is 14 % 11; the damaged-values test checks the same rule on 25, -14 and
    // INT32_MAX.
    EXPECT_EQ(pack.difficulty, 3);
    EXPECT_EQ(pack.date, 5);
    EXPECT_EQ(pack.version, 2);
    EXPECT_EQ(pack.selection_margin, 7);

    // No file exists for this folder, so the defaults stay: visible, locked, named NoName and with
    // no maps.
    MapPack missing("./maps/none/");
    EXPECT_FALSE(missing.unlocked);
    EXPECT_TRUE(missing.visible);
    EXPECT_EQ(missing.name, "NoName");
    EXPECT_TRUE(missing.loadMaps(false).empty());
}

TEST_F(MapPackTest, DamagedPackFileValuesReadAsTheirLeadingNumberOrKeepTheDefault)
{
    // Each row pairs pack-file attributes with the fields expected after reading them.
    const struct {
        const char* attributes;
        const char* name;
        int32_t difficulty;
        int32_t date;
        int32_t margin;
        int32_t total;
        bool visible;
    } cases[] = {
        {"", "NoName", 0, 9091999, 3, 0, true},
        {"name=\"\" difficulty=\"25abc\" date=\"12x\" selection_margin=\" -1\" totalMaps=\"4z\"", "", 3, 12, -1, 4, true},
        {"difficulty=\"x\" date=\"x\" selection_margin=\"x\" totalMaps=\"-1\" visible=\"x\"", "NoName", 0, 0, 0, 0, false},
        {"difficulty=\"-14\" totalMaps=\"1000001\" visible=\"0x1\"", "NoName", -3, 9091999, 3, 0, false},
        {"difficulty=\"2147483647\" totalMaps=\"1000000\" Name=\"Big\"", "NoName", 2147483647 % 11, 9091999, 3, 1000000, true},
    };
    // Empty attributes give the defaults. In row two, "25abc" reads 25 and 25 % 11 = 3, "12x"
    // reads 12, " -1" reads -1 despite the space, "4z" reads 4, and an empty name is kept. In row
    // three, a value with no leading number reads 0 instead of the default, and totalMaps -1
    // becomes 0.
    for (const auto& c : cases) {
        // In row four, -14 gives -3 because % keeps the sign, 1000001 maps falls to 0, "0x1" reads
        // 0 so the pack is hidden, and "Name" does not match name. Row five keeps 1000000 maps.
        SCOPED_TRACE(c.attributes);
        MapPack pack(writePack("p", {}, c.attributes));
        EXPECT_EQ(pack.name, c.name);
        EXPECT_EQ(pack.difficulty, c.difficulty);
        EXPECT_EQ(pack.date, c.date);
        EXPECT_EQ(pack.selection_margin, c.margin);
        EXPECT_EQ(pack.totalMaps, c.total);
        EXPECT_EQ(pack.visible, c.visible);
    }
}

TEST_F(MapPackTest, ProgressFileOverridesThePackFile)
{
    const std::string path = writePack("p", {}, "visible=\"1\" totalMaps=\"4\" finishedMaps=\"0\"");
    // The progress file marks the pack completed, hidden and 2 maps finished, and those win over
    // the pack file.
    roots.writeUser("xml/persistence/maps/p/mappack.xml",
                    "<Mappack completed=\"1\" visible=\"0\" unlocked=\"0\" totalMaps=\"4\" finishedMaps=\"2\" />");
    MapPack pack(path);
    EXPECT_TRUE(pack.completed);
    EXPECT_FALSE(pack.visible);
    // The progress file's unlocked="0" does not lock the pack, and saveProgress writes
    // unlocked="1" back.
    EXPECT_TRUE(pack.unlocked);
    EXPECT_EQ(pack.finishedMaps, 2);
    // saveProgress rewrites the whole file with an XML declaration, in the order completed,
    // visible, unlocked, totalMaps, finishedMaps.
    pack.saveProgress();
    EXPECT_EQ(roots.readUser("xml/persistence/maps/p/mappack.xml"),
              "<?xml version=\"1.0\" ?>\n<Mappack completed=\"1\" visible=\"0\" unlocked=\"1\" "
              "totalMaps=\"4\" finishedMaps=\"2\" />\n");
}

// The opening window: the first selection_margin maps not completed are opened
// (and saved) when the maps are read; completed maps do not count.
TEST_F(MapPackTest, OpeningWindow)
{
    // opened has one character per map m1 to m6. Positions 1 and 3 are completed maps and are
    // skipped. With margin 3, the open maps m2, m4, m5 and m6 give "010110" from the first three.
    // Margin 1 opens only m2, while -1, INT_MIN and 99 open all four.
    const struct { const char* margin; const char* opened; } cases[] = {
        {"3", "010110"},
        {"1", "010000"},
        {"0", "000000"},
        {"-1", "010111"},
        {"-2147483648", "010111"},
        {"99", "010111"},
    };
    // Every case gets a new folder, so no progress file carries over.
    int folder = 0;
    for (const auto& c : cases) {
        // Each case in its own pack folder.
        const std::string name = "w" + std::to_string(folder++);
        const std::vector<std::string> files = {"m1.xml", "m2.xml", "m3.xml", "m4.xml", "m5.xml", "m6.xml"};
        const std::string path = writePack(name, files, std::string("selection_margin=\"") + c.margin + "\"");
        const std::string progress = "xml/persistence/maps/" + name + "/";
        // m1 and m3 get progress files marked completed before the pack is read.
        for (const char* done : {"m1.xml", "m3.xml"})
            roots.writeUser(progress + done, mapProgress({{10, 1000}}, true, true, true));
        MapPack pack(path);
        auto& maps = pack.loadMaps(false);
        ASSERT_EQ(maps.size(), 6u) << c.margin;
        // Both counts come from the loaded maps and their progress files, since the pack file
        // names neither.
        EXPECT_EQ(pack.totalMaps, 6);
        EXPECT_EQ(pack.finishedMaps, 2);
        for (size_t i = 0; i < 6; ++i) {
            if (maps[i]->completed)
                continue;
            const bool opened = c.opened[i] == '1';
            EXPECT_EQ(maps[i]->unlocked, opened) << c.margin << " map " << i + 1;
            // Only maps the window opens get a progress file.
            EXPECT_EQ(roots.userFileExists(progress + files[i]), opened) << c.margin << " map " << i + 1;
        }
        // Even margin 0, which opens nothing, leaves a pack progress file with the counted totals
        // and unlocked="1".
        EXPECT_EQ(roots.readUser(progress + "mappack.xml"),
                  "<?xml version=\"1.0\" ?>\n<Mappack completed=\"0\" visible=\"1\" unlocked=\"1\" "
                  "totalMaps=\"6\" finishedMaps=\"2\" />\n");
    }
}

// Progress files that cannot be read are replaced by defaults when the pack's maps
// are read (the opening window saves them); the damaged files are kept beside them.
TEST_F(MapPackTest, DamagedProgressFilesAreKeptBesideTheDefaults)
{
    const std::string path = writePack("d", {"m1.xml", "m2.xml"});
    const std::string progress = "xml/persistence/maps/d/";
    // The first 60 characters of a valid progress file, cut off mid-document.
    const std::string brokenMap = mapProgress({{10, 1000}}, true, true, true).substr(0, 60);
    // The pack progress file is cut inside the totalMaps value.
    const std::string brokenPack = "<Mappack completed=\"0\" visible=\"1\" unlocked=\"1\" totalMaps=\"2";
    roots.writeUser(progress + "m1.xml", brokenMap);
    roots.writeUser(progress + "mappack.xml", brokenPack);
    MapPack pack(path);
    auto& maps = pack.loadMaps(false);
    ASSERT_EQ(maps.size(), 2u);
    // The cut file does not count as completed, although its text said so.
    EXPECT_FALSE(maps[0]->completed);
    // Both files now hold the defaults, written whole; the damaged ones are kept.
    const std::vector<std::pair<int, unsigned long long>> emptyRuns(10, {0, 0});
    // m1 now holds a not-completed file with ten empty runs, written because the default window
    // opens it.
    EXPECT_EQ(roots.readUser(progress + "m1.xml"), mapProgress(emptyRuns, false, true, true));
    EXPECT_EQ(roots.readUser(progress + "m1.xml.damaged"), brokenMap);
    EXPECT_EQ(roots.readUser(progress + "mappack.xml.damaged"), brokenPack);
    // The new pack file takes totalMaps 2 from the counted maps.
    EXPECT_NE(roots.readUser(progress + "mappack.xml").find("totalMaps=\"2\""), std::string::npos);
    // The second map never had a progress file: nothing is kept for it.
    EXPECT_FALSE(roots.userFileExists(progress + "m2.xml.damaged"));
}

TEST_F(MapPackTest, MapEntriesWithoutPathOrLeavingTheFolderAreSkipped)
{
    // Of six entries, only a.xml and sub/c.xml are kept. The entry with no path, the empty path,
    // the "../" path and the absolute path are skipped, and reading goes on past them.
    roots.writeData("xml/maps/p/mappack.xml",
                    "<Mappack><Map path=\"a.xml\"/><Map/><Map path=\"\"/><Map path=\"../q/b.xml\"/>"
                    "<Map path=\"/etc/passwd\"/><Map path=\"sub/c.xml\"/></Mappack>");
    writeLevel("xml/maps/p/a.xml");
    writeLevel("xml/maps/p/sub/c.xml");
    MapPack pack("./maps/p/");
    const auto& maps = pack.loadMaps(false);
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[0]->file, "a.xml");
    EXPECT_EQ(maps[1]->file, "sub/c.xml");
    // totalMaps counts only the accepted entries.
    EXPECT_EQ(pack.totalMaps, 2);
    // The progress subfolder sub is made for the nested map.
    EXPECT_TRUE(roots.userFileExists("xml/persistence/maps/p/sub/c.xml"));
}

TEST_F(MapPackTest, FinishingAMapUnlocksTheNextOne)
{
    // With the default margin of 3, loading opens m1 to m3, so m4 starts locked.
    const std::string path = writePack("p", {"m1.xml", "m2.xml", "m3.xml", "m4.xml", "m5.xml"});
    MapPack pack(path);
    auto& maps = pack.loadMaps(false);
    ASSERT_EQ(maps.size(), 5u);
    EXPECT_FALSE(maps[3]->unlocked);
    // What the level end does on a first pass.
    maps[0]->addHighScore(30, 2000);
    maps[0]->completed = true;
    ++pack.finishedMaps;
    pack.unlockNextMap();
    maps[0]->saveProgress();
    pack.saveProgress();
    EXPECT_TRUE(maps[3]->unlocked);
    EXPECT_FALSE(maps[4]->unlocked);
    // 1 of 5 is 2000 hundredths, shown as "20.00%".
    EXPECT_EQ(pack.percentText(), "20.00%");

    // A fresh pack reads the saved files: the completion, the score of 30 and m4's opening are
    // kept.
    MapPack again(path);
    const auto& reread = again.loadMaps(false);
    EXPECT_TRUE(reread[0]->completed);
    EXPECT_EQ(reread[0]->highScores[0].points, 30);
    EXPECT_TRUE(reread[3]->unlocked);
    EXPECT_EQ(again.finishedMaps, 1);
    // Every map unlocked: nothing left to open.
    for (int i = 0; i < 3; ++i)
        again.unlockNextMap();
    // The first of the three calls opens m5, and the other two find nothing left to open.
    EXPECT_TRUE(reread[4]->unlocked);
}

TEST_F(MapPackTest, ListPercentRevealAndRefusedPaths)
{
    // a and b are visible at 100 % and 50 %, while c and d are hidden.
    writePack("a", {}, "totalMaps=\"2\" finishedMaps=\"2\"");
    writePack("b", {}, "totalMaps=\"2\" finishedMaps=\"1\"");
    writePack("c", {}, "visible=\"0\"");
    writePack("d", {}, "visible=\"0\"");
    // "../outside/" and the absolute "/maps/abs/" are dropped, so four packs remain in list order.
    writeList("xml/maps/list.xml", {"./maps/a/", "./maps/b/", "../outside/", "/maps/abs/", "./maps/c/", "./maps/d/"});
    MapPacks list("xml/maps/list.xml");
    ASSERT_EQ(list.packs.size(), 4u);
    // The list averages its visible packs only: (10000 + 5000) / 2 = 7500.
    EXPECT_EQ(list.percentComplete(), 7500);

    // revealNextPack makes the first hidden pack, c, visible and unlocked, and saves it. d stays
    // hidden.
    list.revealNextPack();
    EXPECT_TRUE(list.packs[2]->visible);
    EXPECT_TRUE(list.packs[2]->unlocked);
    EXPECT_FALSE(list.packs[3]->visible);
    EXPECT_NE(roots.readUser("xml/persistence/maps/c/mappack.xml").find("visible=\"1\""), std::string::npos);
    // c has no maps, so its 0 joins the average: (10000 + 5000 + 0) / 3 = 5000.
    EXPECT_EQ(list.percentComplete(), 5000);

    writeList("xml/maps/hidden.xml", {"./maps/d/"});
    MapPacks hidden("xml/maps/hidden.xml");
    EXPECT_EQ(hidden.percentComplete(), 0);   // no visible pack: no division by zero
    // A list file that does not exist gives an empty list and 0.
    MapPacks missing("xml/maps/none.xml");
    EXPECT_TRUE(missing.packs.empty());
    EXPECT_EQ(missing.percentComplete(), 0);
}

TEST_F(MapPackTest, DownloadedPacksAddRemoveAndPointersStayValid)
{
    const std::string list = "xml/maps/mappacks_download.xml";
    writePack("downloads/alpha", {"m1.xml"});
    writePack("downloads/beta", {"m1.xml", "m2.xml"});
    // No list file exists yet, so the list starts empty.
    MapPacks downloads(list);
    EXPECT_TRUE(downloads.packs.empty());

    // The first download also registers its pack.
    downloads.addPack("./maps/downloads/alpha/");
    ASSERT_EQ(downloads.packs.size(), 1u);
    downloads.addPack("./maps/downloads/beta/");
    downloads.addPack("./maps/downloads/beta");   // differs by the slash
    downloads.addPack("../../evil/");              // refused
    ASSERT_EQ(downloads.packs.size(), 3u);
    // After the adds, the list file holds every accepted path as given, in order, without the
    // refused one.
    EXPECT_EQ(roots.readUser(list),
              "<?xml version=\"1.0\" ?>\n<Mappacks>\n"
              "    <Mappack path=\"./maps/downloads/alpha/\" />\n"
              "    <Mappack path=\"./maps/downloads/beta/\" />\n"
              "    <Mappack path=\"./maps/downloads/beta\" />\n</Mappacks>\n");

    // The game holds the current pack and one of its maps.
    MapPack* alpha = downloads.packs[0].get();
    MapPack* beta = downloads.packs[1].get();
    // loadMaps on beta writes beta's progress file.
    MapData* betaMap = beta->loadMaps(false)[1].get();
    EXPECT_TRUE(roots.userFileExists("xml/persistence/maps/downloads/beta/mappack.xml"));

    // The entry with the trailing slash goes, and "./maps/downloads/beta" stays.
    downloads.removePack("beta");
    ASSERT_EQ(downloads.packs.size(), 2u);
    EXPECT_EQ(downloads.packs[0].get(), alpha);   // still listed: the same object
    EXPECT_EQ(downloads.packs[1]->path, "./maps/downloads/beta");
    EXPECT_EQ(roots.readUser(list).find("beta/\""), std::string::npos);
    // The removed pack is off the list but still alive for whoever holds it.
    betaMap->addHighScore(12, 1000);
    betaMap->completed = true;
    betaMap->saveProgress();
    // beta keeps both loaded maps after removal.
    EXPECT_EQ(beta->maps.size(), 2u);

    // reload keeps alpha, which is still listed, as the same object.
    downloads.reload();
    EXPECT_EQ(downloads.packs[0].get(), alpha);
}

TEST_F(MapPackTest, ReloadReadsAStillListedPackAgainInItsOwnObject)
{
    const std::string list = "xml/maps/mappacks_download.xml";
    // late is listed before its pack folder exists.
    writeList(list, {"./maps/downloads/late/", "./maps/downloads/renamed/"});
    writePack("downloads/renamed", {"m1.xml", "m2.xml"}, "name=\"Old\" difficulty=\"3\"");
    MapPacks downloads(list);
    ASSERT_EQ(downloads.packs.size(), 2u);
    MapPack* late = downloads.packs[0].get();
    MapPack* renamed = downloads.packs[1].get();
    EXPECT_EQ(late->name, "NoName");   // listed before its pack file arrived
    EXPECT_TRUE(late->loadMaps(false).empty());
    // This pointer checks that renamed's loaded maps survive reload.
    MapData* held = renamed->loadMaps(false)[1].get();

    // The pack file arrives; the other pack's file changes.
    writePack("downloads/late", {"a.xml", "b.xml", "c.xml"}, "name=\"Late\" visible=\"1\"");
    writePack("downloads/renamed", {"m1.xml", "m2.xml"}, "name=\"New\"");
    // reload reads each listed pack again into the object already in the list, so pointers taken
    // earlier still match.
    downloads.reload();

    ASSERT_EQ(downloads.packs.size(), 2u);
    EXPECT_EQ(downloads.packs[0].get(), late);
    EXPECT_EQ(downloads.packs[1].get(), renamed);
    EXPECT_EQ(late->name, "Late");
    // Now that its pack file exists, late reads as unlocked.
    EXPECT_TRUE(late->unlocked);
    // The maps load now, although the earlier loadMaps found none.
    ASSERT_EQ(late->loadMaps(false).size(), 3u);
    EXPECT_EQ(late->totalMaps, 3);
    // Fields the file no longer names fall back to their defaults; loaded maps stay.
    EXPECT_EQ(renamed->name, "New");
    // The old difficulty 3 goes back to 0 because the new file omits it.
    EXPECT_EQ(renamed->difficulty, 0);
    ASSERT_EQ(renamed->maps.size(), 2u);
    EXPECT_EQ(renamed->maps[1].get(), held);
}

TEST_F(MapPackTest, NestedProgressFoldersAreMadeInTheUserRoot)
{
    const std::string path = writePack("downloads/deep/er", {"m1.xml"});
    MapPack pack(path);
    // loadMaps makes each missing level of the nested progress path in the user root, then writes
    // the pack and map progress files there.
    pack.loadMaps(false);
    EXPECT_TRUE(roots.userFileExists("xml/persistence/maps/downloads/deep/er/mappack.xml"));
    EXPECT_TRUE(roots.userFileExists("xml/persistence/maps/downloads/deep/er/m1.xml"));
}

} // namespace
