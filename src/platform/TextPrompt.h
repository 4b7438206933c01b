#pragma once
// The platform's text prompt: a modal one-line entry drawn over the game window.
// It runs its own small loop (yielding like the game does, so time, callbacks and
// downloads go on) until the player accepts with Return or cancels with Escape.
// Typing comes through SDL text input; Backspace removes the last character and
// Ctrl+V pastes the first line of the clipboard.
#include <cstddef>
#include <cstdint>
#include <string>

union SDL_Event;

namespace platform::detail {

// The entry's editing rules, apart from the loop and the drawing.
class TextEntry {
public:
    static constexpr size_t kMaxBytes = 1000;
    enum class Outcome { Editing, Accepted, Cancelled };

    // Takes the event when it belongs to the entry (text and key presses).
    bool handle(const SDL_Event& event);
    // Adds text as typed or pasted: up to its first line end, control characters
    // dropped, never more than kMaxBytes in all and never a cut character.
    void insert(const std::string& text);
    void backspace();   // removes the last whole UTF-8 character

    const std::string& text() const { return text_; }
    Outcome outcome() const { return outcome_; }

private:
    std::string text_;
    Outcome outcome_ = Outcome::Editing;
};

// Where the prompt draws in a window of w x h pixels, in pixels; the scales are
// the font layer's (4096 = the font's own 24 pixels). Measures the title with
// the current font.
struct PromptLayout {
    int boxX = 0, boxY = 0, boxW = 0, boxH = 0;
    int lineH = 0, pad = 0;
    int fieldX = 0, fieldY = 0, fieldW = 0;   // the entry field, lineH high
    int32_t titleScale = 4096, entryScale = 4096;
};
PromptLayout promptLayout(int w, int h, const char* title);

bool textPromptAvailable();
// Runs the prompt; the accepted text (valid until the next call) or null.
const char* runTextPrompt(const char* prompt);

} // namespace platform::detail
