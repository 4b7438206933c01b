#include "platform/Platform.h"
#include "platform/s3eFile.h"
#include "platform/s3eSecureStorage.h"
#include "support/ScopedEnv.h"
#include "support/platform_env.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

using testsupport::readFile;
using testsupport::writeFile;

namespace {

class FileLayer : public ::testing::Test {
protected:
    testsupport::PlatformEnv env;

    // Host paths under each root, so tests can seed files directly with writeFile and check where
    // the layer put them.
    std::string data(const std::string& rel) const { return env.dataRoot() + "/" + rel; }
    std::string user(const std::string& rel) const { return env.userRoot() + "/" + rel; }

    // Goes through s3eFileOpen, so the resolution rules under test apply; "<missing>" marks a
    // failed open, which an empty file could never produce.
    static std::string readAll(const char* gamePath)
    {
        s3eFile* f = s3eFileOpen(gamePath, "r");
        if (!f)
            return "<missing>";
        // The string is sized from the reported file size and filled in one read, so a 6-byte file
        // yields exactly 6 characters.
        std::string text(static_cast<size_t>(s3eFileGetSize(f)), '\0');
        s3eFileRead(text.data(), 1, static_cast<uint32_t>(text.size()), f);
        s3eFileClose(f);
        return text;
    }

