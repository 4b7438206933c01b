/*
 * Tests the text prompt behind s3eOSReadStringUTF8. TextEntry does the editing: it inserts typed
 * or pasted text, drops control characters, keeps only the first line and bounds the length by
 * whole UTF-8 characters. The prompt reads text and key events pushed onto SDL's queue until
 * Return accepts, Escape cancels or a quit event cancels. Keys pressed while it is open must not
 * appear pressed to the game afterwards. Without a window the prompt reports itself unavailable
 * and returns null.
 */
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
    // Tab, escape and DEL are dropped. Only the text before the first newline of a paste is kept.
    // A backspace after the two-byte UTF-8 character removes both of its bytes, and a backspace on
    // empty text does nothing.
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
    // kMaxBytes - 1 bytes leave room for one more byte, so the two-byte character is refused whole
    // rather than split. Of "bc" only 'b' fits, which brings the size to exactly kMaxBytes.
    full.insert(std::string(TextEntry::kMaxBytes - 1, 'a'));
    full.insert("\xc3\xa9");
    EXPECT_EQ(full.text().size(), TextEntry::kMaxBytes - 1);
    full.insert("bc");
    EXPECT_EQ(full.text().size(), TextEntry::kMaxBytes);
}

TEST(TextPrompt, ReturnAcceptsEscapeCancelsAndKeysStayWithThePrompt)
{
    {
        // Scoped so this window-less environment is destroyed before the windowed one below is
        // created.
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
    // The final key decides the result: Return returns the typed text, even when it is empty, and
    // Escape returns null.
    const std::vector<Case> cases = {
        {"accepted", "korvane7", SDL_SCANCODE_RETURN, "korvane7"},
        {"accepted empty", "", SDL_SCANCODE_RETURN, ""},
        {"cancelled", "abc", SDL_SCANCODE_ESCAPE, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Updates the keyboard state before the events of this case are queued.
        s3eKeyboardUpdate();
        testsupport::pushText(c.typed);
        testsupport::pushKey(SDL_SCANCODE_A, true);   // a press goes to the prompt, not the game
        testsupport::pushKey(SDL_SCANCODE_A, false);
        testsupport::pushKey(c.finalKey, true);
        const uint64_t start = s3eTimerGetMs();
        const char* text = s3eOSReadStringUTF8("Enter an URL or Mappack code", 0);
        EXPECT_GT(s3eTimerGetMs(), start);   // the prompt yields like the game
        if (c.result) {
            ASSERT_NE(text, nullptr);
            EXPECT_STREQ(text, c.result);
        } else {
            EXPECT_EQ(text, nullptr);
        }
        // The final key is released and a frame is yielded. Then neither the A press nor the Enter
        // key may be visible to the game.
        testsupport::pushKey(c.finalKey, false);
        s3eDeviceYield(0);
        s3eKeyboardUpdate();
        EXPECT_EQ(s3eKeyboardGetState(s3eKeyA) & S3E_KEY_STATE_PRESSED, 0);
        EXPECT_EQ(s3eKeyboardGetState(s3eKeyEnter) & S3E_KEY_STATE_DOWN, 0);
    }

    // Closing the window cancels the prompt.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(s3eOSReadStringUTF8("Enter", 0), nullptr);
}

} // namespace
