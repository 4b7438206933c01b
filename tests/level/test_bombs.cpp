// Bombs, bomb doors and explosions.
#include <gtest/gtest.h>

#include <algorithm>

#include <SDL.h>

#include "level/Bomb.h"
#include "level/BombDoor.h"
#include "level/Box.h"
#include "level/Enemy.h"
#include "level/Explosion.h"
#include "level/Firetrap.h"
#include "level/Home.h"
#include "level/ObjectTestKit.h"
#include "level/Spike.h"
#include "progress/PlayerProgress.h"
#include "support/DrawingSetup.h"
#include "support/LevelGame.h"

using namespace objecttest;

namespace {

// The floor spans x from -200 to 1000 with its top at y 64, so creatures placed at y 0 fall onto
// it.
const char* kFloor = "<Box x=\"-200\" y=\"64\" width=\"1200\" height=\"32\"/>";

class BombTest : public ::testing::Test {
protected:
    Map& load(const std::string& entities)
    {
        level.loadText(levelWith(entities));
        return level.map();
    }
    LevelGame level;
};

TEST_F(BombTest, PickingUpLightsTheFuseWhichBlowsOnThe152ndTick)
{
    Map& map = load(std::string(kFloor) + "<Bomb x=\"0\" y=\"20\"/><Quorble type=\"quorble\" x=\"0\" y=\"0\"/>");
    // The bomb lies under the creature, so the first step picks it up and lights it.
    Bomb& bomb = *find<Bomb>(map);
    level.step();
    ASSERT_TRUE(bomb.lit);
    ASSERT_TRUE(bomb.carried);
    EXPECT_EQ(map.creatures[0]->carried, &bomb);
    // The pick-up step counts as tick 1. The loop stops once the bomb has exploded, or at 400
    // ticks so that a bomb that never explodes cannot hang the test.
    int tick = 1;
    while (!bomb.exploded && tick < 400) {
        level.step();
        ++tick;
    }
    EXPECT_EQ(tick, 152);
    EXPECT_EQ(level.progress->statistics().bombs_exploded, 1);
    // The carrier was in the blast.
    EXPECT_TRUE(map.creatures[0]->remove);
    EXPECT_EQ(map.creatures[0]->carried, nullptr);
}

TEST_F(BombTest, TheBlastKillsEveryCreatureInItsBoxAndRemovesWhatExplosionsDestroy)
{
    // Blast box of the default radius around (500, 0): (470, -30) to (590, 90).
    Map& map = load("<Bomb x=\"500\" y=\"0\"/>"
                    "<BombDoor x=\"580\" y=\"-40\" width=\"32\" height=\"64\"/>"
                    "<BombDoor x=\"700\" y=\"0\"/>"
                    "<BanBan x=\"440\" y=\"40\" range=\"0\"/>"
                    "<Box x=\"500\" y=\"40\" width=\"32\" height=\"32\"/>"
                    "<Spikes x=\"500\" y=\"0\"/><Firetrap x=\"520\" y=\"0\"/>"
                    "<Quorble type=\"quorble\" x=\"450\" y=\"-50\"/>"
                    "<Quorble type=\"quorble\" x=\"590\" y=\"0\"/>"
                    "<Quorble type=\"quorble\" x=\"591\" y=\"0\"/>");
    Bomb& bomb = *find<Bomb>(map);
    // Firing the bomb through its switch action explodes it at once, without any carrier or fuse.
    bomb.switchAction(0);   // fired by a switch where it lies
    EXPECT_TRUE(bomb.exploded);
    EXPECT_EQ(rectOf(bomb).x, 470.0);
    EXPECT_EQ(rectOf(bomb).y, -30.0);
    EXPECT_EQ(rectOf(bomb).width, 120);

    // The first door spans x 580 to 612 and so overlaps the box, which ends at 590. The second
    // door, at 700, lies outside it.
    EXPECT_TRUE(find<BombDoor>(map, 0)->remove);
    EXPECT_FALSE(find<BombDoor>(map, 1)->remove);
    EXPECT_TRUE(find<BanBan>(map)->remove);
    for (auto& entity : map.entities) {
        // Every BombDoor also passes the Box check, so the doors are excluded here; all other
        // boxes must survive the blast.
        if (dynamic_cast<Box*>(entity.get()) && !dynamic_cast<BombDoor*>(entity.get())) {
            EXPECT_FALSE(entity->remove);
        }
    }
    EXPECT_FALSE(find<Spike>(map)->remove);
    EXPECT_FALSE(find<Firetrap>(map)->remove);

    EXPECT_TRUE(map.creatures[0]->remove);    // its body reaches into the box
    EXPECT_TRUE(map.creatures[1]->remove);    // edges touching count
    EXPECT_FALSE(map.creatures[2]->remove);   // 591 is past the right edge at 590
    EXPECT_EQ(level.progress->statistics().quorbles_killed, 2);
}

TEST_F(BombTest, ABlastThatMissesItsCarrierLeavesNoLinkToTheDeletedBomb)
{
    // With radius 2 the blast box is too small to reach the carrier, and with timer 60 the fuse
    // runs out on the second step.
    Map& map = load(std::string(kFloor) + "<Bomb x=\"0\" y=\"20\" radius=\"2\" timer=\"60\"/>"
                    "<Quorble type=\"quorble\" x=\"0\" y=\"0\"/>");
    Quorble& carrier = *map.creatures[0];
    level.step();
    ASSERT_NE(carrier.carried, nullptr);
    level.step();   // the fuse is out
    ASSERT_TRUE(find<Bomb>(map)->exploded);
    EXPECT_FALSE(carrier.remove);
    // Deleting the bomb must clear the carrier's carried pointer, or the carrier would keep a link
    // to a destroyed object.
    level.steps(40);   // the blast animation runs out and the map deletes the bomb
    EXPECT_EQ(find<Bomb>(map), nullptr);
    EXPECT_EQ(carrier.carried, nullptr);
    level.steps(5);    // the carrier's updates no longer reach the bomb
    EXPECT_FALSE(carrier.remove);
}

TEST_F(BombTest, BombsCarriedIntoTheGoalLeaveWithTheirCarriersAndArmTheLiftOff)
{
    // Both creatures pick up a bomb on their first step, then walk right into the goal at (250,
    // -188) while RIGHT is held.
    Map& map = load(std::string(kFloor) + "<Goal x=\"250\" y=\"-188\"/>"
                    "<Bomb x=\"0\" y=\"20\"/><Bomb x=\"60\" y=\"20\"/>"
                    "<Quorble type=\"quorble\" x=\"0\" y=\"0\"/><Quorble type=\"quorble\" x=\"60\" y=\"0\"/>");
    Home& goal = *find<Home>(map);
    level.key(SDL_SCANCODE_RIGHT, true);
    // Steps until both creatures have left the map, at most 100 times.
    for (int i = 0; i < 100 && !map.creatures.empty(); ++i) level.step();
    ASSERT_TRUE(map.creatures.empty());
    // Two saved creatures give a score of 20, and the carried bombs do not explode.
    EXPECT_EQ(map.score(), 20);
    EXPECT_EQ(level.progress->statistics().quorbles_saved, 2);
    EXPECT_EQ(find<Bomb>(map), nullptr);   // gone with the creatures
    EXPECT_EQ(goal.armedExplosions, 10);   // set again by the second, not added
    EXPECT_EQ(level.progress->statistics().bombs_exploded, 0);

    // Behind the level-end screen the won level's goal rises and uses them up.
    level.step();
    EXPECT_FALSE(map.levelEndPending);
    const double before = goal.position.y;
    int mostBlasts = 0;
    // Steps only the entities, 100 times, counting the live Explosion objects after each step and
    // keeping the largest count.
    for (int i = 0; i < 100; ++i) {
        map.stepEntities();
        int blasts = 0;
        for (const auto& entity : map.entities)
            blasts += dynamic_cast<Explosion*>(entity.get()) != nullptr;
        mostBlasts = std::max(mostBlasts, blasts);
    }
    // By the end the goal has risen exactly 300 and spent all ten armed explosions.
    EXPECT_EQ(goal.position.y, before - 300.0);
    EXPECT_EQ(goal.armedExplosions, 0);
    EXPECT_GE(mostBlasts, 2);   // thrown every 8 ticks, each showing for about 19
}

TEST_F(BombTest, AnExplosionRisesOverItsAreaAndIsGoneAfterItsThreeFrames)
{
    load(kFloor);
    // The explosion gets area origin (100, 200) and size (128, 252). Its position must fall inside
    // that area shifted back by 32 on each axis.
    Explosion blast(Vector2(100, 200), Vector2(128, 252));
    EXPECT_GE(blast.position.x, 100.0 - 32.0);
    EXPECT_LT(blast.position.x, 100.0 + 128.0 - 32.0);
    EXPECT_GE(blast.position.y, 200.0 - 32.0);
    EXPECT_LT(blast.position.y, 200.0 + 252.0 - 32.0);
    const double startY = blast.position.y;
    int ticks = 0;
    while (!blast.remove && ticks < 100) {
        blast.update();
        ++ticks;
    }
    EXPECT_EQ(ticks, 20);   // 19 updates run the three frames, the next one finishes it
    // It rises 3 per update, so after 20 updates it sits 60 above where it started.
    EXPECT_EQ(blast.position.y, startY - 3.0 * ticks);

    Explosion flat(Vector2(5, 6), Vector2(0, 0));   // an empty area divides nothing
    EXPECT_EQ(flat.position.x, 5.0 - 32.0);
    EXPECT_EQ(flat.position.y, 6.0 - 32.0);
}

TEST(BombDraw, SwellsAndGlowsOnlyWhileCarriedAndTheFuseIsBelowFiveSeconds)
{
    LevelGame level(true);
    // The long 9000 timer keeps the bomb from exploding during the test while it is carried.
    level.loadText(levelWith("<Bomb x=\"0\" y=\"20\" timer=\"9000\"/><Quorble type=\"quorble\" x=\"0\" y=\"0\"/>"));
    Bomb& bomb = *find<Bomb>(level.map());
    level.step();
    ASSERT_TRUE(bomb.carried);
    bomb.draw(drawContextAsNow());
    EXPECT_EQ(bomb.drawSize.w, 32);   // 9000 - 33 ms left: not yet
    bomb.timer = 4000;
    bomb.draw(drawContextAsNow());
    // 32 + 1000 / 400 + |40 mod 20 - 10|
    EXPECT_EQ(bomb.drawSize.w, 32 + 2 + 10);
    EXPECT_EQ(bomb.drawSize.h, bomb.drawSize.w);
    EXPECT_EQ(bomb.glow.drawSize.w, bomb.drawSize.w);
}

} // namespace
