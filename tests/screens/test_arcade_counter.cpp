// The arcade score counter and name entry, tick by tick.
#include <gtest/gtest.h>

#include <initializer_list>

#include "core/InputCore.h"
#include "core/storage/PlayerFileWriter.h"
#include "progress/HighscoreTable.h"
#include "screens/ArcadeNameEntry.h"
#include "screens/ArcadeSession.h"
#include "screens/ScoreCounter.h"
#include "support/TempGameRoots.h"

namespace {

struct Counting {
    int ticksToCount = 0;   // after the delay, until remaining is 0
    int stepsSeen = 0;      // distinct step sizes seen on the way
    int holdTicks = 0;      // after counting until the banner is gone
};

// Far more ticks than any part takes to count in and be held (at most 100 and
// 90): a counter that never moves fails here instead of looping for ever.
constexpr int kTickLimit = 10000;

Counting countIn(ScoreCounter& c)
{
    Counting out;
    for (int i = 0; i < 90; ++i)
        c.tick();
    EXPECT_EQ(c.delay, 0);
    while (c.remaining > 0 && out.ticksToCount < kTickLimit) {
        c.tick();
        ++out.ticksToCount;
    }
    EXPECT_EQ(c.remaining, 0) << "the counter did not count down in " << kTickLimit << " ticks";
    while (c.hold > 0 && out.holdTicks < kTickLimit) {
        c.tick();
        ++out.holdTicks;
    }
    EXPECT_EQ(c.hold, 0) << "the banner was not let go in " << kTickLimit << " ticks";
    return out;
}

} // namespace

TEST(ScoreCounter, PartsCountInAnnouncedHeldThenGone)
{
    TempGameRoots roots;
    HighscoreTable table;
    const struct { int32_t part; int32_t step; int ticks; } cases[] = {
        {500, 5, 100}, {45, 1, 45}, {1000, 11, 91}, {90, 1, 90}, {89, 1, 89},
    };
    for (const auto& c : cases) {
        ScoreCounter counter(table);
        counter.addPart(c.part);
        EXPECT_EQ(counter.step, c.step) << c.part;
        EXPECT_EQ(counter.shown, 0);
        const Counting n = countIn(counter);
        EXPECT_EQ(n.ticksToCount, c.ticks) << c.part;
        EXPECT_EQ(n.holdTicks, 90) << c.part;
        EXPECT_EQ(counter.shown, c.part);
    }
}

TEST(ScoreCounter, ContinueCostsTenThousandButShowsAPartOfOne)
{
    TempGameRoots roots;
    HighscoreTable table;
    table.add({"TOP", {}, 300});
    ScoreCounter counter(table);
    counter.addPart(200);
    EXPECT_EQ(counter.rank, 2);
    countIn(counter);
    counter.addPart(-10000);
    EXPECT_EQ(counter.entry.totalPoints, -9800);
    EXPECT_EQ(counter.entry.parts, (std::vector<int32_t>{200, -10000}));
    EXPECT_EQ(counter.shown, 200);
    EXPECT_EQ(counter.remaining, 1);
    EXPECT_EQ(counter.rank, 2);
    counter.addPart(0);   // a part of 0 leaves the banner alone
    EXPECT_EQ(counter.remaining, 1);
    EXPECT_EQ(counter.entry.parts.size(), 3u);
    counter.reset();
    EXPECT_EQ(counter.entry.totalPoints, 0);
    EXPECT_TRUE(counter.entry.parts.empty());
    EXPECT_EQ(counter.remaining, 1);   // the banner goes on after a reset
}

namespace {

// Presses an action for one tick, then releases it, as the input core would
// report a key pushed once.
void push(ArcadeNameEntry& entry, InputCore& input, int32_t action, double value, bool* closed = nullptr)
{
    for (double v : {value, 0.0}) {
        for (int i = 0; i < InputCore::kActionCount; ++i)
            input.previousActions[i] = input.actions[i];
        for (double& a : input.actions)
            a = 0.0;
        input.actions[action] = v;
        const bool done = entry.update(input);
        if (closed)
            *closed = *closed || done;
    }
}

} // namespace

