// Voucher codes and the receipt text.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "screens/Receipt.h"
#include "support/ChildProcess.h"
#include "support/TempGameRoots.h"

namespace fs = std::filesystem;

TEST(PromoCodes, EachReceiptTakesTheLastCodeOnce)
{
    const std::string longCode(1200, 'x');
    const struct {
        const char* what;
        bool exists;
        std::string file;
        std::vector<std::string> codes;   // what successive receipts get
        std::string left;                 // the file afterwards
    } cases[] = {
        {"missing", false, "", {"promocodes.txt missing"}, ""},
        {"empty", true, "", {"No codes avalaible"}, ""},
        {"CR LF", true, "AAAA\r\nBBBB", {"BBBB", "AAAA", "No codes avalaible"}, ""},
        {"CR LF at the end", true, "AAAA\r\n", {"No codes avalaible", "AAAA"}, ""},
        {"LF", true, "AAAA\nBBBB", {"BBBB", "AAAA", "No codes avalaible"}, ""},
        {"LF keeps the rest", true, "AAAA\nBBBB\nCCCC", {"CCCC"}, "AAAA\nBBBB"},
        {"one line", true, "CODE42", {"CODE42", "No codes avalaible"}, ""},
        {"over-long line", true, "KEEP\r\n" + longCode, {longCode.substr(0, 999)}, "KEEP"},
    };
    for (const auto& c : cases) {
        TempGameRoots roots;
        if (c.exists)
            roots.writeUser("promocodes.txt", c.file);
        for (const auto& expected : c.codes)
            EXPECT_EQ(takePromoCode(), expected) << c.what;
        EXPECT_EQ(roots.readUser("promocodes.txt"), c.left) << c.what;
    }
}

// A voucher file that cannot be saved without its code hands out no code: the
// code stays in the file for a later receipt, never handed out and kept too.
TEST(PromoCodes, NoCodeIsHandedOutWhenTheFileCannotBeSaved)
{
    const struct {
        const char* what;
        int error;          // refused by the disk with this errno, or
        bool folderInWay;   // a folder where the new file is made
    } cases[] = {
        {"full disk", ENOSPC, false},
        {"read-only disk", EROFS, false},
        {"a folder in the way", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempGameRoots roots;
        roots.writeUser("promocodes.txt", "AAAA\r\nBBBB");
        if (c.folderInWay)
            fs::create_directory(roots.userRoot + "/promocodes.txt.tmp");
        const int error = c.error;
        platform::setWriteFaultHook([error](const std::string&) { return error; });
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(takePromoCode(), "No codes avalaible");
        ::testing::internal::GetCapturedStderr();
        platform::setWriteFaultHook(nullptr);
        EXPECT_EQ(roots.readUser("promocodes.txt"), "AAAA\r\nBBBB");
        fs::remove(roots.userRoot + "/promocodes.txt.tmp");
        EXPECT_EQ(takePromoCode(), "BBBB") << "once the disk takes it again";
        EXPECT_EQ(roots.readUser("promocodes.txt"), "AAAA");
    }
}

// A link planted at the voucher file or its new file's name: the file it leads
// to is not cut, and the codes left are saved in the user folder.
TEST(PromoCodes, APlantedLinkIsNeverWrittenThrough)
{
    for (const std::string planted : {"promocodes.txt", "promocodes.txt.tmp"}) {
        SCOPED_TRACE(planted);
        TempGameRoots roots;
        const std::string outside = roots.base + "/victim";
        std::ofstream(outside, std::ios::binary) << "VICTIM\r\nLINE";
        if (planted == "promocodes.txt")
            roots.writeData("promocodes.txt", "unused");   // the link is read; the data root is not
        else
            roots.writeUser("promocodes.txt", "AAAA\r\nBBBB");
        fs::create_symlink(outside, roots.userRoot + "/" + planted);
        const std::string code = takePromoCode();
        std::ifstream in(outside, std::ios::binary);
        std::ostringstream kept;
        kept << in.rdbuf();
        EXPECT_EQ(kept.str(), "VICTIM\r\nLINE");
        EXPECT_EQ(fs::symlink_status(roots.userRoot + "/promocodes.txt").type(), fs::file_type::regular);
        if (planted == "promocodes.txt") {
            EXPECT_EQ(code, "LINE");
            EXPECT_EQ(roots.readUser("promocodes.txt"), "VICTIM");
        } else {
            EXPECT_EQ(code, "BBBB");
            EXPECT_EQ(roots.readUser("promocodes.txt"), "AAAA");
        }
    }
}

// A child takes codes one after another and tells each as it is handed out; it is
// killed at random moments. After every kill the file holds whole codes only,
// none of them one already handed out, and at most one code is lost with the
// kill (taken from the file, not yet handed out).
TEST(PromoCodes, AKillAtAnyMomentNeverHandsACodeOutTwice)
{
    TempGameRoots roots;
    constexpr int kCodes = 2000;
    constexpr int kKills = 20;
    std::vector<std::string> codes;
    std::string file;
    for (int i = 0; i < kCodes; ++i) {
        char code[16];
        std::snprintf(code, sizeof code, "Q%09d", i);
        codes.emplace_back(code);
        file += (i ? "\r\n" : "") + codes.back();
    }
    roots.writeUser("promocodes.txt", file);
    std::mt19937 random(20261215);
    std::set<std::string> handedOut;
    int left = kCodes;   // codes in the file
    std::chrono::microseconds perTake{0};
    int lostWithAKill = 0, cutMidway = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            for (;;) {
                const std::string line = takePromoCode() + "\n";
                if (write(pipeFds[1], line.data(), line.size()) != static_cast<ssize_t>(line.size()))
                    _exit(0);
            }
        }
        close(pipeFds[1]);
        // Wait for a few codes, then kill at a random moment of the next take.
        const int wanted = kill == 0 ? 5 : 1 + static_cast<int>(random() % 2);
        const auto start = std::chrono::steady_clock::now();
        std::string told;
        int got = 0;
        while (got < wanted) {
            char buffer[256];
            const ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
            ASSERT_GT(n, 0);
            told.append(buffer, static_cast<size_t>(n));
            got = static_cast<int>(std::count(told.begin(), told.end(), '\n'));
        }
        if (kill == 0)
            perTake = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start)
                      / wanted;
        const int status = testsupport::killAtRandomWithin(child, perTake);
        char buffer[4096];
        for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
            told.append(buffer, static_cast<size_t>(n));
        close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "kill " << kill;

        std::istringstream lines(told);
        int tookNow = 0;
        for (std::string code; std::getline(lines, code);) {
            EXPECT_TRUE(handedOut.insert(code).second) << code << " handed out twice";
            ++tookNow;
        }
        const std::string now = roots.readUser("promocodes.txt");
        const int count = now.empty() ? 0 : static_cast<int>(std::count(now.begin(), now.end(), '\n')) + 1;
        std::string whole;
        for (int i = 0; i < count; ++i)
            whole += (i ? "\r\n" : "") + codes[static_cast<size_t>(i)];
        ASSERT_EQ(now, whole) << "kill " << kill << ": the file is not whole codes (" << now.size() << " bytes)";
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(handedOut.count(codes[static_cast<size_t>(i)]), 0u) << codes[static_cast<size_t>(i)]
                                                                          << " handed out and still in the file";
        const int lost = left - tookNow - count;
        EXPECT_GE(lost, 0);
        EXPECT_LE(lost, 1) << "kill " << kill;
        lostWithAKill += lost;
        cutMidway += roots.userFileExists("promocodes.txt.tmp");
        left = count;
    }
    std::printf("%zu codes handed out in %d kills, %lld us a take; %d lost with a kill, %d kills inside a save\n",
                handedOut.size(), kKills, static_cast<long long>(perTake.count()), lostWithAKill, cutMidway);
}

