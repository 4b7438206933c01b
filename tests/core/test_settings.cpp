/*
 * Tests Settings against an options file in a temporary user folder. Constructing a Settings loads
 * the file, and save (also run when the object goes out of scope) writes every field through a
 * ".tmp" file that is never left behind. A missing file gives the defaults silently. An unreadable
 * one gives the defaults and a "Can not read XML file." trace, and a non-empty one is copied to
 * ".damaged". The reader uses only the first top-level QuorbleConfig and the first General and
 * Sound in it, parses leading integers, and keeps unknown attributes on save.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/Settings.h"
#include "platform/s3eFile.h"
#include "support/TempGameRoots.h"

namespace {

// The exact text a save of the defaults writes, indentation and final newline included; tests
// compare it byte for byte.
const std::string kDefaultFile =
    "<?xml version=\"1.0\" ?>\n"
    "<QuorbleConfig>\n"
    "    <General input_method=\"0\" vibration_enabled=\"1\" />\n"
    "    <Sound sfx_muted=\"0\" bgm_muted=\"0\" bgm_volume=\"100\" />\n"
    "</QuorbleConfig>\n";

// Field order is the one the brace initializers below follow: bgm_muted, sfx_muted,
// vibration_enabled, bgm_volume, input_method.
struct Values {
    bool bgm_muted;
    bool sfx_muted;
    bool vibration_enabled;
    int32_t bgm_volume;
    int32_t input_method;
};

// Linux is a desktop: the keyboard is the first input method.
constexpr Values kDefaults{false, false, true, 100, 0};

void expectValues(const Settings& s, const Values& v) {
    EXPECT_EQ(s.bgm_muted, v.bgm_muted);
    EXPECT_EQ(s.sfx_muted, v.sfx_muted);
    EXPECT_EQ(s.vibration_enabled, v.vibration_enabled);
    EXPECT_EQ(s.bgm_volume, v.bgm_volume);
    EXPECT_EQ(s.input_method, v.input_method);
}

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        s3eFileMakeDirectory("xml");
        s3eFileMakeDirectory("xml/persistence");
    }
    TempGameRoots roots;
};

TEST_F(SettingsTest, MissingFileGivesTheDefaultsAndIsWrittenWhole) {
    {
        ::testing::internal::CaptureStderr();
        Settings settings;
        const std::string trace = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(trace.find("Can not read XML file."), std::string::npos)
            << "a new player has no options file yet: no error\n" << trace;
        expectValues(settings, kDefaults);
    }
    // After the scope ends the defaults are on disk, and the temporary file was renamed or
    // removed.
    EXPECT_EQ(roots.readUser(Settings::kFileName), kDefaultFile);
    EXPECT_FALSE(roots.userFileExists(std::string(Settings::kFileName) + ".tmp"));
}

TEST_F(SettingsTest, ReadsFiles) {
    // Cases show that any non-zero number counts as true (5, -1). A value parses its leading
    // integer after spaces ("4abc" gives 4, " 1" gives 1), and "no" and "" read 0. An attribute
    // counts only on its own element, so input_method on Sound is ignored.
    const struct { const char* name; std::string xml; Values values; } cases[] = {
        {"all set",
         "<?xml version=\"1.0\" ?><QuorbleConfig><General input_method=\"3\" vibration_enabled=\"0\" />"
         "<Sound sfx_muted=\"1\" bgm_muted=\"1\" bgm_volume=\"40\" /></QuorbleConfig>",
         {true, true, false, 40, 3}},
        {"Sound before General",
         "<QuorbleConfig><Sound bgm_volume=\"7\" bgm_muted=\"5\" /><General input_method=\"2\" /></QuorbleConfig>",
         {true, false, true, 7, 2}},
        {"only Sound",
         "<QuorbleConfig><Sound sfx_muted=\"-1\" /></QuorbleConfig>", {false, true, true, 100, 0}},
        {"first General only",
         "<QuorbleConfig><General input_method=\"1\" /><General input_method=\"2\" /></QuorbleConfig>",
         {false, false, true, 100, 1}},
        {"first QuorbleConfig only",
         "<QuorbleConfig><General input_method=\"1\" /></QuorbleConfig><QuorbleConfig><General input_method=\"2\" />"
         "</QuorbleConfig>",
         {false, false, true, 100, 1}},
        {"no QuorbleConfig", "<Config><General input_method=\"2\" /></Config>", kDefaults},
        {"QuorbleConfig not at the top", "<Outer><QuorbleConfig><General input_method=\"2\" /></QuorbleConfig></Outer>",
         kDefaults},
        {"values read as leading integers",
         "<QuorbleConfig><General input_method=\"4abc\" vibration_enabled=\"no\" />"
         "<Sound bgm_volume=\"\" sfx_muted=\" 1\" /></QuorbleConfig>",
         {false, true, false, 0, 4}},
        {"unknown attributes ignored",
         "<QuorbleConfig><General colour=\"3\" input_method=\"2\" /><Sound input_method=\"3\" /></QuorbleConfig>",
         {false, false, true, 100, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        roots.writeUser(Settings::kFileName, c.xml);
        Settings settings;
        expectValues(settings, c.values);
        // Loading an object that already loaded gives the same values again.
        settings.load();   // loading again gives the same
        expectValues(settings, c.values);
    }
}

TEST_F(SettingsTest, UnboundedVolumeIsWrittenBackUnchanged) {
    // The volume is stored as read, with no clamping, even at the int32 extremes, and a save
    // writes the same number back.
    for (int32_t volume : {-5, 0, 257, 100000, INT32_MAX, INT32_MIN}) {
        roots.writeUser(Settings::kFileName,
                        "<QuorbleConfig><Sound bgm_volume=\"" + std::to_string(volume) + "\" /></QuorbleConfig>");
        { Settings settings; EXPECT_EQ(settings.bgm_volume, volume); }
        Settings again;
        EXPECT_EQ(again.bgm_volume, volume);
        EXPECT_NE(roots.readUser(Settings::kFileName).find("bgm_volume=\"" + std::to_string(volume) + "\""),
                  std::string::npos);
    }
}

TEST_F(SettingsTest, SaveWritesEveryFieldInOrder) {
    roots.writeUser(Settings::kFileName, "<QuorbleConfig><Sound extra=\"1\" /></QuorbleConfig>");
    Settings settings;
    settings.bgm_muted = true;
    settings.vibration_enabled = false;
    settings.bgm_volume = -3;
    settings.setInputMethod(2);
    EXPECT_EQ(settings.input_method, 2);
    settings.save();
    // Known attributes are written in a fixed order, and the unknown extra attribute follows them
    // on its own element.
    EXPECT_EQ(roots.readUser(Settings::kFileName),
              "<?xml version=\"1.0\" ?>\n"
              "<QuorbleConfig>\n"
              "    <General input_method=\"2\" vibration_enabled=\"0\" />\n"
              "    <Sound sfx_muted=\"0\" bgm_muted=\"1\" bgm_volume=\"-3\" extra=\"1\" />\n"
              "</QuorbleConfig>\n") << "an attribute the game does not know is kept";
    EXPECT_FALSE(roots.userFileExists(std::string(Settings::kFileName) + ".tmp"));
}

// Broken options files: defaults, a trace, no crash; the next save mends the file.
TEST_F(SettingsTest, UnreadableFilesGiveDefaults) {
    // Each fixture is unreadable as an options file; after the object is destroyed, the file holds
    // the defaults again.
    const char* fixtures[] = {"not_xml.xml", "empty.xml", "truncated.xml", "truncated_config.xml",
                              "binary.xml", "duplicate_attribute.xml", "unclosed_root.xml"};
    for (const char* name : fixtures) {
        SCOPED_TRACE(name);
        roots.writeUser(Settings::kFileName, readTestData(std::string("settings/") + name));
        {
            ::testing::internal::CaptureStderr();
            Settings settings;
            const std::string trace = ::testing::internal::GetCapturedStderr();
            EXPECT_NE(trace.find("Can not read XML file."), std::string::npos) << trace;
            expectValues(settings, kDefaults);
        }
        EXPECT_EQ(roots.readUser(Settings::kFileName), kDefaultFile);
    }
}

// A damaged options file is kept beside the defaults that replace it at exit; only
// the newest damaged copy stays, and files with nothing to lose leave none.
TEST_F(SettingsTest, ADamagedOptionsFileIsKeptBesideIt) {
    const std::string damaged = std::string(Settings::kFileName) + ".damaged";
    // The missing closing quote after 40 makes the whole file unreadable.
    const std::string handEdited = "<QuorbleConfig>\n    <General input_method=\"1\" />\n"
                                   "    <Sound bgm_volume=\"40 />\n</QuorbleConfig>\n";
    // Cases run in order and share the user folder, so the "older copy" is the disk-fault file
    // from the case before. An empty file and a readable file leave the existing ".damaged" as it
    // was.
    const struct { const char* name; std::string file; std::string keptAfter; } cases[] = {
        {"hand edit with one mistake", handEdited, handEdited},
        {"disk fault", readTestData("settings/binary.xml"), readTestData("settings/binary.xml")},
        {"empty file: nothing to keep, the older copy stays", "", readTestData("settings/binary.xml")},
        {"a readable file is not damaged", kDefaultFile, readTestData("settings/binary.xml")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        roots.writeUser(Settings::kFileName, c.file);
        {
            Settings settings;
            expectValues(settings, kDefaults);
        }   // saved at exit
        EXPECT_EQ(roots.readUser(Settings::kFileName), kDefaultFile);
        EXPECT_EQ(roots.readUser(damaged), c.keptAfter);
        EXPECT_FALSE(roots.userFileExists(damaged + ".tmp"));
    }
}

} // namespace
