// Player files that the game replaces by defaults are kept beside the new file
// with ".damaged" appended: any player file whose root element is not the game's,
// and a file the game may not read.
#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/storage/Settings.h"
#include "platform/Platform.h"
#include "platform/s3eFile.h"
#include "progress/HighscoreTable.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "support/TempGameRoots.h"

namespace fs = std::filesystem;

namespace {

// While it lives, the file cannot be read by this thread: its mode is 000 and,
// when the thread runs with the rights to read any file (as root), those rights
// are set aside from its effective set and taken up again at the end.
class ReadRefused {
public:
    explicit ReadRefused(std::string path) : path_(std::move(path))
    {
        fs::permissions(path_, fs::perms::none);
        header_.version = _LINUX_CAPABILITY_VERSION_3;
        header_.pid = 0;
        if (syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        lowered_ = syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~ReadRefused()
    {
        if (lowered_)
            syscall(SYS_capset, &header_, saved_);
        if (fs::exists(path_))
            fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
    }
    ReadRefused(const ReadRefused&) = delete;
    ReadRefused& operator=(const ReadRefused&) = delete;

private:
    std::string path_;
    __user_cap_header_struct header_{};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

const std::string kDefaultOptions =
    "<?xml version=\"1.0\" ?>\n"
    "<QuorbleConfig>\n"
    "    <General input_method=\"0\" vibration_enabled=\"1\" />\n"
    "    <Sound sfx_muted=\"0\" bgm_muted=\"0\" bgm_volume=\"100\" />\n"
    "</QuorbleConfig>\n";

const std::string kPlayersOptions =
    "<?xml version=\"1.0\" ?>\n"
    "<QuorbleConfig>\n"
    "    <General input_method=\"2\" vibration_enabled=\"0\" />\n"
    "    <Sound sfx_muted=\"1\" bgm_muted=\"1\" bgm_volume=\"40\" />\n"
    "</QuorbleConfig>\n";

struct Case {
    const char* name;
    const char* gamePath;
    std::string file;
    bool unreadable;
    std::function<void()> load;   // reads the file and saves what replaces it
    std::string savedAfter;       // "" where the check is that nothing was lost
};

// Each damaged file, how it is read, and what the save after it writes.
std::vector<Case> damagedCases()
{
    const auto options = [] {
        Settings settings;   // saved at the end
        EXPECT_EQ(settings.musicVolume(), 100);
        EXPECT_FALSE(settings.musicMuted());
    };
    const auto table = [] {
        HighscoreTable scores;   // saved at the end
        EXPECT_EQ(scores.size(), 0u);
    };
    return {
        {"options under another root", Settings::kFileName,
         "<?xml version=\"1.0\" ?>\n<Config>\n    <General input_method=\"2\" />\n</Config>\n", false, options,
         kDefaultOptions},
        {"options without any element", Settings::kFileName, "<?xml version=\"1.0\" ?>\n<!-- options -->\n",
         false, options, kDefaultOptions},
        {"options the game may not read", Settings::kFileName, kPlayersOptions, true, options, kDefaultOptions},
        {"arcade table under another root", "arcade.highscore",
         "<Table><Entry name=\"TOP\" totalPoints=\"999\" /></Table>", false, table,
         "<Highscore />\n"},
        {"arcade table the game may not read", "arcade.highscore",
         "<Highscore><Score name=\"TOP\" totalPoints=\"999\" /></Highscore>", true, table, "<Highscore />\n"},
    };
}

} // namespace

TEST(DamagedCopies, FilesReplacedByDefaultsAreKeptBesideThem)
{
    const std::vector<Case> cases = damagedCases();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempGameRoots roots;
        s3eFileMakeDirectory("xml/persistence");
        roots.writeUser(c.gamePath, c.file);
        const std::string damaged = std::string(c.gamePath) + ".damaged";
        {
            std::unique_ptr<ReadRefused> refused;
            if (c.unreadable)
                refused = std::make_unique<ReadRefused>(roots.userRoot + "/" + c.gamePath);
            c.load();
        }
        EXPECT_EQ(roots.readUser(c.gamePath), c.savedAfter);
        if (roots.userFileExists(damaged))
            fs::permissions(roots.userRoot + "/" + damaged, fs::perms::owner_read | fs::perms::owner_write);
        EXPECT_EQ(roots.readUser(damaged), c.file) << "the player's file was lost";
        EXPECT_FALSE(roots.userFileExists(damaged + ".tmp"));
    }
}

// On a disk without room for a copy of the damaged file, it is kept all the same:
// when only the small defaults fit, and when nothing fits at all (read twice
// before anything is saved). The disk refuses through the platform's write-fault
// hook, as a full disk refuses a new file.
TEST(DamagedCopies, KeptOnAFullDisk)
{
    const struct {
        const char* disk;
        bool defaultsFit;
    } disks[] = {{"room for the defaults, not for a copy", true}, {"no room at all", false}};
    for (const auto& disk : disks) {
        for (const Case& c : damagedCases()) {
            SCOPED_TRACE(std::string(disk.disk) + ": " + c.name);
            TempGameRoots roots;
            s3eFileMakeDirectory("xml/persistence");
            roots.writeUser(c.gamePath, c.file);
            const std::string damaged = std::string(c.gamePath) + ".damaged";
            const bool defaultsFit = disk.defaultsFit;
            platform::setWriteFaultHook([defaultsFit](const std::string& realPath) {
                const bool copy = realPath.find(".damaged") != std::string::npos;
                return copy || !defaultsFit ? ENOSPC : 0;
            });
            {
                std::unique_ptr<ReadRefused> refused;
                if (c.unreadable)
                    refused = std::make_unique<ReadRefused>(roots.userRoot + "/" + c.gamePath);
                c.load();
                if (!defaultsFit)
                    c.load();
            }
            platform::setWriteFaultHook(nullptr);
            if (defaultsFit) {
                EXPECT_EQ(roots.readUser(c.gamePath), c.savedAfter);
            }
            if (roots.userFileExists(damaged))
                fs::permissions(roots.userRoot + "/" + damaged, fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_EQ(roots.readUser(damaged), c.file) << "the player's file was lost";
            EXPECT_FALSE(roots.userFileExists(damaged + ".tmp"));
        }
    }
}

// The game's own files, and a table under another root that still holds scores,
// are read as before; only the foreign root leaves a copy.
TEST(DamagedCopies, GoodFilesLeaveNoCopy)
{
    TempGameRoots roots;
    s3eFileMakeDirectory("xml/persistence");
    roots.writeUser(Settings::kFileName, kPlayersOptions);
    roots.writeUser("arcade.highscore", "<Highscore><Score name=\"TOP\" totalPoints=\"999\" /></Highscore>");
    {
        Settings settings;
        EXPECT_EQ(settings.musicVolume(), 40);
        HighscoreTable scores;
        EXPECT_EQ(scores.size(), 1u);
    }
    EXPECT_FALSE(roots.userFileExists(std::string(Settings::kFileName) + ".damaged"));
    EXPECT_FALSE(roots.userFileExists("arcade.highscore.damaged"));

    const std::string foreign = "<Scores><Score name=\"OLD\" totalPoints=\"5\" /></Scores>";
    roots.writeUser("arcade.highscore", foreign);
    {
        HighscoreTable scores;
        ASSERT_EQ(scores.size(), 1u);
        EXPECT_EQ(scores.entries[0].name, "OLD");
    }
    EXPECT_EQ(roots.readUser("arcade.highscore.damaged"), foreign);
}

// Each of the eight player files under a root the game does not write: read as
// defaults, kept as it was beside the file, and the next save writes the game's
// own root over it.
TEST(DamagedCopies, EveryPlayerFileUnderAWrongRootIsKept)
{
    const std::string wrong = "<?xml version=\"1.0\" ?>\n<Wrong found=\"1\" completed=\"1\" />\n";
    const auto progress = [] {
        PlayerProgress player;
        MapPack& pack = *player.mapPacks.packs.at(0);
        MapData& map = *pack.loadMaps(false).at(0);
        EXPECT_FALSE(map.completed);
        EXPECT_FALSE(player.trophyList[0].found);
        player.save();
        player.trophyList.save();
        player.achievementList.save();
        player.eggList.save();
        pack.saveProgress();
        map.saveProgress();
    };
    const auto options = [] { Settings settings; };
    const auto table = [] { HighscoreTable scores; };
    const struct { const char* gamePath; const char* root; std::function<void()> load; } cases[] = {
        {PlayerProgress::kStatisticsFile, "<QuorblePersistence>", progress},
        {"xml/persistence/trophies.xml", "<QuorbleTrophies>", progress},
        {"xml/persistence/achievements.xml", "<QuorbleAchievements", progress},
        {"xml/persistence/eggs.xml", "<QuorbleEggs>", progress},
        {"xml/persistence/maps/p/m1.xml", "<HighScores>", progress},
        {"xml/persistence/maps/p/mappack.xml", "<Mappack ", progress},
        {Settings::kFileName, "<QuorbleConfig>", options},
        {"arcade.highscore", "<Highscore", table},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gamePath);
        TempGameRoots roots;
        roots.writeData("xml/entities/trophies.xml", "<QuorbleTrophies><Trophy name=\"Gold\" /></QuorbleTrophies>");
        roots.writeData("xml/maps/mappacks_korvane.xml", "<Mappacks><Mappack path=\"./maps/p/\" /></Mappacks>");
        roots.writeData("xml/maps/p/mappack.xml", "<Mappack name=\"P\"><Map path=\"m1.xml\" /></Mappack>");
        roots.writeData("xml/maps/p/m1.xml", "<Map name=\"One\" />");
        s3eFileMakeDirectory("xml/persistence/maps/p");
        roots.writeUser(c.gamePath, wrong);
        c.load();
        EXPECT_EQ(roots.readUser(std::string(c.gamePath) + ".damaged"), wrong) << "the player's file was lost";
        const std::string saved = roots.readUser(c.gamePath);
        EXPECT_NE(saved.find(c.root), std::string::npos) << saved;
        EXPECT_EQ(saved.find("Wrong"), std::string::npos) << saved;
    }
}
