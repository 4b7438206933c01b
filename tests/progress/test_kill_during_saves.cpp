// A child process saves every file of the player in a loop, switching between two
// versions of each, and is killed with SIGKILL at random moments. After each kill
// the next start must find every file in one of its two versions: none empty, none
// cut, and the secure store neither empty nor mixed from two saves.
//
// CI runs 30 kills (a few seconds); QUORBLE_KILLS=300 runs more by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "core/storage/SecureStore.h"
#include "core/storage/Settings.h"
#include "progress/HighscoreTable.h"
#include "progress/MapData.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "progress/Trophies.h"
#include "ProgressFixture.h"
#include "support/ChildProcess.h"

namespace {

using Entries = std::map<std::string, std::string>;

class KillDuringSavesTest : public ProgressTest {
protected:
    void SetUp() override
    {
        ProgressTest::SetUp();
        roots.writeData("xml/entities/trophies.xml",
                        "<?xml version=\"1.0\" ?>\n<QuorbleTrophies>\n    <Trophy name=\"Gold\" />\n"
                        "    <Trophy name=\"Silver\" />\n</QuorbleTrophies>\n");
        for (const char* pack : {"Kept", "Added"})
            roots.writeUser(std::string("xml/maps/downloads/") + pack + "/mappack.xml",
                            "<?xml version=\"1.0\" ?>\n<Mappack name=\"" + std::string(pack)
                                + "\">\n    <Map path=\"one.xml\" />\n</Mappack>\n");
        s3eFileMakeDirectory("xml/persistence/maps/downloads/");
        s3eFileMakeDirectory("xml/persistence/maps/downloads/Kept/");
        roots.writeUser(PlayerProgress::kDownloadList, "<?xml version=\"1.0\" ?>\n<Mappacks />\n");
        downloads = std::make_unique<MapPacks>(PlayerProgress::kDownloadList);
        downloads->addPack("./maps/downloads/Kept/");
        trophies = std::make_unique<TrophyList>();
        ASSERT_EQ(trophies->size(), 2u);
        map.path = "maps/downloads/Kept/";
        map.file = "one.xml";
    }

    static constexpr int kSteps = 8;

    // One player file in version 0 or 1, saved the way the game saves it; step
    // kSteps - 1 is the secure store.
    void save(int step, int version)
    {
        const bool one = version == 1;
        switch (step) {
        case 0:
            settings.setMusicVolume(one ? 7 : 100);
            settings.setInputMethod(one ? 2 : 0);
            settings.save();
            break;
        case 1: {
            PlayerProgress::Statistics played = progress.statistics();
            played.quorbles_saved = one ? 22222222 : 1;
            played.time_played = one ? 999999 : 0;
            progress.restoreStatistics(played);
            progress.save();
            break;
        }
        case 2:
            map.completed = one;
            map.highScores.assign(MapData::kRunCount, HighScore(one ? 9999 : 10, one ? 1234567 : 5));
            map.saveProgress();
            break;
        case 3: {
            MapPack& pack = *downloads->packs.front();
            pack.unlocked = one;
            pack.completed = one;
            pack.saveProgress();
            break;
        }
        case 4:
            (*trophies)[0].found = one;
            (*trophies)[1].found = !one;
            trophies->save();
            break;
        case 5:
            table.entries.assign(one ? 12 : 1, HighscoreEntry{one ? "A much longer name" : "B", {}, one ? 31337 : 5});
            table.save();
            break;
        case 6:
            if (one)
                downloads->addPack("./maps/downloads/Added/");
            else
                downloads->removePack("Added");
            break;
        default:
            secure.entries = secureVersions[version];
            secure.save();
        }
    }

