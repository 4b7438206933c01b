#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <map>
#include <string>
#include <vector>

#include "core/storage/SecureStore.h"
#include "platform/s3eFile.h"
#include "platform/s3eSecureStorage.h"
#include "support/TempGameRoots.h"

namespace {

using Entries = std::map<std::string, std::string>;

std::string lengthBytes(uint32_t n) {
    return std::string{char(n & 0xFF), char((n >> 8) & 0xFF), char((n >> 16) & 0xFF), char((n >> 24) & 0xFF)};
}

class SecureStoreTest : public ::testing::Test {
protected:
    // What the previous run left: the block and its length file.
    void store(const std::string& text, uint32_t announcedLength) {
        ASSERT_EQ(s3eSecureStoragePut(text.data(), uint16_t(text.size())), S3E_RESULT_SUCCESS);
        roots.writeUser(SecureStore::kLengthFile, lengthBytes(announcedLength));
    }
    std::string storedBlock(size_t length) {
        std::string block(length, '\0');
        EXPECT_EQ(s3eSecureStorageGet(block.data(), uint16_t(length)), S3E_RESULT_SUCCESS);
        return block;
    }
    TempGameRoots roots;
};

TEST_F(SecureStoreTest, RoundTripWritesTheSameBytesBack) {
    store("one:1;two:2;", 12);
    {
        SecureStore secure;
        EXPECT_EQ(secure.entries, (Entries{{"one", "1"}, {"two", "2"}}));
        EXPECT_TRUE(secure.has("one"));
        EXPECT_EQ(secure.get("two"), "2");
        EXPECT_FALSE(secure.has("three"));
        EXPECT_EQ(secure.get("three"), "");
    }   // saved here
    EXPECT_EQ(roots.readUser(SecureStore::kLengthFile), lengthBytes(12));
    EXPECT_EQ(storedBlock(12), "one:1;two:2;");
}

TEST_F(SecureStoreTest, SavesInKeyOrder) {
    SecureStore secure;
    secure.entries = {{"b", "2"}, {"a:x", "1"}, {"B", "3"}};
    secure.save();
    EXPECT_EQ(roots.readUser(SecureStore::kLengthFile), lengthBytes(14));
    EXPECT_EQ(storedBlock(14), "B:3;a:x:1;b:2;");
}

TEST_F(SecureStoreTest, TheLengthFileIsReplacedInOneStepNeverRewrittenInPlace) {
    store("one:1;", 6);
    // A reader that opened the old length file keeps seeing the old length while
    // the save goes on: the new file is written beside it and renamed over it.
    // Rewriting in place would cut the old file to nothing first.
    FILE* old = std::fopen((roots.userRoot + "/" + SecureStore::kLengthFile).c_str(), "rb");
    ASSERT_NE(old, nullptr);
    {
        SecureStore secure;
        secure.entries["two"] = "2";
        secure.save();
    }
    char seen[8] = {};
    const size_t got = std::fread(seen, 1, sizeof seen, old);
    std::fclose(old);
    EXPECT_EQ(std::string(seen, got), lengthBytes(6));
    EXPECT_EQ(roots.readUser(SecureStore::kLengthFile), lengthBytes(12));
    EXPECT_FALSE(roots.userFileExists(std::string(SecureStore::kLengthFile) + ".tmp"));
    EXPECT_EQ(storedBlock(12), "one:1;two:2;");
}

// A save that stops part of the way (killed, or a file it cannot replace) leaves
// the old store or the new one for the next start, never an empty or a cut one.
// The save is stopped by a folder where one of its temporary files would go.
TEST_F(SecureStoreTest, ASaveStoppedAtAnyStepLeavesTheOldOrTheNewStore) {
    const Entries before = {{"z", "9"}};
    const Entries after = {{"a", "1"}, {"z", "9"}, {"m", "55"}};
    const struct { const char* stopped; std::string blocked; Entries reads; } cases[] = {
        {"before anything is written", std::string(SecureStore::kPendingFile) + ".tmp", before},
        {"before the length is replaced", std::string(SecureStore::kLengthFile) + ".tmp", after},
        {"before the block is replaced", "securestorage.bin.tmp", after},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stopped);
        store("z:9;", 4);
        s3eFileDelete(SecureStore::kPendingFile);
        std::filesystem::create_directory(roots.userRoot + "/" + c.blocked);
        {
            SecureStore secure;
            ASSERT_EQ(secure.entries, before);
            secure.entries = after;
        }   // saved here, up to the blocked step
        {
            SecureStore next;
            EXPECT_EQ(next.entries, c.reads);
            std::filesystem::remove(roots.userRoot + "/" + c.blocked);
            next.entries = after;
        }   // a save that goes through: the pair alone again
        EXPECT_EQ(roots.readUser(SecureStore::kLengthFile), lengthBytes(13));
        EXPECT_EQ(storedBlock(13), "a:1;m:55;z:9;");
        EXPECT_FALSE(roots.userFileExists(SecureStore::kPendingFile));
        SecureStore again;
        EXPECT_EQ(again.entries, after);
    }
}

// Runs write in a child process that may write files of at most limit bytes (a
// longer write fails, as on a full disk), and waits for it.
void inChildLimitedTo(rlim_t limit, const std::function<void()>& write) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);   // a write past the limit fails instead of ending the process
        const rlimit small{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &small) != 0)
            _exit(2);
        write();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
}

