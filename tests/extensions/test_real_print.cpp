// Receipts printed for real: a private print scheduler (cupsd with its own
// configuration, spool and socket in a temporary folder, listening on loopback
// only) is the default destination through the environment; the receipt goes
// through the game's binding and the printer library, and the scheduler's spool
// holds the document. Without any destination the job ends with one debug line.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "core/ExtPrinter.h"
#include "platform/s3eDevice.h"
#include "support/PrivateScheduler.h"
#include "support/ScopedEnv.h"
#include "support/platform_env.h"

namespace {

using Clock = std::chrono::steady_clock;
using testsupport::PrivateScheduler;
using testsupport::ScopedEnv;

const char* const kReceipt =
    "       QUORBLE\n"
    "    ARCADE RECEIPT\n"
    "\n"
    "Rank: 2 Score: 1234\n"
    "Code: 7Q2K-XM4P\n";

TEST(RealPrint, OneJobOnTheDefaultDestinationHoldsTheReceiptsLines)
{
    if (!PrivateScheduler::installed())
        GTEST_SKIP() << "cupsd and lpadmin are not installed (install-deps.sh installs them)";
    testsupport::TempDir home;
    PrivateScheduler scheduler;
    ASSERT_TRUE(scheduler.ready()) << scheduler.log();
    ScopedEnv env;
    scheduler.becomeDefault(env, home.path());

    {
        testsupport::PlatformEnv platform;
        EXPECT_EQ(xq_printerPrint(kReceipt), 0) << "the library answers at once";
    }   // shutdown waits for the running job

    const std::vector<PrivateScheduler::Job> jobs = scheduler.jobs();
    ASSERT_EQ(jobs.size(), 1u) << scheduler.log();
    EXPECT_EQ(jobs[0].title, "xq_printer");
    EXPECT_EQ(jobs[0].format, "application/pdf");

    const std::string text = testsupport::pdfText(scheduler.documentPath(jobs[0].id));
    size_t at = 0;
    for (const char* line : {"QUORBLE", "ARCADE RECEIPT", "Rank: 2 Score: 1234", "Code: 7Q2K-XM4P"}) {
        const size_t found = text.find(line, at);
        EXPECT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << text;
        if (found != std::string::npos)
            at = found + std::string(line).size();
    }
}

// A scheduler that takes the connection and never answers: the game goes on at
// once, and shutdown waits a bounded time for the job before leaving it behind.
TEST(RealPrint, AHungSchedulerNeverHoldsTheGame)
{
    testsupport::TempDir dir;
    const std::string path = dir.path() + "/hung.sock";
    const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ASSERT_EQ(listen(listener, 4), 0);
    ScopedEnv env;
    env.set("CUPS_SERVER", path);
    env.set("HOME", dir.path());
    env.set("QUORBLE_DEBUG", "1");

    testing::internal::CaptureStderr();
    std::optional<testsupport::PlatformEnv> platform;
    platform.emplace();
    const Clock::time_point start = Clock::now();
    EXPECT_EQ(xq_printerPrint(kReceipt), 0);
    const Clock::duration printing = Clock::now() - start;
    for (int tick = 0; tick < 30; ++tick)
        s3eDeviceYield(33);   // the game goes on meanwhile
    const Clock::time_point stop = Clock::now();
    platform.reset();
    const Clock::duration shuttingDown = Clock::now() - stop;
    const std::string said = testing::internal::GetCapturedStderr();
    close(listener);   // the job left behind fails now, in its own thread
    EXPECT_LT(printing, std::chrono::milliseconds(200));
    EXPECT_LT(shuttingDown, std::chrono::seconds(15)) << "a bounded wait";
    EXPECT_NE(said.find("xq_printer: a print job is still running at shutdown"), std::string::npos) << said;
}

TEST(PrintWithoutPrinter, TheJobEndsQuietlyWithOneDebugLine)
{
    // The line is a debug line: written only when QUORBLE_DEBUG=1 asks for them.
    for (const bool debug : {true, false}) {
        testsupport::TempDir nowhere;
        ScopedEnv env;
        env.set("CUPS_SERVER", nowhere.path() + "/no-scheduler.sock");
        env.set("HOME", nowhere.path());
        if (debug)
            env.set("QUORBLE_DEBUG", "1");
        else
            env.unset("QUORBLE_DEBUG");
        testing::internal::CaptureStderr();
        {
            testsupport::PlatformEnv platform;
            EXPECT_EQ(xq_printerPrint(kReceipt), 0);
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, debug ? "xq_printer: PrintDlg failed\n" : "");
    }
}

} // namespace
