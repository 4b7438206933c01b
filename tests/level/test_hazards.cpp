// Spikes, fire traps, patrolling enemies and slime.
#include <gtest/gtest.h>

#include <SDL.h>

#include <set>
#include <vector>

#include "level/Enemy.h"
#include "level/Firetrap.h"
#include "level/GreenSlime.h"
#include "level/ObjectTestKit.h"
#include "level/Spike.h"
#include "progress/PlayerProgress.h"
#include "support/LevelGame.h"

using namespace objecttest;

namespace {

TEST(Spike, ResistantKindsWalkOverUprightSpikesOnly)
{
    struct Case {
        bool resistant;
        bool mirroredV;
        bool mirroredH;
        bool dies;
    };
    // Resistance helps only on spikes mirrored neither vertically nor horizontally; either
    // mirroring kills even a resistant kind.
    const Case cases[] = {
        {false, false, false, true},
        {true, false, false, false},
        {true, true, false, true},
        {true, false, true, true},
    };
    LevelGame level;   // dying counts in the player's statistics
    for (const Case& c : cases) {
        QuorbleType kind;
        kind.resistantToSpikes = c.resistant;
        auto creature = creatureOf(kind, 0, 0);
        Spike spike(0, 40, 64);
        spike.flipY = c.mirroredV;
        spike.flipX = c.mirroredH;
        spike.touch(*creature);
        EXPECT_EQ(creature->remove, c.dies) << c.resistant << c.mirroredV << c.mirroredH;
    }
}

TEST(Spike, AStripKillsACreatureWalkingIntoItInALevel)
{
    LevelGame level;
    level.loadText(levelWith("<Box x=\"-100\" y=\"64\" width=\"3000\" height=\"32\"/>"
                             "<Spikes x=\"200\" y=\"36\" width=\"128\"/>"
                             "<Quorble type=\"quorble\" x=\"0\" y=\"0\"/><Quorble type=\"evil\" x=\"60\" y=\"0\"/>"));
    level.key(SDL_SCANCODE_RIGHT, true);
    // With the right key held for 60 steps both creatures cross the strip at 200 to 328.
    level.steps(60);
    Map& map = level.map();
    // The plain creature died; the evil one (resistant) walks on.
    ASSERT_EQ(map.creatures.size(), 1u);
    EXPECT_EQ(map.creatures[0]->type->name, "evil");
    // The death is counted once in the player's statistics.
    EXPECT_EQ(level.progress->statistics().quorbles_killed, 1);
}

TEST(Firetrap, BurnsThirtyTicksOfEveryCycleAndCollidesOnlyThen)
{
    Firetrap trap(0, 0);
    QuorbleType plain;
    QuorbleType evil = kindNamed("evil");
    auto victim = creatureOf(plain, 0, 0);
    auto devil = creatureOf(evil, 0, 0);

    std::vector<bool> burning;
    int collisions = 0;
    // burning is sampled after each update, so position t in the vector is the state after t + 1
    // updates.
    for (int tick = 0; tick < 200; ++tick) {
        trap.update();
        burning.push_back(trap.burning);
        if (trap.collidesWith(*victim)) ++collisions;
        // An evil kind never collides with the trap, burning or not.
        EXPECT_FALSE(trap.collidesWith(*devil));
    }
    // Off for the first 37 ticks (positions 0 to 10.x), then on for 30.
    for (int t = 0; t < 37; ++t) EXPECT_FALSE(burning[t]) << t;
    for (int t = 37; t < 67; ++t) EXPECT_TRUE(burning[t]) << t;
    EXPECT_FALSE(burning[67]);
    int onTicks = 0;
    for (bool b : burning) onTicks += b;
    // Collisions match burning ticks one for one; 200 ticks hold about three burns of 30, hence
    // the bounds of 89 and 91.
    EXPECT_EQ(collisions, onTicks);
    EXPECT_GE(onTicks, 89);
    EXPECT_LE(onTicks, 91);
}

TEST(Firetrap, KillsWhileBurningExceptEvilCreatures)
{
    LevelGame level;
    Firetrap trap(0, 0);
    QuorbleType plain;
    QuorbleType evil = kindNamed("evil");
    auto victim = creatureOf(plain, 0, 0);
    auto devil = creatureOf(evil, 0, 0);
    trap.touch(*victim);
    EXPECT_FALSE(victim->remove);   // out: harmless
    while (!trap.burning) trap.update();
    // The trap has been run to its first burn, so the touches below happen while it is burning.
    trap.touch(*devil);
    EXPECT_FALSE(devil->remove);
    trap.touch(*victim);
    EXPECT_TRUE(victim->remove);
}

// Every position an enemy takes during ticks, after the given start ticks.
std::set<double> positionsOf(MovingEnemy& enemy, int ticks)
{
    std::set<double> seen;
    for (int i = 0; i < ticks; ++i) {
        enemy.update();
        // x is recorded after each update, so the set holds every distinct position over the
        // ticks.
        seen.insert(enemy.position.x);
    }
    return seen;
}

TEST(MovingEnemy, PatrolsItsRangeTurningOneStepPastEachEnd)
{
    BanBan enemy(200, 0, 100);
    const std::set<double> seen = positionsOf(enemy, 400);
    // A range of 100 from x 200 spans 200 to 300; the enemy reaches 198 and 302 because it steps 2
    // past each end before turning.
    EXPECT_EQ(*seen.begin(), 198.0);
    EXPECT_EQ(*seen.rbegin(), 302.0);

    Shark left(200, 0, -100);
    const std::set<double> leftSeen = positionsOf(left, 400);
    // A negative range patrols left of the start, 100 to 200, with the same overshoot of 2.
    EXPECT_EQ(*leftSeen.begin(), 98.0);
    EXPECT_EQ(*leftSeen.rbegin(), 202.0);

    HerpDerp endless(0, 0, 0);
    for (int i = 0; i < 100; ++i) endless.update();
    // A zero range never turns: 100 updates at 2 each carry it from 0 to 200, and its collision
    // rect moves with it.
    EXPECT_EQ(endless.position.x, 200.0);
    EXPECT_EQ(rectOf(endless).x, 200.0);
}

TEST(MovingEnemy, SwitchedRangesThatLeaveItOutsideItsSpanMakeItStepInPlace)
{
    struct Case {
        int offset;       // from the start when switched
        int direction;    // walking then
        int newRange;
        bool stuck;
    };
    // In the first two cases the enemy is 50 right of its start when switched, outside the new
    // span, and ends up stepping between two positions 2 apart; in the third it is 1 right of the
    // start and walking left, so it reaches the new span.
    const Case cases[] = {
        {50, 1, -100, true},
        {50, 1, 20, true},
        {1, -1, -100, false},   // walks on and patrols left of its start
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.newRange);
        BanBan enemy(200, 0, 100);
        enemy.setPosition(200 + c.offset, 0);
        enemy.walkDirection = c.direction;
        enemy.switchAction(c.newRange);
        // Ten updates let it settle before positions are recorded.
        for (int i = 0; i < 10; ++i) enemy.update();
        const std::set<double> seen = positionsOf(enemy, 50);
        if (c.stuck) {
            EXPECT_EQ(seen.size(), 2u);
            EXPECT_EQ(*seen.rbegin() - *seen.begin(), 2.0);
        } else {
            EXPECT_LT(*seen.begin(), 150.0);
            EXPECT_LE(*seen.rbegin(), 202.0);
        }
    }
}

