#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "platform/PlatformState.h"
#include "platform/s3eDevice.h"
#include "platform/s3eExt.h"
#include "support/platform_env.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

int32_t gInits = 0, gTerminates = 0;
int32_t initOk() { ++gInits; return 0; }
int32_t initFails() { return 1; }
void terminate() { ++gTerminates; }
int answer() { return 42; }

// Follows the openers started to their ends, as the game's yields do but
// without moving the clock; bounded in real time.
void reapAll()
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (s3eOSExecRunningOpeners() > 0 && std::chrono::steady_clock::now() < until)
        platform::detail::pollOpeners();
    EXPECT_EQ(s3eOSExecRunningOpeners(), 0) << "every opener was reaped";
}

// Opens address and follows its opener to the end: true when it started and
// no failure was told.
bool openedInTheEnd(const std::string& address)
{
    int failures = 0;
    s3eOSExecSetFailureHandler([&failures] { ++failures; });
    const bool started = s3eOSExecExecute(address.c_str(), false) == S3E_RESULT_SUCCESS;
    reapAll();
    s3eOSExecSetFailureHandler(nullptr);
    return started && failures == 0;
}
int other() { return 7; }

TEST(Extensions, HashIsDjb2OfTheLowerCasedName)
{
    EXPECT_EQ(s3eExtHash(""), 5381u);
    EXPECT_EQ(s3eExtHash("a"), 5381u * 33 + 'a');
    EXPECT_EQ(s3eExtHash("xq_Printer"), s3eExtHash("xq_printer"));
    EXPECT_NE(s3eExtHash("xq_printer"), s3eExtHash("xq_xinput"));
}

TEST(Extensions, RegisteredTableIsCopiedUpToTheAskedSize)
{
    gInits = gTerminates = 0;
    {
        testsupport::PlatformEnv env;
        void* table[2] = {reinterpret_cast<void*>(&answer), reinterpret_cast<void*>(&other)};
        const int32_t flags[2] = {0, 0};
        ASSERT_EQ(s3eEdkRegister("xq_test", table, sizeof table, flags, initOk, terminate, 0), S3E_RESULT_SUCCESS);
        EXPECT_EQ(gInits, 1);

        void* got[3] = {nullptr, nullptr, nullptr};
        ASSERT_EQ(s3eExtGetHash(s3eExtHash("xq_test"), got, sizeof got), S3E_RESULT_SUCCESS);
        EXPECT_EQ(reinterpret_cast<int (*)()>(got[0])(), 42);
        EXPECT_EQ(reinterpret_cast<int (*)()>(got[1])(), 7);
        EXPECT_EQ(got[2], nullptr) << "only the registered bytes are copied";

        void* one[2] = {nullptr, nullptr};
        ASSERT_EQ(s3eExtGetHash(s3eExtHash("xq_test"), one, sizeof(void*)), S3E_RESULT_SUCCESS);
        EXPECT_NE(one[0], nullptr);
        EXPECT_EQ(one[1], nullptr);

        EXPECT_EQ(s3eEdkRegister("xq_broken", table, sizeof table, flags, initFails, nullptr, 0), S3E_RESULT_ERROR);
        EXPECT_EQ(s3eExtGetHash(s3eExtHash("xq_broken"), got, sizeof got), S3E_RESULT_ERROR);
    }
    EXPECT_EQ(gTerminates, 1) << "shutdown terminates registered extensions";
}

TEST(Extensions, MissingLibrariesAndUnknownNamesFail)
{
    testsupport::PlatformEnv env;
    void* table[21] = {};
    // No extension library sits beside the test binary's code.
    EXPECT_EQ(s3eExtGetHash(s3eExtHash("xq_unknown"), table, sizeof table), S3E_RESULT_ERROR);
    int one = 1;
    EXPECT_EQ(s3eEdkThreadRunOnOS([](void* a) -> intptr_t { return *static_cast<int*>(a) + 1; }, &one), 2);
}

