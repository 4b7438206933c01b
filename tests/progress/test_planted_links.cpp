// A symbolic link planted in the user folder, at the temporary name of a save or
// at the name of a file the game writes, never carries the write outside: the
// file it leads to stays as it was (or missing), and the save goes through as a
// plain file in the user folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/storage/SecureStore.h"
#include "core/storage/Settings.h"
#include "platform/s3eFile.h"
#include "progress/HighscoreTable.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "progress/Trophies.h"
#include "support/TempGameRoots.h"

namespace fs = std::filesystem;

namespace {

// Reads the whole file as bytes; a path that cannot be opened gives an empty string rather than an
// error, so a missing file fails the checks below by its content.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeFile(const std::string& path, const std::string& text)
{
    // Creates or truncates the file at path; it is used both for the victims outside the user
    // folder and for the damaged blob.
    std::ofstream(path, std::ios::binary) << text;
}

// Every player file saved once, with values that show in its text.
void saveEveryPlayerFile()
{
    // The statistics are restored before save so that the file shows 4242, and the first trophy is
    // marked found so that the trophy file shows found="1".
    PlayerProgress player;
    PlayerProgress::Statistics played = player.statistics();
    played.quorbles_saved = 4242;
    player.restoreStatistics(played);
    player.save();
    player.trophyList[0].found = true;
    player.trophyList.save();
    player.achievementList.save();
    player.eggList.save();
    // Pack 0 and map 0 come from the built-in list the test loop writes: one pack at ./maps/p/
    // whose mappack.xml lists m1.xml. That is why the progress files land under
    // xml/persistence/maps/p/.
    MapPack& pack = *player.mapPacks.packs.at(0);
    MapData& map = *pack.loadMaps(false).at(0);
    map.completed = true;
    map.saveProgress();
    pack.saveProgress();
    // Nothing else here saves the download list, so the expectations rely on addPack writing it
    // with the new path.
    MapPacks downloads(PlayerProgress::kDownloadList);
    downloads.addPack("./maps/downloads/Got/");
}

// A link planted at linked; the save must write saved, holding shows.
struct Planted {
    // Path under the user root where the symbolic link is planted.
    const char* linked;
    // Path under the user root that must end up as a regular file after the save.
    const char* saved;
    // Text that the saved file must contain.
    const char* shows;
};

// One save with links planted at many names at once.
struct Case {
    const char* name;
    // Runs after the common files are written and before any link is planted.
    std::function<void(const TempGameRoots&)> before;   // files the save needs
    std::function<void()> save;
    // All of these are planted before the one call to save.
    std::vector<Planted> links;
};

// The options file written before the save; the case expects it kept aside as config.xml.damaged,
// still holding "broken".
const std::string kDamagedOptions = "<?xml version=\"1.0\" ?>\n<Config broken=\"1\" />\n";
const std::string kDamagedBlob = "a:1;b:2;";

void damagedOptions(const TempGameRoots& roots)
{
    roots.writeUser(Settings::kFileName, kDamagedOptions);
}

// A length file announcing more than the blob holds: the store cannot be read.
void damagedStore(const TempGameRoots& roots)
{
    // The blob is written with writeFile, not writeUser, so it sits at the plain name the store
    // reads.
    roots.writeUser(SecureStore::kLengthFile, std::string("\x90\x01\0\0", 4));
    writeFile(roots.userRoot + "/securestorage.bin", kDamagedBlob);
}

} // namespace

