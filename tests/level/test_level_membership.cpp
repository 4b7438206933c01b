// A level object acts on the map that holds it: the map sets itself on every
// object it takes in, and a second map next to the running one keeps its own
// creatures, score and camera. The pass mark and the pack folder come from the
// play the map was handed, not from whatever the game plays.
#include <gtest/gtest.h>

#include <memory>

#include "game/Game.h"
#include "level/Bomb.h"
#include "level/Map.h"
#include "level/ObjectTestKit.h"
#include "level/Spawner.h"
#include "level/Water.h"
#include "progress/MapData.h"
#include "progress/MapPacks.h"
#include "progress/PlayerProgress.h"
#include "support/LevelGame.h"

namespace {

using objecttest::addTo;

TEST(LevelMembership, TheMapSetsItselfOnEveryObjectItTakesIn)
{
    LevelGame level;
    level.loadText(levelWith("<Box x=\"0\" y=\"100\" width=\"128\" height=\"32\"/><Quorble x=\"10\" y=\"0\"/>"
                             "<Water y=\"500\"/>"));
    Map& map = level.map();
    ASSERT_FALSE(map.entities.empty());
    ASSERT_FALSE(map.creatures.empty());
    ASSERT_NE(map.water, nullptr);
    for (const auto& entity : map.entities) EXPECT_EQ(entity->map(), &map);
    for (const auto& creature : map.creatures) EXPECT_EQ(creature->map(), &map);
    EXPECT_EQ(map.water->map(), &map);

    Spawner loose(0, 0);
    EXPECT_EQ(loose.map(), nullptr);
}

TEST(LevelMembership, ObjectsActOnTheirOwnMapNotOnTheRunningOne)
{
    LevelGame level;
    level.loadText(levelWith("<Box x=\"0\" y=\"100\" width=\"128\" height=\"32\"/><Quorble x=\"10\" y=\"0\"/>"));
    Map& running = level.map();
    ASSERT_EQ(level.game->currentMap(), &running);
    const size_t runningCreatures = running.creatures.size();

    Map other;
    Quorble* creature = other.addQuorble("quorble", 0, 0);
    Spawner* spawner = addTo(other, std::make_unique<Spawner>(0, 0));
    spawner->touch(*creature);
    EXPECT_EQ(other.creatures.size(), 1u + Spawner::kCount);
    creature->reachGoal();
    EXPECT_EQ(other.score(), creature->type->points);
    Bomb* bomb = addTo(other, std::make_unique<Bomb>());
    bomb->explode();
    EXPECT_GT(other.camera.shakeTime(), 0.0);

    EXPECT_EQ(running.creatures.size(), runningCreatures);
    EXPECT_EQ(running.score(), 0);
    EXPECT_EQ(running.camera.shakeTime(), 0.0);

    // An object no map holds acts on none.
    Spawner loose(0, 0);
    loose.touch(*creature);
    EXPECT_EQ(other.creatures.size(), 1u + Spawner::kCount);
    EXPECT_EQ(running.creatures.size(), runningCreatures);
}

TEST(LevelMembership, PassMarkAndPackFolderComeFromThePlayTheMapWasHanded)
{
    LevelGame level;
    auto& packs = level.progress->mapPacks.packs;
    ASSERT_FALSE(packs.empty());
    MapPack* pack = packs[0].get();
    ASSERT_GT(pack->loadMaps(false).size(), 1u);
    level.loadText(levelWith("<Box x=\"0\" y=\"100\" width=\"128\" height=\"32\"/><Quorble x=\"10\" y=\"0\"/>"));
    Map& running = level.map();
    Map loose;

    struct Case {
        const char* what;
        bool withPack;
        int entry;
        int32_t setNeeded;   // written into the entry first; -1 leaves it
    };
    const Case cases[] = {
        {"nothing played", false, -1, -1},
        {"first map of the pack", true, 0, -1},
        {"second map, its mark changed while playing", true, 1, 77},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        level.game->play.choosePack(c.withPack ? pack : nullptr);
        level.game->play.chooseMap(c.entry);
        MapData* entry = c.withPack ? pack->maps[static_cast<size_t>(c.entry)].get() : nullptr;
        if (entry && c.setNeeded >= 0) entry->points_needed = c.setNeeded;
        const int32_t want = entry ? entry->points_needed : 10;

        EXPECT_EQ(running.pointsNeeded(), want);
        EXPECT_EQ(running.packPath(), c.withPack ? pack->path : std::string());
        level.step();
        EXPECT_EQ(running.scoreText.text, "0/" + std::to_string(want));
        // A map nobody handed the play to knows no pack, whatever the game plays.
        EXPECT_EQ(loose.pointsNeeded(), 10);
        EXPECT_EQ(loose.packPath(), "");
    }
}

} // namespace
