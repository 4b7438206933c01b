#pragma once
// The arcade name entry: opened when the player gives up a run. It prints the
// receipt, lets the player pick up to three capital letters with the vertical
// action, confirm and erase, and files the run in the arcade table when it is
// closed.
#include <cstdint>
#include <functional>
#include <string>

struct DrawContext;
class HighscoreTable;
class InputCore;
class ScoreCounter;

class ArcadeNameEntry {
public:
    // Prints the receipt through print (rank, score) with the rank and score the
    // run has now. counter and table outlive the entry.
    ArcadeNameEntry(ScoreCounter& counter, HighscoreTable& table,
                    const std::function<void(int32_t, int32_t)>& print);
    // Files the run under the name entered so far and resets the counter.
    ~ArcadeNameEntry();
    ArcadeNameEntry(const ArcadeNameEntry&) = delete;
    ArcadeNameEntry& operator=(const ArcadeNameEntry&) = delete;

    // One update tick of input; true when the third letter was confirmed and the
    // entry is to be closed (its owner deletes it).
    bool update(const InputCore& input);
    // The dimmed screen with score, rank and the name so far.
    void draw(const DrawContext& ctx) const;

    const std::string& name() const { return name_; }
    size_t cursor() const { return cursor_; }

private:
    ScoreCounter& counter_;
    HighscoreTable& table_;
    std::string name_ = "A";   // one to three letters A-Z
    size_t cursor_ = 0;        // the letter being edited
};
