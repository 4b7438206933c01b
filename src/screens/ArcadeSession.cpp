/*
 * Carries one arcade run across levels. A passed level adds its points to the counter. A failed
 * one makes the give-up prompt pending until continueRun or giveUp answers it. tick drives the
 * counter and any open name entry, and the destructor files whatever run is still unanswered.
 */
#include "screens/ArcadeSession.h"

#include "core/InputCore.h"
#include "progress/MapData.h"
#include "screens/Receipt.h"

ArcadeSession::ArcadeSession(PlayerFileWriter& files) : table(&files)
{
    counter.reset();
}

ArcadeSession::~ArcadeSession()
{
    // The entry goes first: its destructor files the run and resets the counter, so the unnamed
    // filing below cannot reuse the same counter entry.
    closeNameEntry();
    if (promptPending_) {
        counter.entry.name.clear();
        table.add(counter.entry);
    }
}

bool ArcadeSession::levelEnded(int32_t& score, int32_t pointsNeeded, bool trophyFound, uint64_t timeMs)
{
    if (score >= pointsNeeded) {
        if (trophyFound)
            score += 100;
        // Scaling by 100 before the integer cast keeps two decimals of the per-second figure;
        // anything finer is truncated.
        counter.addPart(static_cast<int32_t>(HighScore(score, timeMs).score() * 100));
        return true;
    }
    // An entry left open from the previous give-up is filed now, before this failure's run becomes
    // pending.
    closeNameEntry();
    promptPending_ = true;
    return false;
}

void ArcadeSession::continueRun(int32_t& score, int32_t pointsNeeded)
{
    promptPending_ = false;
    score = pointsNeeded;
    counter.addPart(-10000);
}

void ArcadeSession::giveUp()
{
    promptPending_ = false;
    openNameEntry();
}

void ArcadeSession::tick(const InputCore& input, bool levelCovered)
{
    counter.waiting = levelCovered;
    counter.tick();
    if (nameEntry && nameEntry->update(input))
        closeNameEntry();
}

void ArcadeSession::draw(const DrawContext& ctx)
{
    // The give-up prompt's picture holds its own words, and the name entry tells
    // the score and rank itself over a veil: under either, the counter would run
    // into the words.
    if (!promptPending_ && !nameEntry)
        counter.draw(ctx);
    if (nameEntry)
        nameEntry->draw(ctx);
}

void ArcadeSession::openNameEntry()
{
    nameEntry = std::make_unique<ArcadeNameEntry>(counter, table, printReceipt);
}

void ArcadeSession::closeNameEntry()
{
    nameEntry.reset();
}
