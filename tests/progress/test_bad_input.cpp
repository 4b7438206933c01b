/*
 * Checks that player and pack files in any damaged state never crash the game and never give it
 * values out of range. A complete, healthy set of files is written into both roots. Then each file
 * in turn is replaced by every damaged version of its own text. For each version a PlayerProgress
 * is loaded and put through what the game does with it: reading, scoring, unlocking, saving and
 * reading back. Both roots are wiped between versions, so each case starts only from the files
 * written for it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Random.h"
#include "progress/PlayerProgress.h"
#include "ProgressFixture.h"

namespace {

// A file's path within its root, whether it goes in the data root (true) or the user root (false),
// and its healthy text.
struct GameFile {
    const char* path;
    bool inDataRoot;
    const char* contents;
};

// A complete, healthy set of player and pack files.
const GameFile kFiles[] = {
    {"xml/persistence/persistence.xml", false,
     "<?xml version=\"1.0\" ?>\n<QuorblePersistence>\n    <General quorbles_killed=\"5\" quorbles_saved=\"6\" "
     "time_played=\"70\" first_start=\"0\" start_in_fullscreen=\"1\" voted=\"0\" points_collected=\"40\" "
     "credits_seen=\"0\" levels_started=\"3\" game_started=\"2\" bombs_exploded=\"1\" burgers_eaten=\"1\" "
     "buttons_clicked=\"9\" highest_score=\"30\" persistence_version=\"1\" onlineScore=\"12.000000\" />\n"
     "</QuorblePersistence>\n"},
    {"xml/entities/trophies.xml", true,
     "<?xml version=\"1.0\" ?>\n<QuorbleTrophies>\n    <Trophy name=\"A\" description=\"a\" image=\"a\" />\n"
     "    <Trophy name=\"B\" />\n</QuorbleTrophies>\n"},
    {"xml/persistence/trophies.xml", false,
     "<?xml version=\"1.0\" ?>\n<QuorbleTrophies>\n    <Trophy name=\"A\" found=\"1\" />\n"
     "    <Trophy name=\"B\" found=\"0\" />\n</QuorbleTrophies>\n"},
    {"xml/persistence/eggs.xml", false,
     "<?xml version=\"1.0\" ?>\n<QuorbleEggs>\n    <Egg name=\"1\" found=\"1\" />\n    <Egg name=\"2\" found=\"0\" />\n"
     "</QuorbleEggs>\n"},
    {"xml/persistence/achievements.xml", false,
     "<?xml version=\"1.0\" ?>\n<QuorbleAchievements>\n    <Achievement name=\"x\" completed=\"1\" unlocked=\"1\" "
     "visible=\"1\" />\n</QuorbleAchievements>\n"},
    {"xml/maps/mappacks_korvane.xml", true,
     "<?xml version=\"1.0\" ?>\n<Mappacks>\n    <Mappack path=\"./maps/k/\" />\n</Mappacks>\n"},
    {"xml/maps/k/mappack.xml", true,
     "<?xml version=\"1.0\" ?>\n<Mappack name=\"K\" difficulty=\"3\" date=\"1\" version=\"1\" selection_margin=\"2\" "
     "totalMaps=\"3\" finishedMaps=\"1\" visible=\"1\">\n    <Map path=\"m1.xml\" />\n    <Map path=\"m2.xml\" />\n"
     "    <Map path=\"m3.xml\" />\n</Mappack>\n"},
    {"xml/persistence/maps/k/mappack.xml", false,
     "<?xml version=\"1.0\" ?>\n<Mappack completed=\"0\" visible=\"1\" unlocked=\"1\" totalMaps=\"3\" "
     "finishedMaps=\"1\" />\n"},
    {"xml/maps/k/m1.xml", true,
     "<?xml version=\"1.0\" ?>\n<Map name=\"One\" difficulty=\"4\" date=\"3\" points_needed=\"20\" "
     "bgm=\"sfx/bgm/game2.ogg\">\n    <Quorbles>\n        <Quorble type=\"quorble\" x=\"10\" y=\"20\" />\n"
     "    </Quorbles>\n</Map>\n"},
    {"xml/persistence/maps/k/m1.xml", false,
     "<?xml version=\"1.0\" ?>\n<HighScores>\n    <HighScore points=\"30\" time=\"1500\" />\n"
     "    <HighScore points=\"20\" time=\"1500\" />\n</HighScores>\n<MapData completed=\"1\" visible=\"1\" "
     "unlocked=\"1\" />\n"},
};

// 3000 bytes from a linear congruential generator with a fixed seed, taking the top byte of each
// state. The "binary" version is therefore the same on every run.
std::string garbage()
{
    std::string bytes;
    uint32_t state = 12345;
    for (int i = 0; i < 3000; ++i) {
        state = state * 1103515245u + 12345u;
        bytes += static_cast<char>(state >> 24);
    }
    return bytes;
}

// Every attribute value that is a number replaced by replacement.
std::string replaceNumbers(const std::string& text, const std::string& replacement)
{
    // Each =" starts a value that runs to the next quote. Everything up to and including =" is
    // copied. Then comes the replacement if the value is numeric, or the value unchanged if not,
    // and then the closing quote. For example, a="12" b="x" with nan becomes a="nan" b="x".
    std::string result;
    size_t at = 0;
    while (true) {
        const size_t open = text.find("=\"", at);
        if (open == std::string::npos)
            break;
        const size_t close = text.find('"', open + 2);
        // If a quote is never closed, the scan stops and the rest is appended unchanged below.
        if (close == std::string::npos)
            break;
        const std::string value = text.substr(open + 2, close - open - 2);
        // A value counts as numeric only if it is non-empty and made of digits, '-' and '.'. So
        // "1.000000" is replaced, but "sfx/bgm/game2.ogg" and "1e999" are not.
        const bool numeric = !value.empty() && value.find_first_not_of("-.0123456789") == std::string::npos;
        result += text.substr(at, open + 2 - at) + (numeric ? replacement : value) + '"';
        at = close + 1;
    }
    return result + text.substr(at);
}

// Every way a file can be damaged.
std::vector<std::pair<std::string, std::string>> damagedVersions(const std::string& good)
{
    // "cut after the first tag" keeps the text through the second '>', which for these files
    // closes the tag after the XML declaration.
    std::vector<std::pair<std::string, std::string>> versions = {
        {"empty", ""},
        {"truncated", good.substr(0, good.size() / 2)},
        {"cut after the first tag", good.substr(0, good.find('>', good.find('>') + 1) + 1)},
        {"not XML", "this is not XML at all"},
        {"broken markup", "<<<&&&>>> <a b=\"c> </d>"},
        {"binary", garbage()},
        {"other root", "<?xml version=\"1.0\" ?>\n<Something else=\"1\" />\n"},
        {"text inside", "<QuorblePersistence>text<General>more</General></QuorblePersistence>"},
    };
    // Each absurd value replaces every numeric attribute at once. The values are integers past the
    // 32-bit range, the 32-bit limits themselves, an exponent too large for a double, and nan.
    for (const char* absurd : {"99999999999999999999", "-99999999999", "1e999", "nan", "-2147483648", "2147483647"})
        versions.push_back({std::string("absurd ") + absurd, replaceNumbers(good, absurd)});
    return versions;
}

class BadInputTest : public ::testing::Test {
protected:
    // The damaged file is recognised by address, so damaged must point into kFiles. Null writes
    // the healthy set.
    static void writeAll(const TempGameRoots& roots, const GameFile* damaged = nullptr,
                         const std::string& damagedContents = "")
    {
        for (const auto& f : kFiles) {
            const std::string text = &f == damaged ? damagedContents : std::string(f.contents);
            f.inDataRoot ? roots.writeData(f.path, text) : roots.writeUser(f.path, text);
        }
    }

    // Runs what the game does with the files, checking every value stays sane.
    static void exercise(const std::string& label)
    {
        PlayerProgress progress;
        const PlayerProgress::Statistics& s = progress.statistics();
        // Each counter must stay between 0 and 1,000,000,000, however the file set it.
        for (int32_t counter : {s.quorbles_saved, s.quorbles_killed, s.time_played, s.points_collected, s.levels_started,
                                s.credits_seen, s.game_started, s.bombs_exploded, s.burgers_eaten, s.buttons_clicked,
                                s.highest_score}) {
            EXPECT_GE(counter, 0) << label;
            EXPECT_LE(counter, 1000000000) << label;
        }
        EXPECT_TRUE(std::isfinite(progress.statistics().onlineScore)) << label;
        progress.recalculateOnlineScore();
        EXPECT_TRUE(std::isfinite(progress.statistics().onlineScore)) << label;
        for (auto& pack : progress.mapPacks.packs) {
            for (auto& map : pack->loadMaps(false)) {
                // Every map has exactly 10 high score entries, however many runs its file listed.
                ASSERT_EQ(map->highScores.size(), 10u) << label;
                for (const HighScore& run : map->highScores) {
                    EXPECT_LE(run.points, 9999) << label;
                    EXPECT_LE(run.time, 9999999u) << label;
                }
                EXPECT_GE(map->difficulty, -10) << label;
                EXPECT_LE(map->difficulty, 10) << label;
                // Adds a run, completes the map and unlocks the next. It then saves, so the
                // writers run on whatever the damaged file left behind.
                map->addHighScore(50, 1000);
                EXPECT_TRUE(std::isfinite(map->scoreRatio(map->highScores[0]))) << label;
                map->completed = true;
                ++pack->finishedMaps;
                pack->unlockNextMap();
                map->saveProgress();
            }
            EXPECT_GE(pack->percentComplete(), 0) << label;
            EXPECT_LE(pack->percentComplete(), 10000) << label;
            pack->percentText();
            pack->saveProgress();
        }
        EXPECT_GE(progress.mapPacks.percentComplete(), 0) << label;
        EXPECT_LE(progress.mapPacks.percentComplete(), 10000) << label;
        EXPECT_LE(progress.trophyList.percentFound(), 10000) << label;
        EXPECT_FALSE(progress.completionText().empty()) << label;
        for (int i = 0; i < 20; ++i)
            progress.randomStatLine();
        progress.countQuorbleSaved();
        progress.addTimePlayed(1);
        progress.save();
        progress.trophyList.save();
        progress.eggList.save();
        progress.achievementList.save();

        // What was just written reads back.
        PlayerProgress again;
        EXPECT_FALSE(again.statistics().first_start) << label;
        EXPECT_EQ(again.statistics().quorbles_saved, progress.statistics().quorbles_saved) << label;
    }
};

TEST_F(BadInputTest, HealthyFilesReadAsWritten)
{
    TempGameRoots roots;
    writeAll(roots);
    PlayerProgress progress;
    // These numbers come from the healthy kFiles text: 6 saved, 30 highest, one trophy and one egg
    // found.
    EXPECT_EQ(progress.statistics().quorbles_saved, 6);
    EXPECT_EQ(progress.statistics().highest_score, 30);
    EXPECT_EQ(progress.trophyList.foundCount(), 1);
    EXPECT_EQ(progress.eggList.foundCount(), 1);
    ASSERT_EQ(progress.mapPacks.packs.size(), 1u);
    // The pack file lists 1 finished map of 3.
    EXPECT_EQ(progress.mapPacks.packs[0]->percentText(), "33.33%");
    const auto& maps = progress.mapPacks.packs[0]->loadMaps(false);
    ASSERT_EQ(maps.size(), 3u);
    EXPECT_EQ(maps[0]->name, "One");
    EXPECT_EQ(maps[0]->points_needed, 20);
    // The first entry is 30, the higher of the two runs in the map's progress file.
    EXPECT_EQ(maps[0]->highScores[0].points, 30);
}

TEST_F(BadInputTest, EveryDamagedFileGivesDefaultsAndNeverCrashes)
{
    // A fixed seed makes randomStatLine and any other random choice the same on every run.
    seedRandomForTests();
    TempGameRoots roots;
    for (const auto& damaged : kFiles) {
        for (const auto& [kind, contents] : damagedVersions(damaged.contents)) {
            const std::string label = std::string(damaged.path) + " " + kind;
            // Both roots are wiped, so saves and kept-aside files from the last version can't
            // affect this one.
            for (const std::string& root : {roots.dataRoot, roots.userRoot}) {
                std::filesystem::remove_all(root);
                std::filesystem::create_directories(root);
            }
            writeAll(roots, &damaged, contents);
            ::testing::internal::CaptureStderr();
            {
                PlayerProgress progress;
                // A statistics file that cannot be read leaves every default.
                if (&damaged == &kFiles[0] && kind.rfind("absurd", 0) != 0) {
                    EXPECT_TRUE(progress.statistics().first_start) << label;
                    EXPECT_EQ(progress.statistics().quorbles_saved, 0) << label;
                    EXPECT_EQ(progress.statistics().persistence_version, 0) << label;
                }
                // A count too large for 32 bits reads as 0, and the online score is then 0.
                if (&damaged == &kFiles[0] && kind.find("99999999999999999999") != std::string::npos) {
                    EXPECT_EQ(progress.statistics().quorbles_saved, 0) << label;
                    EXPECT_DOUBLE_EQ(progress.statistics().onlineScore, 0.0) << label;
                }
            }
            exercise(label);
            ::testing::internal::GetCapturedStderr();
            // A fatal failure inside exercise only leaves that helper, so the test stops here
            // instead of running the remaining versions.
            if (HasFatalFailure())
                return;
        }
    }
}

} // namespace
