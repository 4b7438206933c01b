/*
 * Checks TextEntry's editing rules and the blocking text prompt that s3eOSReadStringUTF8 shows.
 * Typed text and keys are pushed as SDL events before each prompt call, and the prompt reads them
 * while it runs. A return or escape press ends the prompt, and closing the window cancels it. The
 * last test checks, through promptLayout, that the prompt's title fits on one line above the entry
 * field at common window sizes.
 */
#include "platform/Font.h"
#include "platform/KeyCodes.h"
#include "platform/Platform.h"
#include "platform/TextPrompt.h"
#include "platform/s3eDevice.h"
#include "platform/s3eExt.h"
#include "platform/s3eKeyboard.h"
#include "platform/s3eTimer.h"
#include "support/platform_env.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using platform::detail::TextEntry;

TEST(TextEntry, TypingPastingAndBackspace)
{
    struct Case {
        const char* name;
        std::vector<std::string> typed;   // "\b" is a backspace
        std::string text;
    };
    // Each case is a series of inserts and backspaces on a fresh entry, and the text it must end
    // with. Only the first line of a paste is kept, and control characters are dropped.
    const std::vector<Case> cases = {
        {"plain", {"abc", "12"}, "abc12"},
        {"first line of a paste", {"http://a/b.xml\nsecond line"}, "http://a/b.xml"},
        {"control characters dropped", {"a\tb\x1b" "c\x7f"}, "abc"},
        {"backspace removes a whole character", {"x\xc3\xa9", "\b"}, "x"},
        {"backspace on nothing", {"\b", "\b", "a"}, "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TextEntry entry;
        for (const auto& t : c.typed) {
            if (t == "\b")
                entry.backspace();
            else
                entry.insert(t);
        }
        EXPECT_EQ(entry.text(), c.text);
    }

    // The length bound never cuts a character in two.
    TextEntry full;
    // This leaves one byte free. The two-byte character after it does not fit and is dropped
    // whole, so the length stays at kMaxBytes - 1. Then 'b' fills the last byte and 'c' is
    // dropped.
    full.insert(std::string(TextEntry::kMaxBytes - 1, 'a'));
    full.insert("\xc3\xa9");
    EXPECT_EQ(full.text().size(), TextEntry::kMaxBytes - 1);
    full.insert("bc");
    EXPECT_EQ(full.text().size(), TextEntry::kMaxBytes);
}

TEST(TextPrompt, ReturnAcceptsEscapeCancelsAndKeysStayWithThePrompt)
{
    {
        // Without a window the prompt is not available and returns null at once.
        testsupport::PlatformEnv noWindow;
        EXPECT_FALSE(s3eOSReadStringAvailable());
        EXPECT_EQ(s3eOSReadStringUTF8("Enter", 0), nullptr);
    }
    testsupport::PlatformEnv env(true);
    ASSERT_TRUE(s3eOSReadStringAvailable());

    struct Case {
        const char* name;
        std::string typed;
        int finalKey;
        const char* result;   // null: cancelled
    };
    const std::vector<Case> cases = {
        {"accepted", "korvane7", SDL_SCANCODE_RETURN, "korvane7"},
        {"accepted empty", "", SDL_SCANCODE_RETURN, ""},
        {"cancelled", "abc", SDL_SCANCODE_ESCAPE, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from an updated keyboard state, so keys left from the last case don't
        // count.
        s3eKeyboardUpdate();
        testsupport::pushText(c.typed);
        // The A press and release are queued after the text and before the final key. The prompt
        // must take them, which the checks at the end of the case confirm.
        testsupport::pushKey(SDL_SCANCODE_A, true);   // a press goes to the prompt, not the game
        testsupport::pushKey(SDL_SCANCODE_A, false);
        testsupport::pushKey(c.finalKey, true);
        const uint64_t start = s3eTimerGetMs();
        const char* text = s3eOSReadStringUTF8("Enter an URL or Mappack code", 0);
        // The clock moves on during the call, which shows the prompt runs frames instead of
        // returning at once.
        EXPECT_GT(s3eTimerGetMs(), start);   // the prompt yields like the game
        if (c.result) {
            ASSERT_NE(text, nullptr);
            EXPECT_STREQ(text, c.result);
        } else {
            EXPECT_EQ(text, nullptr);
        }
        // After the final key is released and a frame passes, neither A nor Enter appears in the
        // game's key state, because the prompt took them.
        testsupport::pushKey(c.finalKey, false);
        s3eDeviceYield(0);
        s3eKeyboardUpdate();
        EXPECT_EQ(s3eKeyboardGetState(s3eKeyA) & S3E_KEY_STATE_PRESSED, 0);
        EXPECT_EQ(s3eKeyboardGetState(s3eKeyEnter) & S3E_KEY_STATE_DOWN, 0);
    }

    // Closing the window cancels the prompt.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // A quit event queued before the call makes the prompt return null.
    SDL_PushEvent(&quit);
    EXPECT_EQ(s3eOSReadStringUTF8("Enter", 0), nullptr);
}

// The title stays on one line above the entry field at every common window
// size: a long title wrapped into a second line that the field then covered.
TEST(TextPrompt, TitleFitsOneLineAboveTheFieldAtEverySize)
{
    testsupport::PlatformEnv env(true);
    const char* data = std::getenv("QUORBLE_DATA_DIR");
    // The test is skipped unless the font is found under QUORBLE_DATA_DIR. It is then copied into
    // this environment's data root, where Font loads it by a relative path.
    if (!data || !std::filesystem::exists(std::string(data) + "/fonts/tovel_game.ttf"))
        GTEST_SKIP() << "the game's font is not built";
    std::filesystem::create_directories(env.dataRoot() + "/fonts");
    std::filesystem::copy_file(std::string(data) + "/fonts/tovel_game.ttf", env.dataRoot() + "/fonts/game.ttf");
    font::Font face("./fonts/game.ttf", 24);
    ASSERT_TRUE(face.isLoaded());
    font::setCurrentFont(&face);

    const char* title = "Enter an URL or Mappack code";
    const int sizes[][2] = {{480, 320}, {800, 600}, {960, 640}, {1280, 720},
                            {1366, 768}, {1920, 1080}, {2560, 1080}, {1280, 1024}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        const platform::detail::PromptLayout at = platform::detail::promptLayout(size[0], size[1], title);
        font::setScale(at.titleScale);
        // At the title scale the layout picked, the title's width must fit inside the box less its
        // padding on both sides.
        EXPECT_LE(font::textWidth(title), at.boxW - 2 * at.pad) << "the title would wrap";
        EXPECT_GE(font::pixelSize(), 12);
        // The title's line, from the box top plus padding, must end at or above the field's top.
        EXPECT_LE(at.boxY + at.pad + font::pixelSize(), at.fieldY) << "the title runs into the field";
        EXPECT_GE(at.boxX, 0);
        EXPECT_LE(at.boxX + at.boxW, size[0]);
        // Titles that fit keep the size the window gives them.
        EXPECT_EQ(platform::detail::promptLayout(size[0], size[1], "Enter").titleScale, at.entryScale);
    }
    // Puts the scale back to 4096 and clears the current font, because face is destroyed when the
    // test ends.
    font::setScale(4096);
    font::setCurrentFont(nullptr);
}

} // namespace
