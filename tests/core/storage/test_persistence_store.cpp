/*
 * Tests PersistenceStore, which loads named sections of settings from XML files under
 * xq_persistence into its sections map and answers typed lookups with defaults. A section is read
 * from the platform folder, which comes from the OS id or from a path key in xq_persistence.xml.
 * If that folder has no file, the common folder is used, and a file in the user root takes the
 * place of the shipped one. Getters see keys only after loadSection, which caches the section
 * until unloadSection. When gSecureStore holds a digest for the file, a mismatch or a missing file
 * leaves an empty section marked secure.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/storage/PersistenceStore.h"
#include "core/storage/XmlDocument.h"
#include "core/storage/SecureStore.h"
#include "platform/s3eFile.h"
#include "support/TempGameRoots.h"

namespace {

// Builds a settings file whose one root element carries the given attribute text; for example,
// persistence("a=\"1\"") gives <Persistence a="1" /> after the declaration.
std::string persistence(const std::string& attributes) {
    return "<?xml version=\"1.0\" ?>\n<Persistence " + attributes + " />\n";
}

// Hex digest of a file given by its game path, computed the way the store checks it; for a missing
// file the handle is null, and close runs only on a real handle.
std::string digestOf(const std::string& gamePath) {
    s3eFile* file = s3eFileOpen(gamePath.c_str(), "r");
    std::string digest = fileDigestHex(file);
    if (file)
        s3eFileClose(file);
    return digest;
}

class PersistenceStoreTest : public ::testing::Test {
protected:
    // RecordedDigestGuardsTheFile points the global at a local SecureStore that dies with that
    // test, so the pointer is cleared after every test.
    void TearDown() override { gSecureStore = nullptr; }
    TempGameRoots roots;
};

TEST_F(PersistenceStoreTest, PlatformFolderByOsId) {
    // Ids outside the table, such as 0, 12 or -1, map to the empty string.
    const struct { int32_t os; const char* folder; } cases[] = {
        {3, "windows"}, {5, "linux"}, {11, "wince"}, {13, "osx"}, {14, "ios"}, {19, "android"},
        {20, "webos"}, {24, "qnx"}, {25, "roku"}, {26, "wp"}, {27, "tizen"}, {0, ""}, {12, ""}, {-1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PersistenceStore::folderForOs(c.os), c.folder) << "OS id " << c.os;

    PersistenceStore store;
    // The tests run on Linux, so a store built with no index file picks the linux folder.
    EXPECT_EQ(store.platformFolder, "linux");
    EXPECT_TRUE(store.sections.empty()) << "the constructor leaves no section loaded";
}

TEST_F(PersistenceStoreTest, PathKeyReplacesThePlatformFolder) {
    // The index file's path key overrides the OS folder, so menu is read from arcade/ and the
    // common menu.xml with enable_guide 1 is never used.
    roots.writeData("xq_persistence/xq_persistence.xml", persistence("path=\"arcade\""));
    roots.writeData("xq_persistence/arcade/menu.xml", persistence("enable_guide=\"0\""));
    roots.writeData("xq_persistence/menu.xml", persistence("enable_guide=\"1\""));
    PersistenceStore store;
    EXPECT_EQ(store.platformFolder, "arcade");
    EXPECT_TRUE(store.loadSection("menu"));
    EXPECT_FALSE(store.getBoolOr("menu", "enable_guide", true));
}

TEST_F(PersistenceStoreTest, PlatformFileReplacesTheCommonOneWithoutMerging) {
    roots.writeData("xq_persistence/menu.xml", persistence("a=\"1\" b=\"2\""));
    roots.writeData("xq_persistence/linux/menu.xml", persistence("a=\"3\""));
    PersistenceStore store;
    // A file in the linux folder wins, and the common file is not merged under it, so b is absent
    // rather than 2.
    EXPECT_EQ(store.sectionPath("menu"), "xq_persistence/linux/menu.xml");
    ASSERT_TRUE(store.loadSection("menu"));
    EXPECT_EQ(store.getInt("menu", "a"), 3);
    EXPECT_FALSE(store.hasKey("menu", "b")) << "the common file must not be read at all";

    // Another platform has no file of its own and reads the common one.
    store.unloadSection("menu");
    // Changing the folder affects only later loads; the section was unloaded first because a
    // loaded section is not read again.
    store.platformFolder = "android";
    EXPECT_EQ(store.sectionPath("menu"), "xq_persistence/menu.xml");
    ASSERT_TRUE(store.loadSection("menu"));
    EXPECT_EQ(store.getInt("menu", "b"), 2);
}

TEST_F(PersistenceStoreTest, EmptyPlatformFolderFallsBackToTheCommonFile) {
    roots.writeData("xq_persistence/menu.xml", persistence("a=\"1\""));
    PersistenceStore store;
    // With an empty folder there is no platform file to find, and the load still reaches the
    // common file.
    store.platformFolder = "";
    ASSERT_TRUE(store.loadSection("menu"));
    EXPECT_EQ(store.getInt("menu", "a"), 1);
}

TEST_F(PersistenceStoreTest, FirstOccurrenceOfAKeyWinsAcrossTopLevelElements) {
    // Two top-level elements: keys are gathered from both, and the first one seen wins (k stays 1,
    // not 2). Attributes of child elements such as Child are not read.
    roots.writeData("xq_persistence/twice.xml",
                    "<?xml version=\"1.0\" ?>\n<Persistence k=\"1\" />\n<Other k=\"2\" j=\"3\"><Child c=\"4\" /></Other>\n");
    PersistenceStore store;
    ASSERT_TRUE(store.loadSection("twice"));
    EXPECT_EQ(store.getString("twice", "k"), "1");
    EXPECT_EQ(store.getString("twice", "j"), "3") << "every top-level element counts";
    EXPECT_FALSE(store.hasKey("twice", "c")) << "only top-level elements count";
}

TEST_F(PersistenceStoreTest, ValuesAreReadAsWritten) {
    roots.writeData("xq_persistence/values.xml",
                    persistence("n1=\"12xy\" n2=\"-7\" n3=\"xy\" n4=\"\" n5=\"99999999999\" n6=\"+8\" "
                                "n7=\"-99999999999\" b1=\"2\" b2=\"0\" b3=\"yes\" b4=\"-1\" s=\"  two words \""));
    PersistenceStore store;
    ASSERT_TRUE(store.loadSection("values"));

    // Integers are the leading number of the text, clamped to int32. For example, 12xy gives 12,
    // +8 gives 8, 99999999999 saturates to INT32_MAX, and text with no digits, an empty value or a
    // missing key gives 0.
    const struct { const char* key; int32_t value; } ints[] = {
        {"n1", 12}, {"n2", -7}, {"n3", 0}, {"n4", 0}, {"n5", INT32_MAX}, {"n6", 8}, {"n7", INT32_MIN}, {"missing", 0},
    };
    for (const auto& c : ints)
        EXPECT_EQ(store.getInt("values", c.key), c.value) << c.key;

    // Booleans follow the integer read: 2 and -1 are true, while yes reads as 0 and so is false.
    const struct { const char* key; bool value; } bools[] = {
        {"b1", true}, {"b2", false}, {"b3", false}, {"b4", true}, {"missing", false},
    };
    for (const auto& c : bools) {
        EXPECT_EQ(store.getBool("values", c.key), c.value) << c.key;
        // The fallback is the opposite of the expected value, so it shows up only for the missing
        // key, where getBoolOr must return it.
        EXPECT_EQ(store.getBoolOr("values", c.key, !c.value), std::string(c.key) == "missing" ? !c.value : c.value)
            << c.key;
    }
    EXPECT_EQ(store.getString("values", "s"), "  two words ") << "whitespace is kept";
    EXPECT_EQ(store.getStringOr("values", "missing", "fallback"), "fallback");
    EXPECT_EQ(store.getStringOr("values", "n4", "fallback"), "") << "an empty value is still a value";
}

TEST_F(PersistenceStoreTest, SectionsNotLoadedReadTheirDefaults) {
    roots.writeData("xq_persistence/menu.xml", persistence("enable_guide=\"0\" name=\"x\""));
    PersistenceStore store;
    EXPECT_FALSE(store.hasKey("menu", "enable_guide")) << "getters never load a section";
    EXPECT_TRUE(store.getBoolOr("menu", "enable_guide", true));
    EXPECT_EQ(store.getStringOr("menu", "name", "d"), "d");
    // The file's value is also 0 here, so this checks only that an unloaded section reads as 0.
    EXPECT_EQ(store.getInt("menu", "enable_guide"), 0);

    EXPECT_FALSE(store.loadSection("no_such_section"));
    // A failed load adds nothing to the sections map.
    EXPECT_TRUE(store.sections.empty());

    ASSERT_TRUE(store.loadSection("menu"));
    // Unloading drops the cached values, so reads fall back to their defaults again.
    store.unloadSection("menu");
    store.unloadSection("menu");   // a second unload does nothing
    EXPECT_TRUE(store.getBoolOr("menu", "enable_guide", true));
}

TEST_F(PersistenceStoreTest, FileWithoutAttributesLoadsButCreatesNoSection) {
    roots.writeData("xq_persistence/bare.xml", "<?xml version=\"1.0\" ?>\n<Persistence />\n");
    PersistenceStore store;
    EXPECT_TRUE(store.loadSection("bare"));
    // A well-formed file with no attributes reports success yet adds no entry, so a missing entry
    // does not by itself mean a load failed.
    EXPECT_EQ(store.sections.count("bare"), 0u);
}

TEST_F(PersistenceStoreTest, LoadedSectionIsNotReadAgainUntilUnloaded) {
    roots.writeData("xq_persistence/menu.xml", persistence("a=\"1\""));
    PersistenceStore store;
    ASSERT_TRUE(store.loadSection("menu"));
    roots.writeData("xq_persistence/menu.xml", persistence("a=\"2\""));
    // The rewritten file is not seen: loading a section that is already loaded returns true
    // without touching the file.
    EXPECT_TRUE(store.loadSection("menu"));
    EXPECT_EQ(store.getInt("menu", "a"), 1);
    store.unloadSection("menu");
    ASSERT_TRUE(store.loadSection("menu"));
    EXPECT_EQ(store.getInt("menu", "a"), 2);
}

TEST_F(PersistenceStoreTest, UserFileTakesThePlaceOfTheShippedOne) {
    roots.writeData("xq_persistence/keymap.xml", persistence("Key1=\"10\""));
    roots.writeUser("xq_persistence/keymap.xml", persistence("Key2=\"10\""));
    PersistenceStore store;
    ASSERT_TRUE(store.loadSection("keymap"));
    // The user file replaces the shipped one whole; Key1 from the shipped file is not merged in.
    EXPECT_FALSE(store.hasKey("keymap", "Key1"));
    EXPECT_TRUE(store.hasKey("keymap", "Key2"));
}

TEST_F(PersistenceStoreTest, RecordedDigestGuardsTheFile) {
    const std::string path = "xq_persistence/linux/menu.xml";
    roots.writeData(path, persistence("enable_guide=\"0\""));
    SecureStore secure;
    gSecureStore = &secure;
    PersistenceStore store;
    // The key is "xq_persistence_" plus the game path. It is recorded after the store is built and
    // before loadSection, because the check runs at load time.
    secure.entries["xq_persistence_" + path] = digestOf(path);
    // Sixteen digest bytes give 32 hex characters.
    ASSERT_EQ(secure.get("xq_persistence_" + path).size(), 32u);

    // Matching digest: read as usual, and marked secure.
    ASSERT_TRUE(store.loadSection("menu"));
    EXPECT_FALSE(store.getBoolOr("menu", "enable_guide", true));
    EXPECT_TRUE(store.sections.at("menu").secure);
    store.unloadSection("menu");

    // Edited file: defaults, and they stick until the section is unloaded.
    roots.writeData(path, persistence("enable_guide=\"1\" extra=\"5\""));
    EXPECT_FALSE(store.loadSection("menu"));
    // The failed load still leaves an empty section marked secure in the map. That entry counts as
    // loaded, which is why the defaults stick until unloadSection.
    EXPECT_TRUE(store.sections.at("menu").secure);
    EXPECT_FALSE(store.hasKey("menu", "enable_guide"));
    EXPECT_TRUE(store.loadSection("menu")) << "a loaded section is not checked again";
    EXPECT_EQ(store.getInt("menu", "extra"), 0);

    // Unloading and loading checks again: a fresh digest lets it in.
    store.unloadSection("menu");
    secure.entries["xq_persistence_" + path] = digestOf(path);
    ASSERT_TRUE(store.loadSection("menu"));
    EXPECT_EQ(store.getInt("menu", "extra"), 5);
    store.unloadSection("menu");

    // A recorded file that is gone fails its check too.
    secure.entries["xq_persistence_xq_persistence/gone.xml"] = digestOf(path);
    // A digest recorded for a file that does not exist fails too, leaving an empty secure section
    // named gone.
    EXPECT_FALSE(store.loadSection("gone"));
    EXPECT_TRUE(store.sections.at("gone").secure);
}

// Files that are not settings files at all: defaults, a trace, no crash.
TEST_F(PersistenceStoreTest, UnreadableFilesGiveDefaults) {
    const char* fixtures[] = {"not_xml.xml", "empty.xml", "truncated.xml", "declaration_only.xml",
                              "binary.xml", "duplicate_attribute.xml", "truncated_config.xml", "unclosed_root.xml"};
    for (const char* name : fixtures) {
        SCOPED_TRACE(name);
        // Each fixture is written over the same broken.xml, and a new store is built each time, so
        // no cached section carries over.
        const std::string contents = readTestData(std::string("settings/") + name);
        roots.writeData("xq_persistence/broken.xml", contents);
        PersistenceStore store;
        ::testing::internal::CaptureStderr();
        const bool loaded = store.loadSection("broken");
        const std::string trace = ::testing::internal::GetCapturedStderr();
        // Of these fixtures only the declaration-only file is expected to load, and without a
        // trace.
        if (std::string(name) == "declaration_only.xml") {
            // Well-formed, just empty: nothing to read, nothing wrong.
            EXPECT_TRUE(loaded);
        } else {
            EXPECT_FALSE(loaded);
            EXPECT_NE(trace.find("Can not read XML file."), std::string::npos) << trace;
        }
        // Whether the load failed or read an empty file, no section exists, so every getter
        // returns its default.
        EXPECT_EQ(store.sections.count("broken"), 0u);
        EXPECT_EQ(store.getInt("broken", "a"), 0);
        EXPECT_EQ(store.getStringOr("broken", "keymapfile", "default_keymap"), "default_keymap");
    }
}

TEST(ParseLeadingInt, ReadsTheLeadingDecimalNumber) {
    // Optional leading spaces and a sign, then digits up to the first other character. For
    // example, " 42" gives 42 and "4 2" gives 4; values past either int32 limit clamp to it, and a
    // long run of leading zeros still gives 7.
    const struct { const char* text; int32_t value; } cases[] = {
        {"12xy", 12}, {"-12", -12}, {"+3", 3}, {"xy", 0}, {"", 0}, {"-", 0}, {" 42", 42}, {"4 2", 4},
        {"2147483647", INT32_MAX}, {"2147483648", INT32_MAX}, {"-2147483648", INT32_MIN},
        {"-2147483649", INT32_MIN}, {"000000000000000000000000000000000007", 7},
    };
    for (const auto& c : cases)
        EXPECT_EQ(xmlInt(c.text), c.value) << '"' << c.text << '"';
    // A null text reads as 0.
    EXPECT_EQ(xmlInt(nullptr), 0);
}

} // namespace