// A save cut part of the way by the disk leaves the previous store whole: the
// block is written beside the old one and only then put in its place.
TEST_F(SecureStoreTest, ASaveCutByTheDiskLeavesThePreviousStoreWhole) {
    store("z:9;", 4);
    const std::string big(1000, 'x');
    inChildLimitedTo(300, [&big] {
        s3eSecureStoragePut(big.data(), uint16_t(big.size()));
    });
    EXPECT_EQ(storedBlock(4), "z:9;") << "the blob was cut in place";
    inChildLimitedTo(300, [&big] {
        SecureStore secure;
        secure.entries["big"] = big;
        secure.save();
    });
    SecureStore next;
    EXPECT_EQ(next.entries, (Entries{{"z", "9"}}));
    EXPECT_FALSE(roots.userFileExists("securestorage.bin.damaged"));
}

// A store that cannot be read and has no pending save is kept as ".damaged" and
// not saved over with the empty store it reads as.
TEST_F(SecureStoreTest, ADamagedStoreIsKeptAndNotSavedOverWithNothing) {
    store("a:1;b:2;", 400);
    {
        SecureStore secure;
        EXPECT_TRUE(secure.entries.empty());
    }   // saved here, were it not damaged
    EXPECT_EQ(roots.readUser(SecureStore::kLengthFile), lengthBytes(400));
    EXPECT_EQ(storedBlock(8), "a:1;b:2;");
    EXPECT_EQ(roots.readUser(std::string(SecureStore::kLengthFile) + ".damaged"), lengthBytes(400));
    EXPECT_EQ(roots.readUser("securestorage.bin.damaged"), "a:1;b:2;");
}

TEST_F(SecureStoreTest, ParsesRecords) {
    const struct { const char* text; Entries entries; } cases[] = {
        {"a:b:c;", {{"a:b", "c"}}},
        {"k:1;k:2;", {{"k", "2"}}},
        {"no separator at all", {}},
        {"", {}},
        {"bare;", {{"bare", "bare"}}},
        {"a:1;tail:without end", {{"a", "1"}}},
        {";;", {{"", ""}}},
        {"key:;:value;", {{"key", ""}, {"", "value"}}},
    };
    for (const auto& c : cases) {
        SecureStore secure;
        secure.parse(c.text, std::string(c.text).size());
        EXPECT_EQ(secure.entries, c.entries) << '"' << c.text << '"';
    }
}

TEST_F(SecureStoreTest, LoadsWhatTheLengthFileAnnounces) {
    const struct { const char* name; std::string block; bool writeLength; uint32_t length; Entries entries; } cases[] = {
        {"no length file", "a:1;", false, 0, {}},
        {"length 0", "a:1;", true, 0, {}},
        {"shorter than the block", "a:1;b:2;", true, 4, {{"a", "1"}}},
        {"two colons", "a:b:c;", true, 6, {{"a:b", "c"}}},
        {"no semicolon", "abc", true, 3, {}},
        {"longer than the block", "a:1;", true, 400, {}},
        {"longer than any block", "a:1;", true, 0x10000, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s3eFileDelete(SecureStore::kLengthFile);
        ASSERT_EQ(s3eSecureStoragePut(c.block.data(), uint16_t(c.block.size())), S3E_RESULT_SUCCESS);
        if (c.writeLength)
            roots.writeUser(SecureStore::kLengthFile, lengthBytes(c.length));
        SecureStore secure;
        EXPECT_EQ(secure.entries, c.entries);
        secure.entries.clear();   // leave nothing behind for the next case
    }
}

TEST_F(SecureStoreTest, ShortLengthFileGivesAnEmptyStore) {
    store("a:1;", 4);
    roots.writeUser(SecureStore::kLengthFile, std::string("\x04\x00", 2));
    SecureStore secure;
    EXPECT_TRUE(secure.entries.empty());
}

TEST_F(SecureStoreTest, DigestsFollowRfc1321) {
    const struct { std::string message; const char* digest; } vectors[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},   // many 255-byte chunks
    };
    for (const auto& v : vectors) {
        SCOPED_TRACE(v.message.substr(0, 20));
        roots.writeData("digest.bin", v.message);
        s3eFile* file = s3eFileOpen("digest.bin", "r");
        ASSERT_NE(file, nullptr);
        // The digest covers the whole file wherever the position was.
        s3eFileSeek(file, int32_t(v.message.size() / 2), S3E_FILESEEK_SET);
        EXPECT_EQ(fileDigestHex(file), v.digest);
        EXPECT_EQ(s3eFileTell(file), int32_t(v.message.size())) << "left at the end";
        s3eFileClose(file);
    }
    EXPECT_EQ(fileDigestHex(nullptr), "");
}

TEST(DigestToHex, TwoLowerCaseDigitsPerByte) {
    const uint8_t digest[16] = {0x00, 0x01, 0x0a, 0x0f, 0x10, 0x7f, 0x80, 0x9c,
                                0xab, 0xcd, 0xef, 0xf0, 0xfe, 0xff, 0x05, 0x50};
    EXPECT_EQ(digestToHex(digest), "00010a0f107f809cabcdeff0feff0550");
}

} // namespace
