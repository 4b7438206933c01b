// The loop a player lives in, end to end: the level information when a level
// starts, "play", the level played by its script, the level-end screen recording
// the run, and "next" on to the following map; the pause screen; a failed run; a
// resize while the level-end screen is up.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/DrawableText.h"
#include "core/DrawScale.h"
#include "game/Game.h"
#include "core/GameState.h"
#include "core/Random.h"
#include "level/Map.h"
#include "platform/s3eDevice.h"
#include "platform/s3eTimer.h"
#include "progress/MapData.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "progress/Trophies.h"
#include "screens/IngameOverlay.h"
#include "screens/IngameState.h"
#include "screens/Menu.h"
#include "screens/MenuActions.h"
#include "support/E2EHarness.h"
#include "support/MenuRun.h"
#include "support/platform_env.h"
#include "support/ShippedScripts.h"

using namespace playthrough;

using testsupport::pushMouse;

namespace {

IngameState* ingame(Game& game)
{
    return dynamic_cast<IngameState*>(game.currentState());
}

size_t countOf(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

// Pixels of the highlight colour (the run just entered, or the failed run).
int highlightPixels()
{
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    if (!E2EHarness::grabFrame(pixels, w, h))
        return -1;
    int count = 0;
    for (uint32_t p : pixels) {
        const int r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
        count += r > 200 && g < 90 && b > 140 && b < 240;
    }
    return count;
}


// The player's files of someone who has passed every map before this one: every
// map of the earlier built-in packs (the last of which revealed this pack) and
// the maps of this pack before the given one. The map selection then preselects
// the given map, and the map-pack page this pack.
void passMapsBefore(const E2EHarness& harness, int packIndex, int mapIndex)
{
    const auto writeMap = [&harness](int pack, const std::string& file) {
        testsupport::writeFile(harness.userRoot() + "/xml/persistence/./maps/korvane" + std::to_string(pack + 1) + "/"
                                   + file,
                               "<?xml version=\"1.0\" ?>\n<HighScores />\n"
                               "<MapData completed=\"1\" visible=\"1\" unlocked=\"1\" />\n");
    };
    for (int pack = 0; pack < packIndex; ++pack) {
        const std::vector<Level>& maps = shippedScripts(pack);
        for (const Level& map : maps) writeMap(pack, map.file);
        const std::string count = std::to_string(maps.size());
        testsupport::writeFile(harness.userRoot() + "/xml/persistence/./maps/korvane" + std::to_string(pack + 1)
                                   + "/mappack.xml",
                               "<?xml version=\"1.0\" ?>\n<Mappack completed=\"1\" visible=\"1\" unlocked=\"1\" "
                               "totalMaps=\""
                                   + count + "\" finishedMaps=\"" + count + "\" />\n");
    }
    for (int map = 0; map < mapIndex; ++map) writeMap(packIndex, shippedScripts(packIndex).at(map).file);
}

std::string shot(const std::string& name)
{
    return E2EHarness::screenshotDir() + "/" + name + ".png";
}

// What one level's way through the screens showed.
struct LevelRun {
    bool infoShown = false;
    std::string infoName;
    bool ended = false;
    int32_t score = -1;
    int32_t pointsNeeded = -1;
    int32_t saved = -1;                  // creatures brought home in this level
    int32_t savedBefore = 0;             // the player's count when the level information came up
    uint64_t timeMs = 0;
    std::string trophy;
    std::vector<std::string> lines;      // heading and the three runs
    std::vector<uint32_t> colours;
    int highlightPixels = -1;            // in the frame once every line is shown
    std::string mapFile;                 // the map's progress file at the level end
    std::string statsFile;
};

// Drives the game through the screens as a player does, with keys only: Enter on
// the level information ("play"), the level's script, Enter on the level-end
// screen (its focused button). The first level is reached from the main page with
// Enter on each page, in the files of a player who has passed every map before it.
class FlowPlayer {
public:
    FlowPlayer(E2EHarness& harness, int packIndex, std::vector<Level> levels)
        : harness_(harness), pack_(packIndex), levels_(std::move(levels))
    {
        runs.resize(levels_.size());
        passMapsBefore(harness_, pack_, mapIndexOf(levels_.front().file));
        startFromMenu();
        harness_.everyYield([this](uint64_t) { onYield(); });
    }

    // Called at the level end once every line is shown, at every yield until it
    // answers true; then the key is given.
    std::function<bool(size_t, Game&, IngameState&)> atLevelEnd;
    // Called once the level information is up, at every yield until it answers
    // true; then "play" is pressed.
    std::function<bool(size_t, Game&, IngameState&)> atLevelInfo;
    // Called at every yield while a level is played, with the level's tick.
    std::function<void(size_t, Game&, IngameState&, int)> whilePlaying;
    // The key given on the level-end screen (Enter presses the focused button).
    int endKey = SDL_SCANCODE_RETURN;

    std::vector<LevelRun> runs;
    bool finished = false;    // the last level end was left
    int stateTypeAfter = 0;   // the state after leaving the last level end
    int entryAfter = -1;      // the current map then
    bool infoAfter = false;   // and whether its level information is up
    int32_t menuPageAfter = -1;   // the menu page then, in the menu

private:
    enum class Stage { Info, Play, End, Leaving, Done };

    // From the main page to the first level as a player goes: start, the pack, the
    // map (each preselected by the progress passMapsBefore wrote), Enter on each.
    void startFromMenu()
    {
        menurun::skipFirstStart(harness_);
        for (int page = 0; page < 3; ++page)
            harness_.keyTap(menurun::kMenuUpMs + 400 * static_cast<uint64_t>(page), SDL_SCANCODE_RETURN);
    }

    void onYield()
    {
        Game* game = Game::existing();
        if (!game || stage_ == Stage::Done || current_ >= levels_.size())
            return;
        IngameState* state = ingame(*game);
        const uint64_t now = s3eTimerGetMs();
        const Level& level = levels_[current_];
        LevelRun& run = runs[current_];

        switch (stage_) {
        case Stage::Info:
            if (!state || !state->overlay.isShown() || state->overlay.kind != overlaykind::LevelInfo
                || game->play.mapEntry() != mapIndexOf(level.file))
                return;
            if (keys_.held(SDL_SCANCODE_RETURN)) {   // let go of the key that left the last screen
                keys_.set(SDL_SCANCODE_RETURN, false);
                return;
            }
            if (!run.infoShown) {
                run.infoShown = true;
                // The level plays from the same random state however the menus
                // before it drew, so that its script brings the same count home.
                seedRandomForTests();
                if (game->progress) run.savedBefore = game->progress->statistics().quorbles_saved;
                run.infoName = state->overlay.texts.at(0)->text;
            }
            if (atLevelInfo && !atLevelInfo(current_, *game, *state))
                return;
            // A tap on "play": a key would still count on the tick it is let go,
            // so a script's first confirm (for a hint) would not be a new press.
            pushMouse(playPoint(*game).first, playPoint(*game).second, true);
            tapDownStep_ = game->lastStepMs();
            stage_ = Stage::Play;
            base_ = 0;
            return;
        case Stage::Play: {
            if (!state)
                return;
            if (base_ == 0) {
                if (tapDownStep_ != 0 && game->lastStepMs() > tapDownStep_) {
                    pushMouse(playPoint(*game).first, playPoint(*game).second, false);
                    tapDownStep_ = 0;
                }
                if (state->overlay.isShown())
                    return;
                base_ = game->lastStepMs();
                ticks_ = 0;
            }
            if (state->overlay.isShown() && state->overlay.kind == overlaykind::LevelEnd) {
                keys_.releaseAll();
                stage_ = Stage::End;
                run.ended = true;
                run.score = state->map.score();
                run.timeMs = state->map.timeMs();
                if (state->map.foundTrophy()) run.trophy = state->map.foundTrophy()->name;
                if (game->progress) run.saved = game->progress->statistics().quorbles_saved - run.savedBefore;
                if (MapData* data = game->currentMapData()) {
                    run.pointsNeeded = data->points_needed;
                    run.mapFile = testsupport::readFile(harness_.userRoot() + "/" + data->progressPath());
                }
                run.statsFile = testsupport::readFile(harness_.userRoot() + "/" + PlayerProgress::kStatisticsFile);
                for (const auto& text : state->overlay.texts) {
                    run.lines.push_back(text->text);
                    run.colours.push_back(text->colour);
                }
                return;
            }
            // The level's ticks: update steps while no screen is over it.
            if (game->lastStepMs() > base_) {
                if (!state->overlay.isShown())
                    ticks_ += static_cast<int>((game->lastStepMs() - base_) / kStepMs);
                base_ = game->lastStepMs();
            }
            const int tick = ticks_ + 1;
            if (whilePlaying && !state->overlay.isShown()) whilePlaying(current_, *game, *state, tick);
            for (const KeyHold& k : level.script) {
                const bool shouldHold = tick >= k.fromTick && tick < k.toTick;
                if (shouldHold != keys_.held(k.scancode) && (shouldHold || !holdsElsewhere(level, k, tick)))
                    keys_.set(k.scancode, shouldHold);
            }
            if (tick > level.maxTicks + 100) {
                ADD_FAILURE() << level.file << ": no level end";
                stage_ = Stage::Done;
                game->quit();
            }
            return;
        }
        case Stage::End:
            // Every line is shown, and a confirm is taken (a while after the last line).
            if (!state || now <= state->overlay.shownAt + 2100 || !state->overlay.confirmActive(now))
                return;
            if (run.highlightPixels < 0) run.highlightPixels = highlightPixels();
            if (atLevelEnd && !atLevelEnd(current_, *game, *state)) return;
            keys_.set(endKey, true);
            stage_ = Stage::Leaving;
            return;
        case Stage::Leaving:
            if (state && state->overlay.kind == overlaykind::LevelEnd && state->overlay.isShown())
                return;   // the key has not acted yet
            ++current_;
            if (current_ >= levels_.size()) {
                keys_.set(endKey, false);
                finished = true;
                stateTypeAfter = game->currentState() ? game->currentState()->type : 0;
                entryAfter = game->play.mapEntry();
                infoAfter = state && state->overlay.isShown() && state->overlay.kind == overlaykind::LevelInfo;
                if (Menu* menu = menurun::shownMenu()) menuPageAfter = menu->pageId();
                stage_ = Stage::Done;
                game->quit();
                return;
            }
            stage_ = Stage::Info;
            return;
        case Stage::Done:
            return;
        }
    }

    // The middle of the "play" button in pixels.
    static std::pair<int, int> playPoint(const Game& game)
    {
        const int c = IngameOverlay::centreLine(game);
        // The screen stands on the centred stage.
        return {static_cast<int>((290 + 32) * game.scale()) + drawscale::stageOffsetX(),
                static_cast<int>((c + 60 + 32) * game.scale())};
    }

    // Another hold of the same key that covers this tick.
    static bool holdsElsewhere(const Level& level, const KeyHold& self, int tick)
    {
        for (const KeyHold& k : level.script)
            if (&k != &self && k.scancode == self.scancode && tick >= k.fromTick && tick < k.toTick)
                return true;
        return false;
    }

    E2EHarness& harness_;
    int pack_;
    std::vector<Level> levels_;
    size_t current_ = 0;
    Stage stage_ = Stage::Info;
    uint64_t base_ = 0;
    int ticks_ = 0;
    uint64_t tapDownStep_ = 0;
    testsupport::HeldKeys keys_;
};

struct ShippedLevel {
    int pack;
    size_t index;
};

std::vector<ShippedLevel> everyShippedLevel()
{
    std::vector<ShippedLevel> all;
    for (int pack = 0; pack < scriptedPackCount(); ++pack)
        for (size_t i = 0; i < shippedScripts(pack).size(); ++i) all.push_back({pack, i});
    return all;
}

class EveryShippedLevel : public ::testing::TestWithParam<ShippedLevel> {};

TEST_P(EveryShippedLevel, PlayedThroughTheScreensRecordedOnceAndNextGoesOn)
{
    const auto [packIndex, i] = GetParam();
    const std::vector<Level>& levels = shippedScripts(packIndex);
    const Level& level = levels[i];
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    FlowPlayer player(harness, packIndex, {level});
    std::string packFile;
    long unlockedAtStart = -1, unlockedAtEnd = -1;
    const auto unlocked = [](Game& game) {
        return std::count_if(game.play.pack()->maps.begin(), game.play.pack()->maps.end(),
                             [](const auto& m) { return m->unlocked; });
    };
    player.atLevelInfo = [&](size_t, Game& game, IngameState&) {
        if (unlockedAtStart < 0) unlockedAtStart = unlocked(game);
        return true;
    };
    player.atLevelEnd = [&](size_t, Game& game, IngameState&) {
        unlockedAtEnd = unlocked(game);
        packFile = testsupport::readFile(harness.userRoot() + "/" + game.play.pack()->progressFilePath());
        return true;
    };
    harness.run();

    const LevelRun& run = player.runs.front();
    ASSERT_TRUE(run.infoShown) << "the level information came up";
    ASSERT_TRUE(run.ended) << "the script brought the level to its end";
    ASSERT_GE(run.score, run.pointsNeeded);
    std::printf("%s of pack %d: %d points of %d needed, %d saved\n", level.file.c_str(), packIndex + 1, run.score,
                run.pointsNeeded, run.saved);
    if (level.saved >= 0) {
        EXPECT_EQ(run.saved, level.saved) << "creatures brought home";
    }

    ASSERT_EQ(run.lines.size(), 4u);
    EXPECT_EQ(run.lines[0], "Highscore");
    EXPECT_EQ(run.lines[1].substr(0, 3), "1. ");
    std::string time = Map::formatTime(run.timeMs);
    time.erase(0, time.find_first_not_of(' '));
    EXPECT_NE(run.lines[1].find(std::to_string(run.score) + " Points " + time + "s 100.00%"),
              std::string::npos) << run.lines[1];
    EXPECT_EQ(run.colours[1], IngameOverlay::kHighlight);
    EXPECT_EQ(run.lines[2], "2. 0 Points 0.00s 0.00%");
    EXPECT_GT(run.highlightPixels, 5) << "the new best run is drawn in its colour";

    // Recorded once: the run in the top ten, the map completed, the statistics and the pack.
    const std::string entry = "<HighScore points=\"" + std::to_string(run.score) + "\" time=\""
                              + std::to_string(run.timeMs) + "\" />";
    EXPECT_EQ(countOf(run.mapFile, entry), 1u) << run.mapFile;
    EXPECT_EQ(countOf(run.mapFile, "points=\"0\" time=\"0\""), 9u) << run.mapFile;
    EXPECT_NE(run.mapFile.find("completed=\"1\""), std::string::npos) << run.mapFile;
    EXPECT_NE(run.statsFile.find("points_collected=\"" + std::to_string(run.score) + "\""), std::string::npos)
        << run.statsFile;
    EXPECT_NE(run.statsFile.find("highest_score=\"" + std::to_string(run.score) + "\""), std::string::npos);
    EXPECT_NE(run.statsFile.find("levels_started=\"1\""), std::string::npos) << run.statsFile;
    EXPECT_NE(packFile.find("finishedMaps=\"" + std::to_string(i + 1) + "\""), std::string::npos)
        << "the maps before this one and this one: " << packFile;
    if (!run.trophy.empty()) {
        const std::string trophies = testsupport::readFile(harness.userRoot() + "/xml/persistence/trophies.xml");
        EXPECT_NE(trophies.find("name=\"" + run.trophy + "\" found=\"1\""), std::string::npos) << trophies;
    }

    ASSERT_TRUE(player.finished);
    if (i + 1 < levels.size()) {
        EXPECT_EQ(unlockedAtEnd, std::min<long>(unlockedAtStart + 1, static_cast<long>(levels.size())))
            << "one more map is open";
        EXPECT_EQ(player.stateTypeAfter, GameState::INGAME);
        EXPECT_EQ(player.entryAfter, static_cast<int>(i) + 1) << "\"next\" started the following map";
        EXPECT_TRUE(player.infoAfter) << "with its level information";
    } else {
        EXPECT_EQ(player.stateTypeAfter, GameState::MENU) << "after the pack's last map, back to the menus";
        EXPECT_EQ(player.menuPageAfter, MenuPage::MapPack) << "on the map-pack page";
    }
}

INSTANTIATE_TEST_SUITE_P(BuiltInPacks, EveryShippedLevel, ::testing::ValuesIn(everyShippedLevel()),
                         [](const ::testing::TestParamInfo<ShippedLevel>& info) {
                             return "pack" + std::to_string(info.param.pack + 1) + "_"
                                    + shippedScripts(info.param.pack)[info.param.index].file.substr(0, 5);
                         });

TEST(LevelFlow, AFailedRunShowsTheFailLineAndRecordsNoPass)
{
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    const Level& first = shippedScripts(0).front();
    FlowPlayer player(harness, 0, {first});
    int32_t needed = 0;
    std::string secondMap;
    player.atLevelInfo = [&](size_t, Game& game, IngameState&) {
        // The same play falls short of a goal set beyond what it can bring home.
        MapData* data = game.currentMapData();
        data->points_needed = 9999;
        needed = data->points_needed;
        return true;
    };
    player.atLevelEnd = [&](size_t, Game& game, IngameState& state) {
        EXPECT_EQ(state.overlay.buttons.size(), 2u) << "no \"next\" after a first failed run";
        secondMap = testsupport::readFile(harness.userRoot() + "/" + game.play.pack()->maps[3]->progressPath());
        harness.saveFrame(shot("level_end_failed_480x320"));
        return true;
    };
    harness.run();

    const LevelRun& run = player.runs.front();
    ASSERT_TRUE(run.ended);
    ASSERT_LT(run.score, needed);
    ASSERT_EQ(run.lines.size(), 4u);
    EXPECT_EQ(run.lines[3], "You Loose " + std::to_string(run.score) + " / 9999");
    EXPECT_EQ(run.colours[3], IngameOverlay::kHighlight);
    EXPECT_EQ(run.lines[1], "1. 0 Points 0.00s 100.00%");
    EXPECT_GT(run.highlightPixels, 5);
    EXPECT_EQ(run.mapFile.find("completed=\"1\""), std::string::npos) << run.mapFile;
    EXPECT_EQ(countOf(run.mapFile, "points=\"0\" time=\"0\""), 10u) << run.mapFile;
    EXPECT_EQ(run.statsFile.find("points_collected=\"0\"") != std::string::npos, true) << run.statsFile;
    EXPECT_EQ(secondMap.find("unlocked=\"1\""), std::string::npos) << "nothing unlocked: " << secondMap;
    EXPECT_EQ(player.stateTypeAfter, GameState::INGAME) << "Enter on \"replay\" starts the level again";
}

TEST(LevelFlow, AResizeDuringTheLevelEndRecordsTheRunOnce)
{
    E2EHarness harness;
    harness.setWindowSize(480, 320);
    const Level& first = shippedScripts(0).front();
    FlowPlayer player(harness, 0, {first});
    std::string mapAfter, statsAfter;
    int centreBefore = 0, centreAfter = 0;
    size_t linesAfter = 0;
    bool resized = false;
    int framesAtResize = -1;
    player.atLevelEnd = [&](size_t, Game& game, IngameState& state) {
        if (!resized) {
            // The window changes size; the loop applies it between turns.
            centreBefore = IngameOverlay::centreLine(game);
            SDL_Window* window = SDL_GL_GetCurrentWindow();
            SDL_SetWindowSize(window ? window : SDL_GetWindowFromID(1), 960, 768);
            resized = true;
            return false;
        }
        if (IngameOverlay::centreLine(game) == centreBefore)
            return false;
        if (framesAtResize < 0)
            framesAtResize = harness.framesPresented();
        if (harness.framesPresented() == framesAtResize)
            return false;   // a frame at the new size first, for the screenshot
        centreAfter = IngameOverlay::centreLine(game);
        linesAfter = state.overlay.texts.size();
        MapData* data = game.currentMapData();
        mapAfter = testsupport::readFile(harness.userRoot() + "/" + data->progressPath());
        statsAfter = testsupport::readFile(harness.userRoot() + "/" + PlayerProgress::kStatisticsFile);
        EXPECT_EQ(state.overlay.kind, overlaykind::LevelEnd);
        EXPECT_TRUE(state.overlay.isShown());
        harness.saveFrame(shot("level_end_after_resize_960x768"));
        return true;
    };
    player.endKey = SDL_SCANCODE_ESCAPE;   // back leaves for the map selection
    harness.run();

    const LevelRun& run = player.runs.front();
    ASSERT_TRUE(run.ended);
    EXPECT_EQ(centreBefore, 160);
    EXPECT_EQ(centreAfter, 192) << "laid out for 960 x 768, 384 units high";
    EXPECT_EQ(linesAfter, 4u);
    const std::string entry = "points=\"" + std::to_string(run.score) + "\" time=\"" + std::to_string(run.timeMs) + "\"";
    EXPECT_EQ(countOf(mapAfter, entry), 1u) << mapAfter;
    EXPECT_EQ(countOf(statsAfter, "points_collected=\"" + std::to_string(run.score) + "\""), 1u) << statsAfter;
    EXPECT_EQ(player.stateTypeAfter, GameState::MENU);
    EXPECT_EQ(player.menuPageAfter, MenuPage::MapSelect) << "back leaves for the pack's map selection";
}

class OverlayScreens : public ::testing::TestWithParam<std::pair<int, int>> {};

TEST_P(OverlayScreens, LevelInfoPauseAndLevelEndAreDrawn)
{
    const auto [w, h] = GetParam();
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    E2EHarness harness;
    harness.setWindowSize(w, h);
    // The first level's script with a rest around tick 40, where back pauses the
    // level (a held direction would move the pause screen's focus).
    Level level = shippedScripts(0).front();
    level.script = {{kRight, 5, 35}, {kRight, 60, 400}};
    FlowPlayer player(harness, 0, {level});
    bool infoSaved = false, paused = false, pauseSaved = false, resumed = false, enterDown = false;
    int pauseButtons = 0;
    harness.everyFrame([&] {
        Game* game = Game::existing();
        IngameState* state = game ? ingame(*game) : nullptr;
        if (!state) return;
        if (!infoSaved && state->overlay.isShown() && state->overlay.kind == overlaykind::LevelInfo
            && state->overlay.texts.back()->text == std::to_string(game->currentMapData()->points_needed)) {
            infoSaved = harness.saveFrame(shot("level_info_" + size));
        }
        if (paused && !pauseSaved && state->overlay.isShown() && state->overlay.kind == overlaykind::Pause
            && state->overlay.texts.back()->text == std::to_string(game->currentMapData()->points_needed)) {
            pauseButtons = static_cast<int>(state->overlay.buttons.size());
            pauseSaved = harness.saveFrame(shot("pause_" + size));
        }
    });
    player.atLevelInfo = [&](size_t, Game&, IngameState&) { return infoSaved; };
    player.whilePlaying = [&](size_t, Game&, IngameState&, int tick) {
        if (tick >= 40 && !paused) {
            testsupport::pushKey(SDL_SCANCODE_ESCAPE, true);
            paused = true;
        }
    };
    player.atLevelEnd = [&](size_t, Game&, IngameState&) { return harness.saveFrame(shot("level_end_" + size)); };
    harness.everyYield([&](uint64_t) {
        Game* game = Game::existing();
        IngameState* state = game ? ingame(*game) : nullptr;
        if (!state || !paused || resumed) return;
        if (!pauseSaved) {
            if (state->overlay.isShown()) testsupport::pushKey(SDL_SCANCODE_ESCAPE, false);
            return;
        }
        if (!enterDown) {
            testsupport::pushKey(SDL_SCANCODE_RETURN, true);   // "play" has the focus
            enterDown = true;
        } else if (!state->overlay.isShown()) {
            testsupport::pushKey(SDL_SCANCODE_RETURN, false);
            resumed = true;
            enterDown = false;
        }
    });
    harness.run();

    EXPECT_TRUE(infoSaved);
    EXPECT_TRUE(pauseSaved);
    EXPECT_EQ(pauseButtons, 3);
    ASSERT_TRUE(player.runs.front().ended) << "the level goes on after the pause";
    EXPECT_GT(player.runs.front().highlightPixels, 5);
}

INSTANTIATE_TEST_SUITE_P(Sizes, OverlayScreens,
                         ::testing::Values(std::make_pair(480, 320), std::make_pair(1920, 1080)),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });


} // namespace
