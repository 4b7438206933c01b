#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "core/storage/AtomicFile.h"
#include "progress/PlayerProgress.h"
#include "ProgressFixture.h"

namespace {

using AtomicSaveTest = ProgressTest;

TEST_F(AtomicSaveTest, FailedSaveLeavesThePreviousFile)
{
    ASSERT_TRUE(saveTextAtomically("old", "xml/persistence/a.txt"));
    EXPECT_EQ(roots.readUser("xml/persistence/a.txt"), "old");
    // The target cannot be replaced (a folder is in its place): nothing changes
    // and no temporary file is left behind.
    s3eFileMakeDirectory("xml/persistence/folder");
    EXPECT_FALSE(saveTextAtomically("new", "xml/persistence/folder"));
    EXPECT_FALSE(roots.userFileExists("xml/persistence/folder.tmp"));
    EXPECT_FALSE(saveTextAtomically("new", "xml/no/such/folder/a.txt"));
    EXPECT_EQ(roots.readUser("xml/persistence/a.txt"), "old");
}

// A child process saves in a loop and is killed with SIGKILL at random moments;
// whatever moment it dies, each file on disk is one complete version.
TEST_F(AtomicSaveTest, KilledInTheMiddleOfSavesLeavesOldOrNewFile)
{
    const std::string bigPath = "xml/persistence/big.txt";
    const std::string bigA(300000, 'a');
    const std::string bigB = std::string(200000, 'b') + "\n";

    PlayerProgress progress;
    // Two players' statistics, saved in turn: A's text is shorter than B's.
    PlayerProgress::Statistics a = progress.statistics();
    a.quorbles_saved = 1;
    PlayerProgress::Statistics b = a;
    b.quorbles_saved = 22222222;
    b.time_played = 999999;
    progress.restoreStatistics(a);
    progress.save();
    const std::string statsA = roots.readUser(PlayerProgress::kStatisticsFile);
    progress.restoreStatistics(b);
    progress.save();
    const std::string statsB = roots.readUser(PlayerProgress::kStatisticsFile);
    ASSERT_NE(statsA, statsB);
    ASSERT_TRUE(saveTextAtomically(bigA, bigPath));

    std::mt19937 random(20261214);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int kills = 0, sawA = 0, sawB = 0, leftTemporary = 0;
    for (; kills < 100 && std::chrono::steady_clock::now() < deadline; ++kills) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            for (unsigned n = 0;; ++n) {
                progress.restoreStatistics(n % 2 ? a : b);
                progress.save();
                saveTextAtomically(n % 2 ? bigA : bigB, bigPath);
                if (write(pipeFds[1], "x", 1) != 1)
                    _exit(0);
            }
        }
        close(pipeFds[1]);
        // Let the child finish a few saves, then kill it somewhere inside the next ones.
        const int saves = 1 + static_cast<int>(random() % 3);
        char buffer[8];
        for (int got = 0; got < saves;) {
            const ssize_t n = read(pipeFds[0], buffer, static_cast<size_t>(saves - got));
            ASSERT_GT(n, 0);
            got += static_cast<int>(n);
        }
        volatile unsigned sink = 0;
        for (unsigned spin = random() % 400000; spin > 0; --spin)
            sink = sink + 1;
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        close(pipeFds[0]);
        EXPECT_TRUE(WIFSIGNALED(status));

        const std::string stats = roots.readUser(PlayerProgress::kStatisticsFile);
        EXPECT_TRUE(stats == statsA || stats == statsB) << "kill " << kills << ": " << stats.size() << " bytes";
        const std::string big = roots.readUser(bigPath);
        EXPECT_TRUE(big == bigA || big == bigB) << "kill " << kills << ": " << big.size() << " bytes";
        sawA += big == bigA;
        sawB += big == bigB;
        leftTemporary += roots.userFileExists(bigPath + ".tmp");
        if (HasFailure())
            break;
    }
    EXPECT_GE(kills, 20);
    std::printf("%d kills: %d old/new A, %d B, %d with a cut temporary file left\n", kills, sawA, sawB,
                leftTemporary);
    // The game still reads what was left.
    PlayerProgress reread;
    EXPECT_FALSE(reread.statistics().first_start);
}

} // namespace