    // Names come in the order s3eFileListNext gives them and the loop stops at its first nonzero
    // result; a failed listing returns an empty vector, so here a missing folder and an empty one
    // look the same.
    static std::vector<std::string> list(const char* gamePath)
    {
        std::vector<std::string> names;
        s3eFileList* l = s3eFileListDirectory(gamePath);
        if (!l)
            return names;
        char name[2047];
        while (s3eFileListNext(l, name, sizeof name) == 0)
            names.push_back(name);
        s3eFileListClose(l);
        return names;
    }
};

TEST_F(FileLayer, ReadsPreferUserRootAndRomNamesTheDataRoot)
{
    writeFile(data("xml/a.xml"), "shipped");
    writeFile(user("xml/a.xml"), "player");
    writeFile(data("xml/b.xml"), "only shipped");

    struct Case { const char* path; const char* expected; };
    const Case cases[] = {
        {"xml/a.xml", "player"},
        {"/xml/a.xml", "player"},
        {"./xml/a.xml", "player"},
        {"rom://xml/a.xml", "shipped"},
        {"xml/b.xml", "only shipped"},
        {"xml//b.xml", "only shipped"},
        {"xml/../xml/a.xml", "<missing>"},
        {"../outside.txt", "<missing>"},
        {"xml/none.xml", "<missing>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(readAll(c.path), c.expected) << c.path;
}

TEST_F(FileLayer, DotDotIsRefusedEverywhere)
{
    writeFile(data("a.txt"), "x");
    EXPECT_EQ(platform::resolveRead("x/../a.txt"), "");
    EXPECT_EQ(platform::resolveWrite("../evil.txt"), "");
    EXPECT_EQ(platform::resolveWrite("rom://a.txt"), "");
    EXPECT_EQ(s3eFileOpen("..\\evil.txt", "w"), nullptr);
    EXPECT_FALSE(s3eFileCheckExists("sub/../a.txt"));
    EXPECT_NE(s3eFileMakeDirectory("../up"), S3E_RESULT_SUCCESS);
    // The refused mkdir must not create a folder beside the user root either.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(env.userRoot()).parent_path() / "up"));
}

TEST_F(FileLayer, WritesGoToUserRootAndLeaveDataAlone)
{
    writeFile(data("xml/persistence/config.xml"), "old");

    s3eFile* f = s3eFileOpen("xml/persistence/config.xml", "w+");
    ASSERT_NE(f, nullptr) << "the folder exists only in the data root";
    s3eFileWrite("new", 1, 3, f);
    s3eFileClose(f);

    EXPECT_EQ(readFile(data("xml/persistence/config.xml")), "old");
    EXPECT_EQ(readFile(user("xml/persistence/config.xml")), "new");
    EXPECT_EQ(readAll("xml/persistence/config.xml"), "new");
    EXPECT_EQ(readAll("rom://xml/persistence/config.xml"), "old");
}

// Opening for write does not create missing folders and reports NOT_FOUND; after
// s3eFileMakeDirectory the folder exists in the user root.
TEST_F(FileLayer, WriteNeedsAnExistingFolderAndOnlyMakeDirectoryCreatesOne)
{
    EXPECT_EQ(s3eFileOpen("nofolder/file.txt", "w"), nullptr);
    EXPECT_EQ(s3eFileGetError(), S3E_FILE_ERR_NOT_FOUND);

    EXPECT_EQ(s3eFileMakeDirectory("nofolder"), S3E_RESULT_SUCCESS);
    s3eFile* f = s3eFileOpen("nofolder/file.txt", "w");
    ASSERT_NE(f, nullptr);
    s3eFileClose(f);
    EXPECT_TRUE(std::filesystem::is_regular_file(user("nofolder/file.txt")));
}

// A folder in either root counts as existing, and a trailing slash is ignored; a successful mkdir
// resets the error to NONE and creates nothing in the data root.
TEST_F(FileLayer, MakeDirectoryReportsExistingFolderInEitherRoot)
{
    std::filesystem::create_directories(data("shipped"));
    std::filesystem::create_directories(user("mine"));

    EXPECT_EQ(s3eFileMakeDirectory("shipped"), S3E_RESULT_ERROR);
    EXPECT_EQ(s3eFileGetError(), S3E_FILE_ERR_EXISTS);
    EXPECT_EQ(s3eFileMakeDirectory("mine/"), S3E_RESULT_ERROR);
    EXPECT_EQ(s3eFileGetError(), S3E_FILE_ERR_EXISTS);
    EXPECT_EQ(s3eFileMakeDirectory("fresh"), S3E_RESULT_SUCCESS);
    EXPECT_EQ(s3eFileGetError(), S3E_FILE_ERR_NONE);
    EXPECT_FALSE(std::filesystem::exists(data("fresh")));
}

TEST_F(FileLayer, ListingMergesBothRootsOnce)
{
    writeFile(data("xml/quorbles/blue.xml"), "1");
    writeFile(data("xml/quorbles/red.xml"), "1");
    writeFile(user("xml/quorbles/red.xml"), "2");
    writeFile(user("xml/quorbles/green.xml"), "2");
    std::filesystem::create_directories(user("xml/quorbles/sub"));

    EXPECT_EQ(list("xml/quorbles"), (std::vector<std::string>{"blue.xml", "green.xml", "red.xml", "sub"}));
    EXPECT_EQ(list("rom://xml/quorbles"), (std::vector<std::string>{"blue.xml", "red.xml"}));
    EXPECT_EQ(s3eFileListDirectory("xml/nothing"), nullptr);
}

// A 5-byte buffer keeps 4 characters and the terminator, so "abcdefgh.txt" reads as "abcd"; the
// next call fails because the folder holds no more entries.
TEST_F(FileLayer, ListNextTruncatesLongNames)
{
    writeFile(data("d/abcdefgh.txt"), "");
    s3eFileList* l = s3eFileListDirectory("d");
    ASSERT_NE(l, nullptr);
    char name[5];
    EXPECT_EQ(s3eFileListNext(l, name, sizeof name), S3E_RESULT_SUCCESS);
    EXPECT_STREQ(name, "abcd");
    EXPECT_EQ(s3eFileListNext(l, name, sizeof name), S3E_RESULT_ERROR);
    s3eFileListClose(l);
}

// Rename replaces an existing target, the pattern a temp-file save relies on; a failed rename
// leaves the target's content as it was.
TEST_F(FileLayer, RenameReplacesTarget)
{
    writeFile(user("save.xml"), "old save");
    writeFile(user("save.xml.tmp"), "new save");

    EXPECT_EQ(s3eFileRename("save.xml.tmp", "save.xml"), S3E_RESULT_SUCCESS);
    EXPECT_EQ(readFile(user("save.xml")), "new save");
    EXPECT_FALSE(s3eFileCheckExists("save.xml.tmp"));
    EXPECT_EQ(s3eFileRename("missing", "save.xml"), S3E_RESULT_ERROR);
    EXPECT_EQ(readFile(user("save.xml")), "new save");
}

// Delete removes only the user copy, so the shipped file shows through again; a second delete
// finds no user copy and fails.
TEST_F(FileLayer, DeleteTouchesOnlyTheUserRoot)
{
    writeFile(data("f.txt"), "shipped");
    writeFile(user("f.txt"), "mine");
    EXPECT_EQ(s3eFileDelete("f.txt"), S3E_RESULT_SUCCESS);
    EXPECT_EQ(readAll("f.txt"), "shipped");
    EXPECT_EQ(s3eFileDelete("f.txt"), S3E_RESULT_ERROR);
    EXPECT_TRUE(std::filesystem::exists(data("f.txt")));
}

// Like fgets, each line keeps its newline, an empty line reads as "\n" and the last line has none;
// reading stops at end of file.
TEST_F(FileLayer, ReadStringReadsOneLineLikeFgets)
{
    writeFile(data("promocodes.txt"), "first line\nsecond\n\nlast");
    s3eFile* f = s3eFileOpen("promocodes.txt", "r");
    ASSERT_NE(f, nullptr);
    char buf[1000];
    std::vector<std::string> lines;
    while (s3eFileReadString(buf, sizeof buf, f))
        lines.push_back(buf);
    EXPECT_EQ(lines, (std::vector<std::string>{"first line\n", "second\n", "\n", "last"}));

    // With a 4-byte buffer, three characters plus the terminator fit, so "fir" is read and the
    // next character is the 's' of "first".
    s3eFileSeek(f, 0, S3E_FILESEEK_SET);
    char small[4];
    ASSERT_NE(s3eFileReadString(small, sizeof small, f), nullptr);
    EXPECT_STREQ(small, "fir");
    EXPECT_EQ(s3eFileGetChar(f), 's');
    s3eFileClose(f);
}

// For a 10-byte file, -3 from the end gives 7; reading '7' moves to 8, and +2 from there reaches
// 10, the end, where GetChar returns -1.
TEST_F(FileLayer, SeekTellSizeAndGetChar)
{
    writeFile(data("n.bin"), "0123456789");
    s3eFile* f = s3eFileOpen("n.bin", "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(s3eFileGetSize(f), 10);
    EXPECT_EQ(s3eFileSeek(f, -3, S3E_FILESEEK_END), S3E_RESULT_SUCCESS);
    EXPECT_EQ(s3eFileTell(f), 7);
    EXPECT_EQ(s3eFileGetChar(f), '7');
    s3eFileSeek(f, 2, S3E_FILESEEK_CUR);
    EXPECT_EQ(s3eFileGetChar(f), -1);
    s3eFileClose(f);
}

// Opening a shipped file with "r+" first copies it to the user root, so "XY" overwrites the copy
// ("XYcdef") and the data file keeps "abcdef"; truncating to 3 then acts on the copy, giving
// "XYc".
TEST_F(FileLayer, UpdateModeAndTruncateCopyAShippedFileFirst)
{
    writeFile(data("xq_securestorage.data"), "abcdef");
    s3eFile* f = s3eFileOpen("xq_securestorage.data", "r+");
    ASSERT_NE(f, nullptr);
    s3eFileWrite("XY", 1, 2, f);
    s3eFileClose(f);
    EXPECT_EQ(readFile(user("xq_securestorage.data")), "XYcdef");
    EXPECT_EQ(readFile(data("xq_securestorage.data")), "abcdef");

    EXPECT_EQ(s3eFileTruncate("xq_securestorage.data", 3), S3E_RESULT_SUCCESS);
    EXPECT_EQ(readAll("xq_securestorage.data"), "XYc");
}

// Opening a folder as a file fails, yet the existence check accepts it.
TEST_F(FileLayer, FoldersAreNotOpenedAsFiles)
{
    std::filesystem::create_directories(data("gfx"));
    EXPECT_EQ(s3eFileOpen("gfx", "r"), nullptr);
    EXPECT_TRUE(s3eFileCheckExists("gfx"));
}

// Get fails before any Put; Put writes securestorage.bin in the user root and leaves no ".tmp"
// beside it; after a 2-byte Put, asking for 8 bytes fails.
TEST(SecureStorage, RoundTripAndMissingBlob)
{
    testsupport::PlatformEnv env;
    char buf[8] = {};
    EXPECT_EQ(s3eSecureStorageGet(buf, 4), S3E_RESULT_ERROR);

    EXPECT_EQ(s3eSecureStoragePut("a:1;b:2;", 8), S3E_RESULT_SUCCESS);
    EXPECT_EQ(s3eSecureStorageGet(buf, 8), S3E_RESULT_SUCCESS);
    EXPECT_EQ(std::string(buf, 8), "a:1;b:2;");
    EXPECT_EQ(s3eSecureStoragePut("z;", 2), S3E_RESULT_SUCCESS);
    EXPECT_EQ(testsupport::readFile(env.userRoot() + "/securestorage.bin"), "z;");
    EXPECT_FALSE(std::filesystem::exists(env.userRoot() + "/securestorage.bin.tmp"));
    EXPECT_EQ(s3eSecureStorageGet(buf, 8), S3E_RESULT_ERROR) << "fewer bytes stored than asked for";
}

TEST(PlatformRoots, EnvironmentChoosesRootsAndUserRootIsCreated)
{
    testsupport::TempDir base;
    // The old value is copied into a string before setenv can replace it, so it can be restored at
    // the end.
    const char* oldData = std::getenv("QUORBLE_DATA_DIR");
    const std::string savedData = oldData ? oldData : "";
    const std::string userDir = base.path() + "/made/by/init";
    setenv("QUORBLE_USER_DIR", userDir.c_str(), 1);
    setenv("QUORBLE_DATA_DIR", base.path().c_str(), 1);
    // Default Options leave both roots to the environment; init creates the nested user folder it
    // is given.
    platform::init(platform::Options{});
    EXPECT_EQ(platform::userRoot(), userDir);
    EXPECT_EQ(platform::dataRoot(), base.path());
    EXPECT_TRUE(std::filesystem::is_directory(userDir));
    platform::shutdown();
    unsetenv("QUORBLE_USER_DIR");
    if (oldData)
        setenv("QUORBLE_DATA_DIR", savedData.c_str(), 1);
    else
        unsetenv("QUORBLE_DATA_DIR");
}

// Where the player's files go: QUORBLE_USER_DIR, else XDG_DATA_HOME, else the home
// folder from HOME, else from the password database; with no home at all there
// is no user root, never a folder anyone could make first (such as one in /tmp).
TEST(PlatformRoots, TheUserRootFollowsTheEnvironmentThenThePasswordDatabase)
{
    testsupport::TempDir base;
    const std::string b = base.path();
    const std::string unset = "\x01";   // marks a variable left unset
    // Each row sets the three variables and the password database's answer; an empty XDG_DATA_HOME
    // or HOME falls through like an unset one, and the last row shows an empty QUORBLE_USER_DIR is
    // not used as a root.
    const struct {
        const char* name;
        std::string quorbleUserDir, xdgDataHome, home, passwordHome;
        std::string userRoot;   // "" for none
    } cases[] = {
        {"QUORBLE_USER_DIR overrides", b + "/q", b + "/x", b + "/h", b + "/p", b + "/q"},
        {"XDG_DATA_HOME set", unset, b + "/x", b + "/h", b + "/p", b + "/x/quorble"},
        {"XDG_DATA_HOME not absolute", unset, "x", b + "/h", b + "/p", b + "/h/.local/share/quorble"},
        {"HOME set", unset, unset, b + "/h", b + "/p", b + "/h/.local/share/quorble"},
        {"HOME empty", unset, "", "", b + "/p", b + "/p/.local/share/quorble"},
        {"HOME unset", unset, unset, unset, b + "/p", b + "/p/.local/share/quorble"},
        {"no home anywhere", unset, unset, unset, "", ""},
        {"HOME empty, no home anywhere", "", "", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::ScopedEnv env;
        // The "\x01" marker turns into unset, and any other value, empty included, is set as
        // given.
        const auto put = [&env](const char* name, const std::string& value) {
            if (value == "\x01")
                env.unset(name);
            else
                env.set(name, value);
        };
        put("QUORBLE_USER_DIR", c.quorbleUserDir);
        put("XDG_DATA_HOME", c.xdgDataHome);
        put("HOME", c.home);
        platform::Options options;
        options.dataRoot = b;
        options.passwordHome = c.passwordHome;
        // Options inject the data root and stand in for the password lookup; each iteration pairs
        // init with shutdown before the next case.
        platform::init(options);
        EXPECT_EQ(platform::userRoot(), c.userRoot);
        // s3eFileHasUserFolder reports true exactly when a user root was chosen, and a chosen root
        // is created as a folder.
        EXPECT_EQ(s3eFileHasUserFolder(), !c.userRoot.empty());
        if (!c.userRoot.empty()) {
            EXPECT_TRUE(std::filesystem::is_directory(c.userRoot));
        }
        platform::shutdown();
    }
}

// Without a user root the game reads its data and every write fails as on a
// read-only disk: nothing is written anywhere.
TEST(PlatformRoots, WithoutAHomeFolderNothingIsWritten)
{
    testsupport::TempDir data;
    testsupport::writeFile(data.path() + "/xml/a.xml", "shipped");
    testsupport::ScopedEnv env;
    env.unset("QUORBLE_USER_DIR");
    env.unset("XDG_DATA_HOME");
    env.unset("HOME");
    platform::Options options;
    options.dataRoot = data.path();
    options.passwordHome = "";
    platform::init(options);
    ASSERT_FALSE(s3eFileHasUserFolder());

    s3eFile* f = s3eFileOpen("xml/a.xml", "rb");
    ASSERT_NE(f, nullptr);
    s3eFileClose(f);
    EXPECT_TRUE(s3eFileCheckExists("xml/a.xml"));
    // Each lambda tries one kind of write; all must fail, and every one except secure storage must
    // leave EROFS as the system error.
    const struct {
        const char* name;
        std::function<bool()> write;
    } writes[] = {
        {"new file", [] { return s3eFileOpen("xml/new.xml", "wb") != nullptr; }},
        {"data file for writing", [] { return s3eFileOpen("xml/a.xml", "r+b") != nullptr; }},
        {"append", [] { return s3eFileOpen("xml/a.xml", "ab") != nullptr; }},
        {"folder", [] { return s3eFileMakeDirectory("xml/persistence") == S3E_RESULT_SUCCESS; }},
        {"rename", [] { return s3eFileRename("xml/a.xml", "xml/b.xml") == S3E_RESULT_SUCCESS; }},
        {"delete", [] { return s3eFileDelete("xml/a.xml") == S3E_RESULT_SUCCESS; }},
        {"truncate", [] { return s3eFileTruncate("xml/a.xml", 0) == S3E_RESULT_SUCCESS; }},
        {"sync folder", [] { return s3eFileSyncFolder("xml/a.xml") == S3E_RESULT_SUCCESS; }},
        {"secure storage", [] { return s3eSecureStoragePut("a:1;", 4) == S3E_RESULT_SUCCESS; }},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.name);
        EXPECT_FALSE(w.write());
        if (std::string(w.name) != "secure storage") {
            EXPECT_EQ(s3eFileGetSystemError(), EROFS);
        }
    }
    // Write resolution is empty while read resolution still finds the shipped file in the data
    // root.
    EXPECT_TRUE(platform::resolveWrite("xml/a.xml").empty());
    EXPECT_EQ(platform::resolveRead("xml/a.xml"), data.path() + "/xml/a.xml");
    platform::shutdown();
    EXPECT_EQ(testsupport::readFile(data.path() + "/xml/a.xml"), "shipped");
    EXPECT_FALSE(std::filesystem::exists(data.path() + "/xml/new.xml"));
    // Nothing may appear at the filesystem root, where paths joined onto an empty user root would
    // land.
    EXPECT_FALSE(std::filesystem::exists("/xml"));
    EXPECT_FALSE(std::filesystem::exists("/securestorage.bin"));
}

// The password database's answer, as the system's own lookup tool gives it.
TEST(PlatformRoots, TheHomeFromThePasswordDatabaseIsTheSystemsEntry)
{
    // The expected home is the sixth field of this user's passwd entry, as getent reports it.
    FILE* pipe = popen(("getent passwd " + std::to_string(getuid()) + " | cut -d: -f6").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[4096] = {};
    const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    std::string expected = got ? line : "";
    if (!expected.empty() && expected.back() == '\n')
        expected.pop_back();
    // A home that is not an existing folder counts as none, so homeFromPasswordDatabase must then
    // return "".
    if (!std::filesystem::is_directory(expected))
        expected.clear();
    EXPECT_EQ(platform::homeFromPasswordDatabase(), expected);
    // When the entry names no home, both sides are empty and the comparison above proves little;
    // this check flags that case.
    EXPECT_FALSE(expected.empty()) << "this machine's entry names no home: the check above shows little";
}

} // namespace