    const std::vector<std::string> files = {
        Settings::kFileName,
        PlayerProgress::kStatisticsFile,
        "xml/persistence/maps/downloads/Kept/one.xml",
        "xml/persistence/maps/downloads/Kept/mappack.xml",
        "xml/persistence/trophies.xml",
        "arcade.highscore",
        PlayerProgress::kDownloadList,
    };
    // Lengths differ, so a length of one save read with the block of the other
    // would show.
    const Entries secureVersions[2] = {
        {{"xq_persistence_xml/persistence/config.xml", "0123456789abcdef0123456789abcdef"}},
        {{"xq_persistence_a.xml", "1"}, {"xq_persistence_b.xml", "22"}, {"xq_persistence_c.xml", "333"}},
    };
    Settings settings;
    PlayerProgress progress;
    MapData map;
    std::unique_ptr<MapPacks> downloads;
    std::unique_ptr<TrophyList> trophies;   // after its definitions are written
    HighscoreTable table;
    SecureStore secure;
};

TEST_F(KillDuringSavesTest, EveryFileIsOldOrNewAfterAKillAtAnyMoment)
{
    // Both versions as they are on disk.
    std::map<std::string, std::string> versions[2];
    for (int version : {0, 1}) {
        for (int step = 0; step < kSteps; ++step)
            save(step, version);
        for (const auto& file : files)
            versions[version][file] = roots.readUser(file);
    }
    for (const auto& file : files) {
        ASSERT_FALSE(versions[0][file].empty()) << file;
        ASSERT_NE(versions[0][file], versions[1][file]) << file;
    }

    const char* asked = std::getenv("QUORBLE_KILLS");
    const int least = asked && std::atoi(asked) > 0 ? std::atoi(asked) : 30;
    // Random kills may all land on one side of a file's save, or none inside
    // one; go on (up to ten times as many) until every file has been seen in
    // both versions and a kill has caught a save half done.
    const int most = least * 10;
    std::mt19937 random(20261214);
    std::chrono::microseconds perSave{0};   // of the child's saves, timed on the first kill
    int insideSecureSave = 0, leftTemporary = 0;
    std::map<std::string, int> sawNew;
    const auto seenBoth = [&sawNew](int done) {
        for (const auto& [file, count] : sawNew)
            if (count == 0 || count == done)
                return false;
        return !sawNew.empty();
    };
    const auto caughtInside = [&] { return insideSecureSave + leftTemporary > 0; };
    int kills = 0;
    for (int kill = 0; kill < most && !(kill >= least && seenBoth(kill) && caughtInside()); ++kill, kills = kill) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            if (!std::freopen("/dev/null", "w", stdout))
                _exit(1);
            // A byte as each save begins: the first round turns every file to
            // version 0, the next back to 1.
            for (int n = 0;; ++n)
                for (int step = 0; step < kSteps; ++step) {
                    if (write(pipeFds[1], "x", 1) != 1)
                        _exit(0);
                    save(step, n % 2);
                }
        }
        close(pipeFds[1]);
        // Wait for the start of a save picked at random from the first two rounds,
        // then kill the child at a random moment of it (or of the next).
        const int saves = kill == 0 ? 3 * kSteps : 1 + static_cast<int>(random() % (2 * kSteps));
        const auto start = std::chrono::steady_clock::now();
        char buffer[64];
        for (int got = 0; got < saves;) {
            const ssize_t n = read(pipeFds[0], buffer, static_cast<size_t>(saves - got));
            ASSERT_GT(n, 0);
            got += static_cast<int>(n);
        }
        if (kill == 0)
            perSave = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
                      / saves;
        const int status = testsupport::killAtRandomWithin(child, kill == 0 ? std::chrono::microseconds(0) : perSave);
        close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << kill;

        for (const auto& file : files) {
            const std::string now = roots.readUser(file);
            EXPECT_TRUE(now == versions[0][file] || now == versions[1][file])
                << "kill " << kill << ": " << file << " has " << now.size() << " bytes";
            sawNew[file] += now == versions[1][file];
            leftTemporary += roots.userFileExists(file + ".tmp");
        }
        insideSecureSave += roots.userFileExists(SecureStore::kPendingFile);
        {
            SecureStore next;   // as the next start reads it, and saves it back at its end
            EXPECT_TRUE(next.entries == secureVersions[0] || next.entries == secureVersions[1])
                << "kill " << kill << ": the secure store has " << next.entries.size() << " entries";
            sawNew["secure store"] += next.entries == secureVersions[1];
        }
        if (HasFailure())
            break;
    }

    std::printf("%d kills, %lld us a save; %d with the secure store's next copy pending, %d temporary files left\n",
                kills, static_cast<long long>(perSave.count()), insideSecureSave, leftTemporary);
    for (const auto& [file, count] : sawNew)
        std::printf("  %-50s version 1 %3d, version 0 %3d\n", file.c_str(), count, kills - count);
    // Kills land in both versions and inside saves, or the loop proves nothing.
    for (const auto& [file, count] : sawNew) {
        EXPECT_GT(count, 0) << file;
        EXPECT_LT(count, kills) << file;
    }
    EXPECT_TRUE(caughtInside());

    // A whole start over what the last kill left: every reader finds its file
    // whole, so none keeps a damaged copy.
    Settings startSettings;
    PlayerProgress startProgress;
    const int32_t saved = startProgress.statistics().quorbles_saved;
    EXPECT_TRUE(saved == 1 || saved == 22222222);
    HighscoreTable startTable;
    EXPECT_TRUE(startTable.size() == 1 || startTable.size() == 12);
    for (const auto& file : files)
        EXPECT_FALSE(roots.userFileExists(file + ".damaged")) << file;
}

} // namespace
