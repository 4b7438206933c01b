// The real game on the virtual clock: level play feeding the player's statistics,
// a passed run recorded by the level-end screen on the pack's own map entry, and
// the way out of that screen.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "game/Game.h"
#include "level/Map.h"
#include "progress/PlayerProgress.h"
#include "screens/IngameState.h"
#include "support/E2EHarness.h"
#include "support/platform_env.h"

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kStepMs = 33;
constexpr uint64_t kLevelStartMs = 500;

std::string readReal(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

size_t countOf(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

struct Counters {
    int32_t levelsStarted = -1, saved = -1, timePlayed = -1;
};

TEST(ProgressEndToEnd, FirstLevelRaisesCountersAndItsPassIsRecordedOnce)
{
    E2EHarness harness;
    MapPack* pack = nullptr;
    Counters before, atEnd, after;
    bool ended = false, done = false;
    int32_t score = -1, pointsNeeded = -1, place = -1;
    uint64_t timeMs = 0;

    harness.at(kLevelStartMs - 100, [&] {
        Game* game = Game::instance();
        ASSERT_NE(game->progress, nullptr);
        for (auto& candidate : game->progress->mapPacks.packs)
            if (candidate->path == "./maps/korvane1/")
                pack = candidate.get();
        ASSERT_NE(pack, nullptr);
        ASSERT_GE(pack->loadMaps(false).size(), 3u);
        game->play.choosePack(pack);
        game->play.chooseMap(0);
        PlayerProgress& p = *game->progress;
        before = {p.statistics().levels_started, p.statistics().quorbles_saved, p.statistics().time_played};
    });
    harness.startLevel(kLevelStartMs, "xml/maps/korvane1/map01.xml");
    // The first level's script: hold right until the crowd is home.
    harness.keyDown(kLevelStartMs + 5 * kStepMs, SDL_SCANCODE_RIGHT);
    harness.keyUp(kLevelStartMs + 400 * kStepMs, SDL_SCANCODE_RIGHT);
    // Once the level has ended, the level-end screen is left as a player does:
    // "right" let go, twice left from "next" to "exit", then Enter once every line
    // has been shown for a moment (a confirm earlier is not taken).
    uint64_t endedAt = 0, leftAt = 0;
    int keysSent = 0;
    const std::vector<std::pair<uint64_t, std::pair<int, bool>>> leave{
        {0, {SDL_SCANCODE_RIGHT, false}},   {100, {SDL_SCANCODE_LEFT, true}},   {166, {SDL_SCANCODE_LEFT, false}},
        {300, {SDL_SCANCODE_LEFT, true}},   {366, {SDL_SCANCODE_LEFT, false}},
        {3000, {SDL_SCANCODE_RETURN, true}}, {3066, {SDL_SCANCODE_RETURN, false}}};
    harness.everyYield([&](uint64_t t) {
        Game* game = Game::existing();
        if (!game || !game->progress || t < kLevelStartMs || done)
            return;
        PlayerProgress& p = *game->progress;
        if (ended) {
            while (keysSent < static_cast<int>(leave.size()) && t >= endedAt + leave[keysSent].first) {
                testsupport::pushKey(leave[keysSent].second.first, leave[keysSent].second.second);
                ++keysSent;
            }
            if (game->currentMap())
                return;
            // A replaced state is deleted at the end of its loop turn: once a
            // further step has run, the map is gone and its play time added.
            if (leftAt == 0)
                leftAt = game->lastStepMs();
            if (game->lastStepMs() <= leftAt)
                return;
            after = {p.statistics().levels_started, p.statistics().quorbles_saved, p.statistics().time_played};
            p.save();
            done = true;
            game->quit();
            return;
        }
        Map* map = game->currentMap();
        if (!map || !map->creatures.empty() || map->levelEndPending)
            return;
        ended = true;
        endedAt = t;
        atEnd = {p.statistics().levels_started, p.statistics().quorbles_saved, p.statistics().time_played};
        score = map->score();
        timeMs = map->timeMs();
        MapData* data = game->currentMapData();
        ASSERT_NE(data, nullptr);
        pointsNeeded = data->points_needed;
        place = data->highScores.front().points == score && data->highScores.front().time == timeMs ? 1 : 0;
    });
    harness.quitAt(kLevelStartMs + 500 * kStepMs);
    harness.run();

    ASSERT_TRUE(ended) << "the first level did not end";
    ASSERT_TRUE(done);
    EXPECT_EQ(pointsNeeded, 40) << "points needed come from the pack's entry of the level";
    ASSERT_GE(score, pointsNeeded);
    EXPECT_EQ(place, 1);
    EXPECT_EQ(atEnd.levelsStarted, before.levelsStarted + 1);
    EXPECT_GT(atEnd.saved, before.saved);
    EXPECT_EQ(after.saved, atEnd.saved);
    EXPECT_EQ(after.timePlayed, before.timePlayed + static_cast<int32_t>(timeMs / 1000)) << timeMs;
    EXPECT_GT(after.timePlayed, before.timePlayed);

    const std::string persistence = harness.userRoot() + "/xml/persistence/";
    const std::string stats = readReal(persistence + "persistence.xml");
    EXPECT_NE(stats.find("quorbles_saved=\"" + std::to_string(after.saved) + "\""), std::string::npos) << stats;
    EXPECT_NE(stats.find("time_played=\"" + std::to_string(after.timePlayed) + "\""), std::string::npos) << stats;
    EXPECT_NE(stats.find("levels_started=\"" + std::to_string(after.levelsStarted) + "\""), std::string::npos);
    EXPECT_NE(stats.find("points_collected=\"" + std::to_string(score) + "\""), std::string::npos) << stats;

    const std::string map01 = readReal(persistence + "maps/korvane1/map01.xml");
    EXPECT_EQ(countOf(map01, "<HighScore "), 10u) << map01;
    EXPECT_EQ(countOf(map01, "points=\"0\" time=\"0\""), 9u) << map01;   // the run is there once
    EXPECT_NE(map01.find("<HighScore points=\"" + std::to_string(score) + "\" time=\"" + std::to_string(timeMs)
                         + "\" />"), std::string::npos) << map01;
    EXPECT_NE(map01.find("<MapData completed=\"1\" visible=\"1\" unlocked=\"1\" />"), std::string::npos) << map01;
    EXPECT_NE(readReal(persistence + "maps/korvane1/map03.xml").find("unlocked=\"1\""), std::string::npos)
        << "passing the first map opens the third (two are open from the start)";
    // The shipped pack file lists every map with one <Map> line.
    const size_t shippedMaps = countOf(readReal(harness.dataRoot() + "/xml/maps/korvane1/mappack.xml"), "<Map ");
    EXPECT_EQ(readReal(persistence + "maps/korvane1/mappack.xml"),
              "<?xml version=\"1.0\" ?>\n<Mappack completed=\"0\" visible=\"1\" unlocked=\"1\" totalMaps=\""
                  + std::to_string(shippedMaps) + "\" finishedMaps=\"1\" />\n");
    EXPECT_FALSE(fs::exists(persistence + "maps/korvane1/map01.xml.tmp"));
}

} // namespace
