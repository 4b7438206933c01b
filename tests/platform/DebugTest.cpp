/*
 * Checks two behaviours of the platform layer. Debug strings go to standard error as a single line
 * of at most 127 characters. File and secure-storage calls made before platform initialisation
 * fail with empty paths, null handles or errors. Each debug case is a capture-free lambda, so it
 * fits a plain function pointer and can be run inside the stderr capture.
 */
#include "platform/Platform.h"
#include "platform/s3eDebug.h"
#include "platform/s3eFile.h"
#include "platform/s3eSecureStorage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Redirects standard error through gtest's internal capture for the duration of one call and
// returns the text it produced.
std::string captured(void (*write)())
{
    testing::internal::CaptureStderr();
    write();
    return testing::internal::GetCapturedStderr();
}

TEST(Debug, OneLineOfAtMost127Characters)
{
    struct Case { void (*write)(); std::string expected; };
    // Embedded newlines become spaces and one newline ends the line. The 300 x's are cut to 127. A
    // format argument that holds "%s%n" is printed as plain text, not formatted again. A null
    // string prints just the newline.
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

TEST(NotInitialised, FilesAndStorageRefuseWithoutRoots)
{
    // No platform::init here: nothing may fall back to the file-system root.
    EXPECT_EQ(platform::resolveRead("etc/passwd"), "");
    // resolveRead and resolveWrite both return an empty path without roots, and the open, exists
    // and storage calls below refuse as well.
    EXPECT_EQ(platform::resolveWrite("x.txt"), "");
    EXPECT_EQ(s3eFileOpen("etc/passwd", "r"), nullptr);
    EXPECT_EQ(s3eFileOpen("tmp/x.txt", "w"), nullptr);
    EXPECT_FALSE(s3eFileCheckExists("etc"));
    char buf[4];
    // Secure storage gives S3E_RESULT_ERROR for get and put alike until the platform is set up.
    EXPECT_EQ(s3eSecureStorageGet(buf, 4), S3E_RESULT_ERROR);
    EXPECT_EQ(s3eSecureStoragePut("abcd", 4), S3E_RESULT_ERROR);
}

} // namespace
