// The level-end screen over a real in-game state: what it shows for a run against
// the map's former runs, and what it records (once).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Button.h"
#include "core/DrawableText.h"
#include "game/Game.h"
#include "level/Map.h"
#include "progress/MapData.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "progress/Trophies.h"
#include "screens/ColumnText.h"
#include "screens/IngameOverlay.h"
#include "screens/IngameState.h"
#include "screens/LevelEndText.h"
#include "support/LevelGame.h"

namespace {

// The first built-in pack's first map as the current map, with the given record.
MapData& currentMap(LevelGame& g, int32_t pointsNeeded, const std::vector<HighScore>& runs, bool completed)
{
    // Loads the first built-in pack's maps and makes that pack and map 0 current through the play
    // object, so g.map() and the level-end screen both work on maps.front().
    MapPack* pack = g.progress->mapPacks.packs.front().get();
    auto& maps = pack->loadMaps(false);
    g.game->play.choosePack(pack);
    g.game->play.chooseMap(0);
    MapData& data = *maps.front();
    data.points_needed = pointsNeeded;
    data.completed = completed;
    // The former record is replaced: first kRunCount default runs, then the given runs copied over
    // the first slots, so a case sees only the record it passes in.
    data.highScores.assign(MapData::kRunCount, HighScore());
    for (size_t i = 0; i < runs.size(); ++i) data.highScores[i] = runs[i];
    return data;
}

// Collects the x of each overlay button in list order; the x values kNext, kExit and kReplay tell
// the buttons apart.
std::vector<int> buttonXs(const IngameOverlay& overlay)
{
    std::vector<int> xs;
    for (const auto& b : overlay.buttons) xs.push_back(static_cast<int>(b->position.x));
    return xs;
}

// The x at which each level-end button stands; a case lists its buttons as these values, in the
// overlay's order.
constexpr int kNext = 290, kExit = 120, kReplay = 200;

// One level-end scenario: the map's record before the run, the run itself, and what the screen
// must then show.
struct EndCase {
    const char* name;
    int32_t pointsNeeded;
    std::vector<HighScore> former;
    bool completedBefore;
    int32_t score;
    uint64_t timeMs;
    std::vector<std::string> lines;   // the three lines under the heading
    int highlighted;                  // 1 to 3, 0 none
    std::vector<int> buttons;         // x of each button, in list order
    // The x of the button that must hold the focus, and be selected, when the screen appears.
    int focusX;
};

class LevelEndLines : public ::testing::TestWithParam<EndCase> {};

TEST_P(LevelEndLines, ShowTheBestRunsAndTheButtonsToGoOn)
{
    const EndCase& c = GetParam();
    LevelGame g;
    currentMap(g, c.pointsNeeded, c.former, c.completedBefore);
    // settleScore and setTimeMs give the finished run; showLevelEnd then lays out the screen from
    // that run against the record set above.
    g.map().settleScore(c.score);
    g.map().setTimeMs(c.timeMs);
    IngameOverlay& overlay = g.state->overlay;
    overlay.showLevelEnd();

    ASSERT_TRUE(overlay.isShown());
    EXPECT_EQ(overlay.kind, overlaykind::LevelEnd);
    EXPECT_TRUE(overlay.animateLevel);
    // A heading plus exactly three lines, whether the run passed or failed.
    ASSERT_EQ(overlay.texts.size(), 4u);
    EXPECT_EQ(overlay.texts[0]->text, "Highscore");
    // The first line is the reference for the column edges, so the other run lines are compared
    // against it.
    const ColumnText* firstRun = dynamic_cast<const ColumnText*>(overlay.texts[1].get());
    ASSERT_NE(firstRun, nullptr) << "the first line is always a run";
    for (int i = 0; i < 3; ++i) {
        const DrawableText& line = *overlay.texts[static_cast<size_t>(i + 1)];
        EXPECT_EQ(line.text, c.lines[static_cast<size_t>(i)]) << "line " << i + 1;
        // Dark on the cream panel, the new or failed run in its colour.
        EXPECT_EQ(line.colour, i + 1 == c.highlighted ? IngameOverlay::kHighlight : DrawableText::kPanelColour)
            << "line " << i + 1;
        // Run lines are ColumnText; the failed run's line is plain text and is checked for
        // centring instead.
        if (const auto* run = dynamic_cast<const ColumnText*>(&line)) {
            // Four columns whose edges every run line shares.
            EXPECT_EQ(run->cells.size(), 4u);
            EXPECT_EQ(run->rightEdges, firstRun->rightEdges) << "line " << i + 1;
        } else {
            EXPECT_EQ(line.alignment, 1) << "the failed run's line is centred";
        }
    }
    // The edges must strictly increase, so no two columns overlap.
    for (size_t k = 1; k < firstRun->rightEdges.size(); ++k)
        EXPECT_LT(firstRun->rightEdges[k - 1], firstRun->rightEdges[k]) << "columns left to right";
    EXPECT_EQ(buttonXs(overlay), c.buttons);
    // Checked before indexing, since focus is an index into buttons.
    ASSERT_LT(overlay.focus, overlay.buttons.size());
    EXPECT_EQ(static_cast<int>(overlay.buttons[overlay.focus]->position.x), c.focusX);
    EXPECT_TRUE(overlay.buttons[overlay.focus]->selected);
}

const std::vector<std::string> kEmptyRuns{"1. 0 Points 0.00s 100.00%", "2. 0 Points 0.00s 100.00%"};

// The percentages fit points over the best's points times the best's time over the run's time, cut
// to hundredths: 40/52 × 12345/20000 ≈ 0.4748 gives 47.48%, and 55/60 gives 91.66, not 91.67.
// Times are cut too, so 12345 ms shows 12.34s, and points and time stop at 9999 and 9999.99s. A
// fail puts its own line third and drops the next button unless the map was completed before, so
// the focus goes to replay.
INSTANTIATE_TEST_SUITE_P(
    Runs, LevelEndLines,
    ::testing::Values(
        EndCase{"FreshPass", 40, {}, false, 52, 12345,
                {"1. 52 Points 12.34s 100.00%", "2. 0 Points 0.00s 0.00%",
                 "3. 0 Points 0.00s 0.00%"},
                1, {kNext, kExit, kReplay}, kNext},
        EndCase{"BeatsTheFormerBest", 40, {HighScore(40, 20000)}, true, 52, 12345,
                {"1. 52 Points 12.34s 100.00%", "2. 40 Points 20.00s 47.48%",
                 "3. 0 Points 0.00s 0.00%"},
                1, {kNext, kExit, kReplay}, kNext},
        EndCase{"EntersThird", 40, {HighScore(60, 10000), HighScore(55, 10000)}, true, 50, 10000,
                {"1. 60 Points 10.00s 100.00%", "2. 55 Points 10.00s 91.66%",
                 "3. 50 Points 10.00s 83.33%"},
                3, {kNext, kExit, kReplay}, kNext},
        EndCase{"OutsideTheTopTen", 40, std::vector<HighScore>(10, HighScore(100, 1000)), true, 50, 1000,
                {"1. 100 Points 1.00s 100.00%", "2. 100 Points 1.00s 100.00%",
                 "3. 100 Points 1.00s 100.00%"},
                0, {kNext, kExit, kReplay}, kNext},
        EndCase{"ExactlyThePointsNeeded", 40, {}, false, 40, 5,
                {"1. 40 Points 0.00s 100.00%", "2. 0 Points 0.00s 0.00%",
                 "3. 0 Points 0.00s 0.00%"},
                1, {kNext, kExit, kReplay}, kNext},
        EndCase{"TimeAndPointsAtTheirCaps", 40, {}, false, 12000, 20000000,
                {"1. 9999 Points 9999.99s 100.00%", "2. 0 Points 0.00s 0.00%",
                 "3. 0 Points 0.00s 0.00%"},
                1, {kNext, kExit, kReplay}, kNext},
        EndCase{"NothingNeededPassesWithNothing", 0, {}, false, 0, 3000,
                {"1. 0 Points 3.00s 100.00%", kEmptyRuns[1], "3. 0 Points 0.00s 100.00%"},
                1, {kNext, kExit, kReplay}, kNext},
        EndCase{"FreshFail", 10, {}, false, 7, 30000, {kEmptyRuns[0], kEmptyRuns[1], "You Loose 7 / 10"}, 3,
                {kExit, kReplay}, kReplay},
        EndCase{"FailOnACompletedMap", 40, {HighScore(40, 20000)}, true, 7, 30000,
                {"1. 40 Points 20.00s 100.00%", "2. 0 Points 0.00s 0.00%", "You Loose 7 / 40"}, 3,
                {kNext, kExit, kReplay}, kNext}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// Padding never cuts a text longer than the width. Negative points and a needed value of zero are
// printed as given.
TEST(LevelEndText, PaddingKeepsLongTextWhole)
{
    EXPECT_EQ(levelend::padLeft("12345", 4), "12345");
    EXPECT_EQ(levelend::runLine(10, HighScore(-5, 0), 0.0), "10. -5 Points 0.00s 0.00%");
    EXPECT_EQ(levelend::failLine(-3, 0), "You Loose -3 / 0");
}

// The progress figures that a recorded pass changes, read before and after the screen to see what
// was recorded.
struct Counters {
    int32_t collected, highest, finishedMaps;
    bool completed;
    long unlocked;
};

// Counts the unlocked maps of the current pack; maps[0] is the current map, since currentMap
// chooses map 0.
Counters countersOf(LevelGame& g)
{
    MapPack& pack = *g.game->play.pack();
    return {g.progress->statistics().points_collected, g.progress->statistics().highest_score, pack.finishedMaps,
            pack.maps[0]->completed,
            std::count_if(pack.maps.begin(), pack.maps.end(), [](const auto& m) { return m->unlocked; })};
}

TEST(LevelEndRecording, APassIsRecordedOnceEvenWhenTheScreenIsLaidOutAgain)
{
    LevelGame g;
    // Not completed yet, with one former run of 45 points.
    MapData& data = currentMap(g, 40, {HighScore(45, 30000)}, false);
    const long unlockedBefore = countersOf(g).unlocked;
    // Statistics are set so the recorded pass shows as exact figures: 1000 + 145 collected, and
    // 145 as the new highest over 50.
    PlayerProgress::Statistics played = g.progress->statistics();
    played.points_collected = 1000;
    played.highest_score = 50;
    g.progress->restoreStatistics(played);
    const int32_t finishedBefore = g.game->play.pack()->finishedMaps;
    // The trophy is marked unfound and taken during the run, so recording the pass adds its 100
    // points to the settled 45.
    Trophy* trophy = &(*g.progress->trophyList.trophies.front());
    trophy->found = false;
    g.map().takeTrophy(trophy);
    g.map().settleScore(45);
    g.map().setTimeMs(20000);

    IngameOverlay& overlay = g.state->overlay;
    overlay.showLevelEnd();
    const Counters once = countersOf(g);
    EXPECT_EQ(g.map().score(), 145) << "the trophy brings 100 points";
    EXPECT_TRUE(trophy->found);
    EXPECT_EQ(once.collected, 1145);
    EXPECT_EQ(once.highest, 145);
    EXPECT_EQ(once.finishedMaps, finishedBefore + 1);
    EXPECT_TRUE(once.completed);
    EXPECT_EQ(once.unlocked, unlockedBefore + 1) << "the next locked map opens";
    // The new run takes slot 0 and pushes the former 45-point run down to slot 1.
    EXPECT_EQ(data.highScores[0].points, 145);
    EXPECT_EQ(data.highScores[1].points, 45);
    // Flushing writes the player's files, so the map's and the pack's progress can be read back
    // from disk.
    g.game->playerFiles().flush();
    const std::string stored = testsupport::readFile(g.env.userRoot() + "/" + data.progressPath());
    EXPECT_NE(stored.find("points=\"145\" time=\"20000\""), std::string::npos) << stored;
    EXPECT_NE(stored.find("completed=\"1\""), std::string::npos) << stored;
    EXPECT_NE(testsupport::readFile(g.env.userRoot() + "/" + g.game->play.pack()->progressFilePath())
                  .find("finishedMaps=\"" + std::to_string(finishedBefore + 1) + "\""),
              std::string::npos);

    // A snapshot of the texts and of the start time, to show that laying out again keeps the
    // screen as it was.
    std::vector<std::string> shownLines;
    for (const auto& t : overlay.texts) shownLines.push_back(t->text);
    const uint64_t shownAt = overlay.shownAt;
    overlay.layOutAgain();
    overlay.showLevelEnd();   // the handler's way: the same screen, nothing recorded twice

    const Counters twice = countersOf(g);
    EXPECT_EQ(twice.collected, once.collected);
    EXPECT_EQ(twice.highest, once.highest);
    EXPECT_EQ(twice.finishedMaps, once.finishedMaps);
    EXPECT_EQ(twice.unlocked, once.unlocked);
    EXPECT_EQ(g.map().score(), 145);
    // Slot 2 stays empty; a second recording would have added another entry of the run.
    EXPECT_EQ(data.highScores[2].points, 0) << "no second entry of the run";
    EXPECT_EQ(overlay.shownAt, shownAt) << "the texts do not start over";
    std::vector<std::string> againLines;
    for (const auto& t : overlay.texts) againLines.push_back(t->text);
    EXPECT_EQ(againLines, shownLines);
    // The new run's line keeps its highlight after the second layout.
    EXPECT_EQ(overlay.texts[1]->colour, IngameOverlay::kHighlight);
}

TEST(LevelEndRecording, AFailRecordsNoPassAndUnlocksNothing)
{
    LevelGame g;
    MapData& data = currentMap(g, 40, {}, false);
    const long unlocked = countersOf(g).unlocked;
    const int32_t collected = g.progress->statistics().points_collected;
    const int32_t finished = g.game->play.pack()->finishedMaps;
    // 39 is one below the 40 needed, so the run fails.
    g.map().settleScore(39);
    g.state->overlay.showLevelEnd();
    EXPECT_EQ(g.progress->statistics().points_collected, collected);
    EXPECT_EQ(g.game->play.pack()->finishedMaps, finished);
    EXPECT_FALSE(data.completed);
    EXPECT_EQ(countersOf(g).unlocked, unlocked);
    // A failed run is not entered among the map's runs.
    EXPECT_EQ(data.highScores[0].points, 0);
    // The stored map progress holds no completed flag.
    EXPECT_EQ(testsupport::readFile(g.env.userRoot() + "/" + data.progressPath()).find("completed=\"1\""),
              std::string::npos);
}

} // namespace