TEST(OSExec, RefusesAnythingButWebAddresses)
{
    testsupport::PlatformEnv env;
    EXPECT_TRUE(s3eOSExecAvailable());
    const char* refused[] = {nullptr, "", "file:///etc/passwd", "javascript:alert(1)", "-h", "ftp://x",
                             "http://example.org/\nrm -rf", "httpx://a"};
    for (const char* url : refused)
        EXPECT_EQ(s3eOSExecExecute(url, true), S3E_RESULT_ERROR) << (url ? url : "null");
    s3eDeviceYield(0);
    EXPECT_FALSE(s3eDeviceCheckQuitRequest()) << "a refused address does not quit";
}

// The shipped guide page is a file of the data folder: the opener hands such a
// file on as its file address, and nothing outside the data folder.
TEST(OSExec, OpensFilesOfTheDataFolderOnly)
{
    testsupport::TempDir outside;
    testsupport::PlatformEnv env;
    const std::string data = env.dataRoot();
    std::filesystem::create_directories(data + "/webviewcontent");
    std::ofstream(data + "/webviewcontent/guide.html") << "<html></html>";
    std::ofstream(outside.path() + "/secret.html") << "<html></html>";
    std::filesystem::create_symlink(outside.path() + "/secret.html", data + "/webviewcontent/link.html");
    // No browser is started by the test: the opener is a script that opens nothing.
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    testsupport::writeFile(outside.path() + "/xdg-open", "#!/bin/sh\nexit 0\n");
    std::filesystem::permissions(outside.path() + "/xdg-open", std::filesystem::perms::owner_all);
    setenv("PATH", outside.path().c_str(), 1);
    const struct {
        std::string address;
        bool opened;
    } cases[] = {
        {"rom://webviewcontent/guide.html", true},
        {"file://" + data + "/webviewcontent/guide.html", true},
        {"rom://webviewcontent/missing.html", false},
        {"rom://../" + std::filesystem::path(outside.path()).filename().string() + "/secret.html", false},
        {"rom://webviewcontent/link.html", false},
        {"file://" + outside.path() + "/secret.html", false},
        {"rom://webviewcontent/guide.html\nx", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(s3eOSExecExecute(c.address.c_str(), false) == S3E_RESULT_SUCCESS, c.opened) << c.address;
    setenv("PATH", savedPath.c_str(), 1);
}

// An address is opened only when the opener starts and ends well; an address
// with user information is refused before any opener runs.
TEST(OSExec, ReportsAFailedOpenerAndRefusesUserInformation)
{
    testsupport::TempDir bin;
    testsupport::PlatformEnv env;
    const std::string log = bin.path() + "/opened.txt";
    const std::string savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    const std::string longAddress = "https://example.org/" + std::string(200 * 1024, 'a');
    const struct {
        const char* opener;   // the script's body; null: no opener on the PATH
        std::string address;
        bool opened;
    } cases[] = {
        {nullptr, "https://example.org/", false},
        {"exit 4", "https://example.org/", false},
        {"kill -9 $$", "https://example.org/", false},
        {"exit 0", "https://example.org/", true},
        {"exit 0", "http://example.org:8080/a@b?c@d#e@f", true},
        {"exit 0", "https://user@example.org/", false},
        {"exit 0", "http://user:secret@example.org/", false},
        {"exit 0", "https://example.org@evil.example/", false},
        {"exit 0", longAddress, false},
    };
    for (const auto& c : cases) {
        std::filesystem::remove(bin.path() + "/xdg-open");
        std::filesystem::remove(log);
        if (c.opener) {
            testsupport::writeFile(bin.path() + "/xdg-open",
                                   std::string("#!/bin/sh\necho \"$1\" > '") + log + "'\n" + c.opener + "\n");
            std::filesystem::permissions(bin.path() + "/xdg-open", std::filesystem::perms::owner_all);
        }
        // Without an opener of its own the PATH holds nothing else, so the
        // machine's real opener (and a browser behind it) never runs.
        setenv("PATH", (c.opener ? bin.path() + ":/usr/bin:/bin" : bin.path()).c_str(), 1);
        const bool opened = openedInTheEnd(c.address);
        setenv("PATH", savedPath.c_str(), 1);
        EXPECT_EQ(opened, c.opened) << (c.opener ? c.opener : "no opener") << " " << c.address.substr(0, 60);
        if (c.address.find('@') != std::string::npos && !c.opened && c.opener && std::string(c.opener) == "exit 0") {
            EXPECT_FALSE(std::filesystem::exists(log)) << "refused before the opener runs: " << c.address;
        }
    }
}

// The game never waits for the opener: the call returns while it runs, and a
// failure is told from the yield when it comes, if it comes within 30 s of the
// game clock. What the opener writes is thrown away unless debug output is on.
TEST(OSExec, TheOpenerRunsOnItsOwnAndAFailureIsToldWhenItComes)
{
    testsupport::TempDir bin;
    const std::string go = bin.path() + "/go";
    const std::string opener = bin.path() + "/opener";
    // Bounded: it gives up waiting after 30 s of real time.
    testsupport::writeFile(opener, "#!/bin/sh\necho opener-noise\necho opener-noise >&2\n"
                                   "n=0\nwhile [ ! -e '" + go + "' ] && [ $n -lt 3000 ]; do sleep 0.01; n=$((n+1)); done\n"
                                   "exit 5\n");
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    const struct {
        const char* name;
        bool debug;
        uint64_t failsAfterMs;   // of the game clock
        int told;
    } cases[] = {
        {"fails after 5 s", false, 5000, 1},
        {"fails after 31 s: taken as opened", false, 31000, 0},
        {"with debug output", true, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(go);
        testsupport::PlatformEnv env;
        platform::detail::state().options.linkOpener = opener;
        platform::detail::state().debugOutput = c.debug;
        int told = 0;
        s3eOSExecSetFailureHandler([&told] { ++told; });

        // What the opener writes lands in a file while it runs, unless it is thrown away.
        const std::string written = bin.path() + "/written.txt";
        const int file = ::open(written.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(file, 0);
        std::fflush(stdout);
        std::fflush(stderr);
        const int savedOut = ::dup(1), savedErr = ::dup(2);
        ::dup2(file, 1);
        ::dup2(file, 2);
        const s3eResult result = s3eOSExecExecute("https://example.org/", false);
        ::dup2(savedOut, 1);
        ::dup2(savedErr, 2);
        ::close(savedOut);
        ::close(savedErr);
        ::close(file);
        ASSERT_EQ(result, S3E_RESULT_SUCCESS);
        EXPECT_EQ(s3eOSExecRunningOpeners(), 1) << "the call came back while the opener waits";

        for (uint64_t ms = 0; ms < c.failsAfterMs; ms += 33)
            s3eDeviceYield(33);
        EXPECT_EQ(told, 0) << "nothing failed yet";
        testsupport::writeFile(go, "");
        reapAll();
        EXPECT_EQ(told, c.told);
        const bool noise = testsupport::readFile(written).find("opener-noise") != std::string::npos;
        EXPECT_EQ(noise, c.debug);
        s3eOSExecSetFailureHandler(nullptr);
    }
}

TEST(BuiltInExtensions, UnavailableOnesAndWindowModes)
{
    testsupport::PlatformEnv env{true};
    EXPECT_FALSE(s3eWebViewAvailable());
    EXPECT_TRUE(s3eOSReadStringAvailable()) << "the text prompt is drawn in the game window";
    EXPECT_FALSE(s3eWindowAvailable()) << "the dummy driver has no real window";
    EXPECT_FALSE(s3eWindowIsFullscreen());

    const int32_t count = s3eWindowGetDisplayModes(nullptr, 0);
    ASSERT_GT(count, 0);
    std::vector<s3eWindowDisplayMode> modes(static_cast<size_t>(count) + 2);
    EXPECT_EQ(s3eWindowGetDisplayModes(modes.data(), count + 2), count);
    EXPECT_GT(modes[0].width, 0);
    EXPECT_GT(modes[0].height, 0);
    EXPECT_EQ(modes[0].reserved, 0);
    EXPECT_EQ(s3eWindowGetDisplayModes(modes.data(), 0), 0);
}

} // namespace