TEST(ArcadeNameEntry, BZDFiledAfterTheThirdConfirm)
{
    TempGameRoots roots;
    HighscoreTable table;
    table.add({"OLD", {}, 50});
    ScoreCounter counter(table);
    counter.addPart(80);
    InputCore input(nullptr);
    std::vector<std::pair<int32_t, int32_t>> printed;
    bool closed = false;
    {
        ArcadeNameEntry entry(counter, table, [&](int32_t r, int32_t s) { printed.emplace_back(r, s); });
        ASSERT_EQ(printed, (std::vector<std::pair<int32_t, int32_t>>{{1, 80}}));
        EXPECT_EQ(entry.name(), "A");
        push(entry, input, InputActionVerticalAnalog, 1.0);
        push(entry, input, InputActionConfirm, 1.0);
        push(entry, input, InputActionVerticalAnalog, -0.8);
        EXPECT_EQ(entry.name(), "BZ");
        push(entry, input, InputActionConfirm, 1.0);
        for (int i = 0; i < 3; ++i)
            push(entry, input, InputActionVerticalAnalog, 1.0);
        EXPECT_EQ(entry.name(), "BZD");
        push(entry, input, InputActionConfirm, 1.0, &closed);
        EXPECT_TRUE(closed);
        EXPECT_EQ(table.size(), 1u);   // filed when the owner closes it
    }
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.line(1), "*** #1 | BZD | 80 ***");
    EXPECT_EQ(counter.entry.totalPoints, 0);
    EXPECT_NE(roots.readUser("arcade.highscore").find("BZD"), std::string::npos);
}

TEST(ArcadeNameEntry, EraseAndHeldAction)
{
    TempGameRoots roots;
    HighscoreTable table;
    ScoreCounter counter(table);
    InputCore input(nullptr);
    ArcadeNameEntry entry(counter, table, nullptr);
    push(entry, input, InputActionGiveUpPress, 1.0);   // erase on the first letter: nothing
    EXPECT_EQ(entry.name(), "A");
    push(entry, input, InputActionVerticalAnalog, -1.0);   // A wraps to Z
    EXPECT_EQ(entry.name(), "Z");
    push(entry, input, InputActionConfirm, 1.0);
    push(entry, input, InputActionVerticalAnalog, 1.0);
    EXPECT_EQ(entry.name(), "ZB");
    push(entry, input, InputActionGiveUpHold, 1.0);
    EXPECT_EQ(entry.name(), "Z");
    EXPECT_EQ(entry.cursor(), 0u);
    // Holding the vertical action changes one letter per push, not per tick.
    for (int tick = 0; tick < 10; ++tick) {
        for (int i = 0; i < InputCore::kActionCount; ++i)
            input.previousActions[i] = input.actions[i];
        input.actions[InputActionVerticalAnalog] = 1.0;
        entry.update(input);
    }
    EXPECT_EQ(entry.name(), "A");
}

TEST(ArcadeSession, EndingTheLoopFilesRunsStillOpen)
{
    TempGameRoots roots;
    PlayerFileWriter files;
    {
        // Closed while the give-up prompt waits: a give-up without a name.
        ArcadeSession session(files);
        session.counter.addPart(300);
        int32_t score = 4;
        EXPECT_FALSE(session.levelEnded(score, 10, false, 60000));
        EXPECT_TRUE(session.promptPending());
    }
    {
        // Closed while a name is entered: filed under the letters so far,
        // before the table saves itself.
        ArcadeSession session(files);
        session.counter.addPart(120);
        session.openNameEntry();
        EXPECT_TRUE(session.nameEntryOpen());
    }
    HighscoreTable table(&files);   // reads what the sessions saved
    ASSERT_EQ(table.size(), 2u);
    EXPECT_EQ(table.line(1), "*** #1 |  | 300 ***");
    EXPECT_EQ(table.line(2), "*** #2 | A | 120 ***");
}

TEST(ArcadeSession, PassedLevelCountsPointsPerSecondAndATrophy)
{
    TempGameRoots roots;
    PlayerFileWriter files;
    ArcadeSession session(files);
    const struct { int32_t score; bool trophy; uint64_t ms; int32_t part; int32_t scoreAfter; } cases[] = {
        {300, false, 60000, 500, 300},   // 5.00 points a second
        {300, true, 60000, 666, 400},    // the trophy's 100 more
        {10, false, 0, 0, 10},           // no time: no points
    };
    for (const auto& c : cases) {
        int32_t score = c.score;
        const size_t before = session.counter.entry.parts.size();
        EXPECT_TRUE(session.levelEnded(score, 10, c.trophy, c.ms));
        EXPECT_EQ(score, c.scoreAfter);
        ASSERT_EQ(session.counter.entry.parts.size(), before + 1);
        EXPECT_EQ(session.counter.entry.parts.back(), c.part) << c.score;
    }
    int32_t score = 3;
    EXPECT_FALSE(session.levelEnded(score, 10, false, 1000));
    session.continueRun(score, 10);
    EXPECT_EQ(score, 10);
    EXPECT_EQ(session.counter.entry.parts.back(), -10000);
    EXPECT_FALSE(session.promptPending());
}
