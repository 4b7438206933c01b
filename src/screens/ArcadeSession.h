#pragma once
// The arcade edition's objects for one run of the main loop: the high-score
// table, the score counter and, after a give-up, the name entry. The game holds
// them through the loop's face of them (core/ArcadeScreens.h); the menu and the
// in-game overlay are handed the session in their ScreenContext.
#include <cstdint>
#include <memory>

#include "core/ArcadeScreens.h"
#include "progress/HighscoreTable.h"
#include "screens/ArcadeNameEntry.h"
#include "screens/ScoreCounter.h"

class ArcadeSession : public ArcadeScreens {
public:
    // The table is saved through files, which outlives the session.
    explicit ArcadeSession(PlayerFileWriter& files);
    // An open name entry files its run before the table saves itself; a run whose
    // give-up prompt was still up is filed without a name.
    ~ArcadeSession() override;

    void tick(const InputCore& input, bool levelCovered) override;
    void draw(const DrawContext& ctx) override;
    bool nameEntryOpen() const override { return nameEntry != nullptr; }
    // The prompt answers only continue or give up; leaving the level under it would
    // leave the run unanswered.
    bool holdsBackKey() const override { return nameEntryOpen() || promptPending_; }

    // A level of the run has ended with score points of pointsNeeded. Passed: a
    // found trophy adds 100 to score and the level's points per second (in
    // hundredths) are counted in. Failed: a name entry still open is closed and
    // the give-up prompt is pending. Returns whether the level was passed.
    bool levelEnded(int32_t& score, int32_t pointsNeeded, bool trophyFound, uint64_t timeMs);
    // The prompt's answers: continuing costs 10000 points and lifts score to
    // pointsNeeded; giving up opens the name entry.
    void continueRun(int32_t& score, int32_t pointsNeeded);
    void giveUp();
    bool promptPending() const { return promptPending_; }

    // Opens the name entry, which prints the receipt.
    void openNameEntry();
    // Closes an open name entry, filing its run under the letters entered so far.
    void closeNameEntry();

    // Declared in this order: the entry uses the counter and the table, so it goes first.
    HighscoreTable table;
    ScoreCounter counter{table};
    std::unique_ptr<ArcadeNameEntry> nameEntry;

private:
    bool promptPending_ = false;
};