TEST(MovingEnemy, KillsWhatItTouches)
{
    LevelGame level;
    level.loadText(levelWith("<Box x=\"-100\" y=\"64\" width=\"800\" height=\"32\"/>"
                             "<BanBan x=\"300\" y=\"32\" range=\"-300\"/>"
                             "<Quorble type=\"quorble\" x=\"0\" y=\"0\"/>"));
    // The enemy patrols x 0 to 300 over the floor, so within 200 steps it reaches the creature at
    // x 0 and removes it.
    level.steps(200);
    EXPECT_TRUE(level.map().creatures.empty());
}

TEST(GreenSlime, HalvesTheWalkingSpeedOnEveryTouch)
{
    LevelGame level;
    level.loadText(levelWith("<GreenSlime x=\"-50\" y=\"-50\" width=\"100\" height=\"150\"/>"
                             "<Quorble type=\"quorble\" x=\"0\" y=\"0\"/>"));
    Quorble& creature = *level.map().creatures.at(0);
    GreenSlime& slime = *find<GreenSlime>(level.map());
    creature.setVelocity(8.0, 0.0);
    slime.touch(creature);
    // A single touch halves the horizontal speed, 8 to 4.
    EXPECT_EQ(creature.velocity.x, 4.0);
    // Three passes a tick: an eighth is left (before friction and steering).
    creature.setVelocity(8.0, 0.0);
    level.step();
    EXPECT_NEAR(creature.velocity.x, 8.0 * 0.5 * 0.92 * 0.5 * 0.5, 1e-9);
}

} // namespace
