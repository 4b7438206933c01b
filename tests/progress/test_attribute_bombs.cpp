// An element with thousands of attributes costs the XML library time with the
// square of their number. Every reader of a player or game file refuses it before
// parsing: a player file so refused is kept as ".damaged" and read as defaults,
// a game file reads as missing.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/storage/PersistenceStore.h"
#include "core/storage/Settings.h"
#include "core/storage/XmlDocument.h"
#include "platform/s3eFile.h"
#include "progress/HighscoreTable.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "support/TempGameRoots.h"
#include "support/XmlTexts.h"

namespace {

using testsupport::manyAttributes;

// The first map of the first pack, as the game reads it at start.
MapData& firstMap(PlayerProgress& player)
{
    return *player.mapPacks.packs.at(0)->loadMaps(false).at(0);
}

struct Reader {
    const char* gamePath;
    bool playerFile;                           // in the user root, kept aside when refused
    std::string (*file)(const std::string&);   // the file with these extra attributes on the element read
    std::function<bool()> takesFile;           // whether the reader took the file's value
};

} // namespace

TEST(AttributeBombs, EveryReaderRefusesAnElementWithThousandsOfAttributes)
{
    const Reader readers[] = {
        {Settings::kFileName, true,
         [](const std::string& more) {
             return "<?xml version=\"1.0\" ?>\n<QuorbleConfig>\n    <Sound bgm_volume=\"40\"" + more
                    + " />\n</QuorbleConfig>\n";
         },
         [] { return Settings().musicVolume() == 40; }},
        {PlayerProgress::kStatisticsFile, true,
         [](const std::string& more) {
             return "<?xml version=\"1.0\" ?>\n<QuorblePersistence>\n    <General points_collected=\"40\"" + more
                    + " />\n</QuorblePersistence>\n";
         },
         [] { return PlayerProgress().statistics().points_collected == 40; }},
        {"xml/persistence/maps/p/m1.xml", true,
         [](const std::string& more) {
             return "<?xml version=\"1.0\" ?>\n<HighScores />\n<MapData completed=\"1\"" + more + " />\n";
         },
         [] {
             PlayerProgress player;
             return firstMap(player).completed;
         }},
        {"xml/persistence/maps/p/mappack.xml", true,
         [](const std::string& more) { return "<?xml version=\"1.0\" ?>\n<Mappack completed=\"1\"" + more + " />\n"; },
         [] { return PlayerProgress().mapPacks.packs.at(0)->completed; }},
        {"arcade.highscore", true,
         [](const std::string& more) {
             return "<Highscore><Score name=\"TOP\" totalPoints=\"999\"" + more + " /></Highscore>";
         },
         [] { return HighscoreTable().size() == 1; }},
        {"xml/maps/mappacks_korvane.xml", false,
         [](const std::string& more) { return "<Mappacks" + more + "><Mappack path=\"./maps/p/\" /></Mappacks>"; },
         [] { return !PlayerProgress().mapPacks.packs.empty(); }},
        {"xml/maps/p/mappack.xml", false,
         [](const std::string& more) { return "<Mappack name=\"P\"" + more + "><Map path=\"m1.xml\" /></Mappack>"; },
         [] { return PlayerProgress().mapPacks.packs.at(0)->name == "P"; }},
        {"xml/maps/p/m1.xml", false,
         [](const std::string& more) { return "<Map name=\"One\"" + more + " />"; },
         [] {
             PlayerProgress player;
             return firstMap(player).name == "One";
         }},
        {"xq_persistence/menu.xml", false,
         [](const std::string& more) { return "<Persistence enable_guide=\"0\"" + more + " />"; },
         [] {
             PersistenceStore store;
             return store.loadSection("menu") && store.hasKey("menu", "enable_guide");
         }},
    };
    for (const Reader& r : readers) {
        // As many attributes as an element may have are read (no element here has
        // more than two of its own); a few thousand are refused (parsing them
        // would take the library a noticeable pause).
        for (const int extra : {kMaxXmlAttributes - 2, 4000}) {
            SCOPED_TRACE(std::string(r.gamePath) + " with " + std::to_string(extra) + " more attributes");
            TempGameRoots roots;
            roots.writeData("xml/maps/mappacks_korvane.xml", "<Mappacks><Mappack path=\"./maps/p/\" /></Mappacks>");
            roots.writeData("xml/maps/p/mappack.xml", "<Mappack name=\"P\"><Map path=\"m1.xml\" /></Mappack>");
            roots.writeData("xml/maps/p/m1.xml", "<Map name=\"One\" />");
            s3eFileMakeDirectory("xml/persistence/maps/p");
            const std::string file = r.file(manyAttributes(extra));
            if (r.playerFile)
                roots.writeUser(r.gamePath, file);
            else
                roots.writeData(r.gamePath, file);
            const bool bomb = extra > kMaxXmlAttributes;
            EXPECT_EQ(r.takesFile(), !bomb);
            const std::string damaged = std::string(r.gamePath) + ".damaged";
            if (r.playerFile && bomb)
                EXPECT_TRUE(roots.readUser(damaged) == file) << "the player's file was lost";
            else
                EXPECT_FALSE(roots.userFileExists(damaged));
        }
    }
}