TEST(PlantedLinks, NoSaveWritesThroughALinkAndEverySaveGoesThrough)
{
    const auto options = [] {
        Settings settings;
        settings.setMusicVolume(37);
        settings.save();
    };
    const auto table = [] {
        HighscoreTable scores;
        // Adding an entry is the whole save: the case expects arcade.highscore to hold LNK without
        // any further call.
        scores.add(HighscoreEntry{"LNK", {}, 777});
    };
    const auto secure = [] {
        SecureStore store;
        store.entries = {{"key", "stored"}};
        store.save();
    };
    const auto nothing = [](const TempGameRoots&) {};
    // Constructing the store is the action under test: reading the damaged pair is expected to
    // move both files to their .damaged names.
    const auto damagedSecure = [] { SecureStore store; };
    // Where linked equals saved, the link sits at the final name itself. Otherwise it sits at the
    // temporary name that the save writes first.
    const Case cases[] = {
        {"options", nothing, options,
         {{"xml/persistence/config.xml.tmp", Settings::kFileName, "bgm_volume=\"37\""},
          {"xml/persistence/config.xml", Settings::kFileName, "bgm_volume=\"37\""}}},
        {"progress", nothing, saveEveryPlayerFile,
         {{"xml/persistence/persistence.xml.tmp", PlayerProgress::kStatisticsFile, "4242"},
          {"xml/persistence/trophies.xml.tmp", "xml/persistence/trophies.xml", "found=\"1\""},
          {"xml/persistence/achievements.xml.tmp", "xml/persistence/achievements.xml", "QuorbleAchievements"},
          {"xml/persistence/eggs.xml.tmp", "xml/persistence/eggs.xml", "QuorbleEggs"},
          {"xml/persistence/maps/p/m1.xml.tmp", "xml/persistence/maps/p/m1.xml", "completed=\"1\""},
          {"xml/persistence/maps/p/mappack.xml.tmp", "xml/persistence/maps/p/mappack.xml", "<Mappack "},
          {"xml/maps/mappacks_download.xml.tmp", PlayerProgress::kDownloadList, "./maps/downloads/Got/"},
          {"xml/maps/mappacks_download.xml", PlayerProgress::kDownloadList, "./maps/downloads/Got/"},
          {"xml/persistence/persistence.xml", PlayerProgress::kStatisticsFile, "4242"},
          {"xml/persistence/trophies.xml", "xml/persistence/trophies.xml", "found=\"1\""}}},
        {"arcade table", nothing, table,
         {{"arcade.highscore.tmp", "arcade.highscore", "LNK"}, {"arcade.highscore", "arcade.highscore", "LNK"}}},
        {"secure store", nothing, secure,
         {{"xq_securestorage.next.tmp", SecureStore::kLengthFile, "\x0b"},
          {"xq_securestorage.data.tmp", SecureStore::kLengthFile, "\x0b"},
          {"securestorage.bin.tmp", "securestorage.bin", "key:stored;"},
          {"xq_securestorage.data", SecureStore::kLengthFile, "\x0b"},
          {"securestorage.bin", "securestorage.bin", "key:stored;"}}},
        {"damaged options", damagedOptions, options,
         {{"xml/persistence/config.xml.damaged.tmp", "xml/persistence/config.xml.damaged", "broken"},
          {"xml/persistence/config.xml.damaged", "xml/persistence/config.xml.damaged", "broken"}}},
        {"damaged secure store", damagedStore, damagedSecure,
         {{"xq_securestorage.data.damaged.tmp", "xq_securestorage.data.damaged", "\x90\x01"},
          {"securestorage.bin.damaged.tmp", "securestorage.bin.damaged", "a:1;b:2;"},
          {"xq_securestorage.data.damaged", "xq_securestorage.data.damaged", "\x90\x01"},
          {"securestorage.bin.damaged", "securestorage.bin.damaged", "a:1;b:2;"}}},
    };
    for (const Case& c : cases) {
        // Each case runs twice: once with victims that already exist, whose text must stay as it
        // was, and once with dangling links, whose targets must never be created.
        for (const bool dangling : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (dangling ? ", links to nothing" : ", links to files"));
            // A fresh set of roots each pass, so that links from the last pass cannot carry over.
            TempGameRoots roots;
            roots.writeData("xml/entities/trophies.xml",
                            "<QuorbleTrophies><Trophy name=\"Gold\" /></QuorbleTrophies>");
            roots.writeData("xml/maps/mappacks_korvane.xml", "<Mappacks><Mappack path=\"./maps/p/\" /></Mappacks>");
            roots.writeData("xml/maps/p/mappack.xml", "<Mappack name=\"P\"><Map path=\"m1.xml\" /></Mappack>");
            roots.writeData("xml/maps/p/m1.xml", "<Map name=\"One\" />");
            roots.writeUser(PlayerProgress::kDownloadList, "<?xml version=\"1.0\" ?>\n<Mappacks />\n");
            roots.writeUser("xml/maps/downloads/Got/mappack.xml", "<Mappack name=\"Got\"><Map path=\"g.xml\" /></Mappack>");
            // The folder must exist before a link is planted in it, because create_symlink fails
            // when the parent folder is missing.
            s3eFileMakeDirectory("xml/persistence/maps/p");
            c.before(roots);

            const std::string outsideFolder = roots.base + "/outside";
            fs::create_directories(outsideFolder);
            const std::string victim = "the victim's own text\n";
            std::vector<std::string> outside;
            for (const Planted& p : c.links) {
                // One victim per link, numbered by position, so that outside[i] pairs with
                // c.links[i] in the checks.
                outside.push_back(outsideFolder + "/victim" + std::to_string(outside.size()));
                if (!dangling)
                    writeFile(outside.back(), victim);
                const std::string planted = roots.userRoot + "/" + p.linked;
                // create_symlink throws if something already exists at the name. For example, the
                // download list written above must be removed before a link can replace it.
                fs::remove(planted);
                fs::create_symlink(outside.back(), planted);
            }

            c.save();

            for (size_t i = 0; i < c.links.size(); ++i) {
                const Planted& p = c.links[i];
                SCOPED_TRACE(p.linked);
                if (dangling)
                    EXPECT_FALSE(fs::exists(outside[i])) << "a file was made outside the user folder";
                else
                    EXPECT_EQ(readFile(outside[i]), victim) << "written through the link";
                const std::string saved = roots.userRoot + "/" + p.saved;
                // symlink_status does not follow links, so a link left at the saved name fails
                // here even if its target holds the right text.
                EXPECT_EQ(fs::symlink_status(saved).type(), fs::file_type::regular) << p.saved;
                EXPECT_NE(readFile(saved).find(p.shows), std::string::npos) << p.saved << ": " << readFile(saved);
                // Uses symlink_status so that a dangling link left at the temporary name still
                // counts as left behind.
                EXPECT_FALSE(fs::exists(fs::symlink_status(saved + ".tmp"))) << "left behind";
            }
        }
    }
}