TEST(Receipt, CodeIsCentredInTwentyThreeColumns)
{
    const struct { std::string code; std::string line; } cases[] = {
        {"ABCDEF", std::string(8, ' ') + "ABCDEF" + std::string(8, ' ')},
        {"ABCDEFGHIJ", std::string(6, ' ') + "ABCDEFGHIJ" + std::string(6, ' ')},
        {std::string(22, 'Z'), std::string(22, 'Z')},
        {std::string(30, 'Z'), std::string(30, 'Z')},
    };
    for (const auto& c : cases) {
        const std::string text = receiptText(1, 2, c.code, "example.org/redee");
        EXPECT_NE(text.find("\n" + c.line + "\n \nRedeem on:\n"), std::string::npos) << c.code;
    }
}

TEST(Receipt, LinesInOrder)
{
    const std::string text = receiptText(3, -9500, "CODE", "quorble.example/r");
    const std::string tail = " Gotta save 'em all...  \n \nRank: 3 Score: -9500\n \n  -<( Promo Code )>-   \n"
                             "         CODE         \n \nRedeem on:\n+-+-+-+-+-+-+-+-+-+-+-+\n"
                             "|  quorble.example/r  |\n+-+-+-+-+-+-+-+-+-+-+-+\n \n \n \n \n";
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    // Four banner lines of 23 columns come first.
    size_t pos = 0;
    for (int i = 0; i < 4; ++i) {
        const size_t end = text.find('\n', pos);
        EXPECT_EQ(end - pos, 23u) << i;
        pos = end + 1;
    }
    EXPECT_EQ(text.substr(pos), tail);
    // A longer address gets a wider box whose corners stay "+".
    const std::string wide = receiptText(1, 1, "C", "https://quorble.example.org/redeem");
    EXPECT_NE(wide.find("\n+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+-+\n|  https://quorble.example.org/redeem   |\n"),
              std::string::npos) << wide;
}
