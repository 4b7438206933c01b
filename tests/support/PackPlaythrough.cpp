/*
 * Plays levels of the built-in packs through the harness. play schedules the pack check, the level
 * start and the script's key downs and ups on virtual time, then looks at each yield for the
 * level's end. playInTurn does all its work in one yield hook: it starts each level in turn,
 * confirms tutorial hints, presses keys by the map's own tick, and records an outcome per level.
 * Both rely on the harness calling the hook with virtual time and on Game::quit ending run.
 * playLevel and saveShotsInPlay are built on playInTurn.
 */
#include "support/PackPlaythrough.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>

#include "core/Random.h"
#include "game/Game.h"
#include "level/Map.h"
#include "level/TutorialBox.h"
#include "progress/MapData.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "progress/Trophies.h"
#include "support/E2EHarness.h"
#include "support/platform_env.h"

namespace playthrough {

namespace {
// The built-in pack at place index of the list: korvane1, korvane2, ...
MapPack* builtInPack(Game& game, int index)
{
    // Returns null for an index out of range or when the pack's path lacks the folder numbered
    // index + 1. Index 1, for example, needs the folder ending in "2".
    auto& packs = game.progress->mapPacks.packs;
    if (index < 0 || static_cast<size_t>(index) >= packs.size()) return nullptr;
    MapPack* pack = packs[static_cast<size_t>(index)].get();
    const std::string folder = "korvane" + std::to_string(index + 1) + "/";
    return pack->path.find(folder) != std::string::npos ? pack : nullptr;
}

void recordEnd(Outcome& outcome, Game& game, Map& map)
{
    // The saved and killed figures are the player's running totals; playInTurn subtracts the
    // totals from before the level.
    outcome.score = map.score();
    outcome.timeMs = map.timeMs();
    if (map.foundTrophy()) outcome.trophy = map.foundTrophy()->name;
    if (MapData* data = game.currentMapData()) outcome.pointsNeeded = data->points_needed;
    if (game.progress) {
        outcome.saved = game.progress->statistics().quorbles_saved;
        outcome.killed = game.progress->statistics().quorbles_killed;
    }
}
} // namespace

int mapIndexOf(const std::string& file)
{
    // Skips the three-letter prefix: "map07.xml" gives 7 and place 6. A number that does not
    // parse, or 0, gives -1.
    const int number = std::atoi(file.c_str() + 3);   // "mapNN.xml"
    return number > 0 ? number - 1 : -1;
}

void expectPassed(const Outcome& outcome, const Level& level)
{
    // The ASSERTs leave only this function, skipping the remaining checks.
    ASSERT_TRUE(outcome.ended) << level.file << ": the level did not end within " << level.maxTicks << " ticks";
    ASSERT_GT(outcome.pointsNeeded, 0) << "the pack's entry gives the points needed";
    EXPECT_GE(outcome.score, outcome.pointsNeeded) << level.file;
    EXPECT_GT(outcome.saved, 0) << level.file;
    std::printf("%s: score %d of %d needed, %d saved, %d lost, level time %llu ms\n", level.file.c_str(),
                outcome.score, outcome.pointsNeeded, outcome.saved, outcome.killed,
                static_cast<unsigned long long>(outcome.timeMs));
}

Outcome play(const Level& level, E2EHarness& harness, const std::function<void(Map&, uint64_t)>& watch,
             const std::function<void(Map&)>& atEnd)
{
    Outcome outcome;
    const int index = mapIndexOf(level.file);
    // Runs 100 ms before the start and checks that the map at index in the loaded pack is the
    // level's file.
    harness.at(kLevelStartMs - 100, [&level, index] {
        Game* game = Game::instance();
        MapPack* pack = builtInPack(*game, level.pack);
        ASSERT_NE(pack, nullptr) << "built-in pack " << level.pack + 1;
        auto& maps = pack->loadMaps(false);
        ASSERT_GT(maps.size(), static_cast<size_t>(index));
        EXPECT_EQ(maps[static_cast<size_t>(index)]->file, level.file);
    });
    // As the map selection starts it: the pack's map becomes the current one.
    harness.startPackLevel(kLevelStartMs, level.pack, index);
    for (const KeyHold& k : level.script) {
        // Script ticks become virtual times from kLevelStartMs, not the map's own time. Tick 10 is
        // at 500 + 330 = 830 ms.
        harness.keyDown(kLevelStartMs + static_cast<uint64_t>(k.fromTick) * kStepMs, k.scancode);
        harness.keyUp(kLevelStartMs + static_cast<uint64_t>(k.toTick) * kStepMs, k.scancode);
    }
    harness.everyYield([&outcome, &watch, &atEnd](uint64_t t) {
        Game* game = Game::existing();
        Map* map = game ? game->currentMap() : nullptr;
        // Skips yields before the start, without a map, or after the end, so the end is recorded
        // once.
        if (!map || outcome.ended || t < kLevelStartMs) return;
        if (watch) watch(*map, t);
        // A level counts as ended once no creatures remain and no level end is pending.
        if (map->creatures.empty() && !map->levelEndPending) {
            outcome.ended = true;
            recordEnd(outcome, *game, *map);
            if (atEnd) atEnd(*map);
            game->quit();
        }
    });
    // Caps the run at maxTicks steps after the start; a level still running then keeps ended
    // false.
    harness.quitAt(kLevelStartMs + static_cast<uint64_t>(level.maxTicks) * kStepMs);
    harness.run();
    return outcome;
}

std::vector<Outcome> playInTurn(const std::vector<Level>& levels, E2EHarness& harness,
                                const std::function<void(Map&, size_t)>& watch)
{
    std::vector<Outcome> outcomes(levels.size());
    struct Turn {
        size_t current = 0;
        bool started = false;
        bool confirmDown = false;
        uint64_t confirmSince = 0;   // virtual time of the last confirm change
        std::map<int, bool> down;   // keys held now, by scancode
        int32_t savedBefore = 0;
        int32_t killedBefore = 0;
    };
    // Shared because the hook and releaseAll capture it by value and must see the same state.
    auto turn = std::make_shared<Turn>();
    // Sends a key up for every held key and for confirm, so no key stays down into the next level
    // or past the quit.
    const auto releaseAll = [turn] {
        for (auto& [scancode, held] : turn->down) {
            if (held) testsupport::pushKey(scancode, false);
            held = false;
        }
        if (turn->confirmDown) testsupport::pushKey(kConfirm, false);
        turn->confirmDown = false;
    };
    harness.everyYield([&levels, &outcomes, &watch, turn, releaseAll](uint64_t t) {
        Game* game = Game::existing();
        if (!game || t < kLevelStartMs || turn->current >= levels.size()) return;
        const Level& level = levels[turn->current];
        if (!turn->started) {
            releaseAll();
            MapPack* pack = builtInPack(*game, level.pack);
            const int index = mapIndexOf(level.file);
            // A missing pack or map is a test failure and ends the whole run.
            if (!pack || index < 0 || static_cast<size_t>(index) >= pack->loadMaps(false).size()) {
                ADD_FAILURE() << "no map " << level.file << " in built-in pack " << level.pack + 1;
                game->quit();
                return;
            }
            if (game->progress) {
                // Totals are noted before each level so its outcome can hold that level's own
                // difference.
                turn->savedBefore = game->progress->statistics().quorbles_saved;
                turn->killedBefore = game->progress->statistics().quorbles_killed;
            }
            // Every level starts from the same random state, whatever ran before it.
            seedRandomForTests();
            // The hook returns after the start; the new map is handled on later yields.
            E2EHarness::enterPackLevel(level.pack, index);
            turn->started = true;
            return;
        }
        Map* map = game->currentMap();
        if (!map) return;
        if (map->tutorialBox && map->tutorialBox->isActive()) {
            // Read the hints: confirm pressed and released, two steps each.
            if (t >= turn->confirmSince + 2 * kStepMs) {
                turn->confirmDown = !turn->confirmDown;
                turn->confirmSince = t;
                testsupport::pushKey(kConfirm, turn->confirmDown);
            }
            return;
        }
        // Confirm is released once the hints are gone so it is not held into play.
        if (turn->confirmDown) {
            testsupport::pushKey(kConfirm, false);
            turn->confirmDown = false;
        }
        if (watch) watch(*map, turn->current);
        // The tick comes from the map's own time, so time spent on hints does not count. For
        // example, 330 ms is tick 10.
        const int tick = static_cast<int>(map->timeMs() / kStepMs);
        const bool ended = map->creatures.empty() && !map->levelEndPending;
        // An ended level and one out of ticks are both recorded; the next yield starts the next
        // level.
        if (ended || tick >= level.maxTicks) {
            Outcome& outcome = outcomes[turn->current];
            outcome.ended = ended;
            recordEnd(outcome, *game, *map);
            outcome.saved -= turn->savedBefore;
            outcome.killed -= turn->killedBefore;
            turn->started = false;
            if (++turn->current == levels.size()) {
                releaseAll();
                game->quit();
            }
            return;
        }
        // Each script key gets an entry, and it is wanted if any hold covers the tick in
        // [fromTick, toTick). Only changes are pushed. A hold from 5 to 8 is down at ticks 5 to 7.
        for (const KeyHold& hold : level.script) turn->down.try_emplace(hold.scancode, false);
        for (auto& [scancode, held] : turn->down) {
            bool wanted = false;
            for (const KeyHold& hold : level.script)
                wanted = wanted || (hold.scancode == scancode && hold.fromTick <= tick && tick < hold.toTick);
            if (wanted != held) testsupport::pushKey(scancode, wanted);
            held = wanted;
        }
    });
    int64_t total = 0;
    // Each level gets maxTicks plus 400 ticks. Two levels of 600 ticks give 2000 ticks, so the
    // quit comes at 500 + 66000 = 66500 ms.
    for (const Level& level : levels) total += level.maxTicks + 400;
    harness.quitAt(kLevelStartMs + static_cast<uint64_t>(total) * kStepMs);
    harness.run(static_cast<int>(kLevelStartMs + static_cast<uint64_t>(total) * kStepMs + 1000));
    return outcomes;
}

std::vector<bool> saveShotsInPlay(const std::vector<Shot>& shots, int width, int height)
{
    std::vector<Level> levels;
    for (const Shot& shot : shots) levels.push_back(shot.level);
    E2EHarness harness;
    harness.setWindowSize(width, height);
    size_t current = 0;
    int tick = -1;
    std::vector<bool> saved(shots.size(), false);
    harness.everyFrame([&] {
        // Saves on the first frame at or after the shot's tick. A failed save is retried on later
        // frames of that level.
        if (current < shots.size() && !saved[current] && tick >= shots[current].tick)
            saved[current] = E2EHarness::saveFrame(E2EHarness::screenshotDir() + "/" + shots[current].file);
    });
    playInTurn(levels, harness, [&](Map& map, size_t index) {
        current = index;
        tick = static_cast<int>(map.timeMs() / kStepMs);
    });
    return saved;
}

Outcome playLevel(const Level& level, E2EHarness& harness, const std::function<void(Map&)>& watch)
{
    const std::vector<Outcome> outcomes = playInTurn({level}, harness, [&watch](Map& map, size_t) {
        if (watch) watch(map);
    });
    // Returns the single level's outcome, or a default Outcome if none came back.
    return outcomes.empty() ? Outcome{} : outcomes.front();
}

} // namespace playthrough
