/*
 * Tests Settings, which reads the user's options file into five values, writes the whole file back
 * on save() and when it is destroyed, and tells listeners of each change. Only the first top-level
 * QuorbleConfig is read, and only its first General and first Sound; numbers are read as leading
 * integers, and unknown attributes survive a save. A missing file gives the defaults silently. An
 * unreadable one gives the defaults with a trace, and its contents are kept in a .damaged copy
 * unless the file is empty. Saves leave no .tmp file behind. The last test checks that the game's
 * input manager follows the input method option.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/InputManager.h"
#include "core/storage/Settings.h"
#include "game/Game.h"
#include "platform/s3eFile.h"
#include "support/TempGameRoots.h"
#include "support/WidgetGame.h"

namespace {

// The exact text a save of the defaults produces. Attribute order within each element is fixed, so
// the tests compare whole files.
const std::string kDefaultFile =
    "<?xml version=\"1.0\" ?>\n"
    "<QuorbleConfig>\n"
    "    <General input_method=\"0\" vibration_enabled=\"1\" />\n"
    "    <Sound sfx_muted=\"0\" bgm_muted=\"0\" bgm_volume=\"100\" />\n"
    "</QuorbleConfig>\n";

// Expected option values, in the order used by kDefaults and the case tables below; this is not
// the order of the file.
struct Values {
    bool bgm_muted;
    bool sfx_muted;
    bool vibration_enabled;
    int32_t bgm_volume;
    int32_t input_method;
};

// Linux is a desktop: the keyboard is the first input method.
constexpr Values kDefaults{false, false, true, 100, 0};

// Each option is checked on its own, so a failure names the getter that differs.
void expectValues(const Settings& s, const Values& v) {
    EXPECT_EQ(s.musicMuted(), v.bgm_muted);
    EXPECT_EQ(s.effectsMuted(), v.sfx_muted);
    EXPECT_EQ(s.vibrationEnabled(), v.vibration_enabled);
    EXPECT_EQ(s.musicVolume(), v.bgm_volume);
    EXPECT_EQ(s.inputMethod(), v.input_method);
}

class SettingsTest : public ::testing::Test {
protected:
    // Creates the folders before any Settings is built, since each test builds at least one that
    // loads on construction and saves when destroyed.
    void SetUp() override {
        s3eFileMakeDirectory("xml");
        s3eFileMakeDirectory("xml/persistence");
    }
    TempGameRoots roots;
};

TEST_F(SettingsTest, MissingFileGivesTheDefaultsAndIsWrittenWhole) {
    {
        ::testing::internal::CaptureStderr();
        // The file does not exist yet; the object is destroyed at the closing brace, and that save
        // writes the default text checked below.
        Settings settings;
        const std::string trace = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(trace.find("Can not read XML file."), std::string::npos)
            << "a new player has no options file yet: no error\n" << trace;
        expectValues(settings, kDefaults);
    }
    EXPECT_EQ(roots.readUser(Settings::kFileName), kDefaultFile);
    EXPECT_FALSE(roots.userFileExists(std::string(Settings::kFileName) + ".tmp"));
}

TEST_F(SettingsTest, ReadsFiles) {
    // Cases include: bgm_muted="5" is nonzero and so true, and element order does not matter. Also
    // "4abc" gives 4, "no" gives 0 (vibration off), an empty volume gives 0, and " 1" gives 1. An
    // input_method under Sound is ignored.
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
        // A second load over the loaded values must give the same result, with nothing left over
        // from the first read.
        settings.load();   // loading again gives the same
        expectValues(settings, c.values);
    }
}

TEST_F(SettingsTest, UnboundedVolumeIsWrittenBackUnchanged) {
    // Volume has no range check: each value survives a load, the save on destruction and a second
    // load, and it is written back as the same text.
    for (int32_t volume : {-5, 0, 257, 100000, INT32_MAX, INT32_MIN}) {
        roots.writeUser(Settings::kFileName,
                        "<QuorbleConfig><Sound bgm_volume=\"" + std::to_string(volume) + "\" /></QuorbleConfig>");
        { Settings settings; EXPECT_EQ(settings.musicVolume(), volume); }
        Settings again;
        EXPECT_EQ(again.musicVolume(), volume);
        EXPECT_NE(roots.readUser(Settings::kFileName).find("bgm_volume=\"" + std::to_string(volume) + "\""),
                  std::string::npos);
    }
}

TEST_F(SettingsTest, SaveWritesEveryFieldInOrder) {
    // The unknown attribute extra in Sound is kept by the save, written after the known
    // attributes.
    roots.writeUser(Settings::kFileName, "<QuorbleConfig><Sound extra=\"1\" /></QuorbleConfig>");
    Settings settings;
    settings.setMusicMuted(true);
    settings.setVibrationEnabled(false);
    // -3 is accepted as it is, as the written bgm_volume="-3" shows.
    settings.setMusicVolume(-3);
    settings.setInputMethod(2);
    EXPECT_EQ(settings.inputMethod(), 2);
    settings.save();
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
    const char* fixtures[] = {"not_xml.xml", "empty.xml", "truncated.xml", "truncated_config.xml",
                              "binary.xml", "duplicate_attribute.xml", "unclosed_root.xml"};
    for (const char* name : fixtures) {
        SCOPED_TRACE(name);
        // The same fixtures as the persistence tests, except the declaration-only one, written as
        // the options file itself.
        roots.writeUser(Settings::kFileName, readTestData(std::string("settings/") + name));
        {
            ::testing::internal::CaptureStderr();
            Settings settings;
            const std::string trace = ::testing::internal::GetCapturedStderr();
            EXPECT_NE(trace.find("Can not read XML file."), std::string::npos) << trace;
            expectValues(settings, kDefaults);
        }
        // The save on destruction replaces each broken file with the default text.
        EXPECT_EQ(roots.readUser(Settings::kFileName), kDefaultFile);
    }
}

// A damaged options file is kept beside the defaults that replace it at exit; only
// the newest damaged copy stays, and files with nothing to lose leave none.
TEST_F(SettingsTest, ADamagedOptionsFileIsKeptBesideIt) {
    const std::string damaged = std::string(Settings::kFileName) + ".damaged";
    const std::string handEdited = "<QuorbleConfig>\n    <General input_method=\"1\" />\n"
                                   "    <Sound bgm_volume=\"40 />\n</QuorbleConfig>\n";
    // Rows run in order against the same user root, so each expected copy is what earlier rows
    // left. The empty file and the readable file both leave the binary copy from the row before.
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

// Whoever acts on an option listens: each setter is heard once, after the value
// is in place, also when it sets the value the option already has; a reload is
// heard for every option; an ended subscription hears nothing, and one that
// outlives its options ends quietly.
TEST_F(SettingsTest, ListenersHearEachOptionSetWhileSubscribed) {
    using Option = Settings::Option;
    // Held by unique_ptr so the options can be destroyed while a subscription still exists.
    auto settings = std::make_unique<Settings>();
    std::vector<Option> heard;
    std::vector<bool> inPlace;
    const struct {
        const char* name;
        std::function<void(Settings&)> set;
        Option option;
        std::function<bool(const Settings&)> isSet;
    } cases[] = {
        {"music muted", [](Settings& s) { s.setMusicMuted(true); }, Option::MusicMuted,
         [](const Settings& s) { return s.musicMuted(); }},
        {"effects muted", [](Settings& s) { s.setEffectsMuted(true); }, Option::EffectsMuted,
         [](const Settings& s) { return s.effectsMuted(); }},
        {"vibration off", [](Settings& s) { s.setVibrationEnabled(false); }, Option::Vibration,
         [](const Settings& s) { return !s.vibrationEnabled(); }},
        {"music volume", [](Settings& s) { s.setMusicVolume(40); }, Option::MusicVolume,
         [](const Settings& s) { return s.musicVolume() == 40; }},
        {"input method", [](Settings& s) { s.setInputMethod(3); }, Option::InputMethod,
         [](const Settings& s) { return s.inputMethod() == 3; }},
    };
    // One subscription is reused. Each assignment must end the previous listener, or heard would
    // get two entries per set.
    Settings::Subscription subscription;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The predicate runs inside the callback, which proves the new value is already in place
        // when listeners are told.
        subscription = settings->listen([&, &c = c](Option option) {
            heard.push_back(option);
            inPlace.push_back(c.isSet(*settings));
        });
        // The second pass sets a value the option already holds and must still be heard exactly
        // once.
        for (int time = 0; time < 2; ++time) {   // the second time sets the same value
            heard.clear();
            inPlace.clear();
            c.set(*settings);
            EXPECT_EQ(heard, std::vector<Option>{c.option});
            EXPECT_EQ(inPlace, std::vector<bool>{true});
        }
    }

    heard.clear();
    // A load reports all five options in this fixed order.
    settings->load();   // the file holds the defaults
    EXPECT_EQ(heard, (std::vector<Option>{Option::MusicMuted, Option::EffectsMuted, Option::Vibration,
                                          Option::MusicVolume, Option::InputMethod}));

    heard.clear();
    // Moving hands the listener over: it hears the set once, not twice.
    Settings::Subscription moved = std::move(subscription);
    settings->setMusicMuted(false);
    EXPECT_EQ(heard.size(), 1u) << "a moved subscription still listens, once";
    // Assigning an empty subscription ends the listener.
    moved = Settings::Subscription();
    settings->setMusicMuted(false);
    EXPECT_EQ(heard.size(), 1u) << "an ended subscription hears nothing";

    Settings::Subscription outliving = settings->listen([&](Option option) { heard.push_back(option); });
    // The subscription is destroyed after its Settings; the test checks only that this ends
    // without a crash.
    settings.reset();   // the subscription ends after its options are gone
}

// The engine's input manager takes the method the options hold whenever it is
// set, but only a method it knows; choosing the keyboard again shows the pointer.
TEST(SettingsInTheEngine, TheInputManagerFollowsTheChosenMethod) {
    // Builds a whole game whose settings are connected to its input manager.
    WidgetGame env;
    Game& game = *env.game;
    game.settings().setInputMethod(InputMethodTouch);
    EXPECT_EQ(game.inputManager().method, InputMethodTouch);
    // 9 is not one of the game's input methods.
    game.settings().setInputMethod(9);
    EXPECT_EQ(game.inputManager().method, InputMethodTouch) << "a method the game does not know is not used";
    EXPECT_EQ(game.settings().inputMethod(), 9) << "but kept in the options";
    game.settings().setInputMethod(InputMethodKeyboard);
    EXPECT_EQ(game.inputManager().method, InputMethodKeyboard);
    game.inputManager().idleTicks = InputManager::kIdleCap;
    // Choosing the method the manager already uses still acts: idleTicks drops from kIdleCap to 0.
    game.settings().setInputMethod(InputMethodKeyboard);
    EXPECT_EQ(game.inputManager().idleTicks, 0);
}

} // namespace
