#include "platform/Platform.h"
#include "platform/s3eDebug.h"
#include "platform/s3eFile.h"
#include "platform/s3eSecureStorage.h"

#include "support/ScopedEnv.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

std::string captured(void (*write)())
{
    testing::internal::CaptureStderr();
    write();
    return testing::internal::GetCapturedStderr();
}

// The platform started with debug output as given (empty: as QUORBLE_DEBUG says).
struct DebugPlatform {
    explicit DebugPlatform(std::optional<bool> debugOutput)
    {
        platform::Options options;
        options.userRoot = testing::TempDir() + "/quorble-debug-test";
        options.debugOutput = debugOutput;
        platform::init(options);
    }
    ~DebugPlatform() { platform::shutdown(); }
};

TEST(Debug, OneLineOfAtMost127Characters)
{
    DebugPlatform on(true);
    struct Case { void (*write)(); std::string expected; };
    const Case cases[] = {
        {[] { s3eDebugOutputString("Init"); }, "Init\n"},
        {[] { s3eDebugOutputString(std::string(300, 'x').c_str()); }, std::string(127, 'x') + "\n"},
        {[] { s3eDebugOutputString("two\nlines\n"); }, "two lines\n"},
        {[] { s3eDebugTracePrintf("%s %d", "%s%n", 5); }, "%s%n 5\n"},
        {[] { s3eDebugAssertShow(2, "error loading extension: xq_printer"); },
         "Assert: error loading extension: xq_printer\n"},
        {[] { s3eDebugOutputString(nullptr); }, "\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(captured(c.write), c.expected);
}

TEST(Debug, LinesOnlyWhenAskedFor)
{
    const struct {
        const char* environment;   // QUORBLE_DEBUG; null: not set
        std::optional<bool> option;
        bool written;
    } cases[] = {
        {nullptr, std::nullopt, false},
        {"0", std::nullopt, false},
        {"", std::nullopt, false},
        {"1", std::nullopt, true},
        {"1", false, false},
        {nullptr, true, true},
    };
    for (const auto& c : cases) {
        testsupport::ScopedEnv env;
        if (c.environment)
            env.set("QUORBLE_DEBUG", c.environment);
        else
            env.unset("QUORBLE_DEBUG");
        DebugPlatform platform(c.option);
        const std::string written = captured([] {
            s3eDebugOutputString("Init");
            s3eDebugTracePrintf("%s", "Font");
            s3eDebugAssertShow(2, "error");
        });
        EXPECT_EQ(written, c.written ? "Init\nFont\nAssert: error\n" : "")
            << (c.environment ? c.environment : "(unset)") << " option " << c.option.value_or(-1);
    }
}

TEST(NotInitialised, FilesAndStorageRefuseWithoutRoots)
{
    // No platform::init here: nothing may fall back to the file-system root.
    EXPECT_EQ(platform::resolveRead("etc/passwd"), "");
    EXPECT_EQ(platform::resolveWrite("x.txt"), "");
    EXPECT_EQ(s3eFileOpen("etc/passwd", "r"), nullptr);
    EXPECT_EQ(s3eFileOpen("tmp/x.txt", "w"), nullptr);
    EXPECT_FALSE(s3eFileCheckExists("etc"));
    char buf[4];
    EXPECT_EQ(s3eSecureStorageGet(buf, 4), S3E_RESULT_ERROR);
    EXPECT_EQ(s3eSecureStoragePut("abcd", 4), S3E_RESULT_ERROR);
}

} // namespace
