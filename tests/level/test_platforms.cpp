// Moving platforms, conveyor strips, trampolines and portals.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "level/Conveyor.h"
#include "level/MovingBox.h"
#include "level/ObjectTestKit.h"
#include "level/Portal.h"
#include "level/Trampoline.h"
#include "support/LevelGame.h"

using namespace objecttest;

namespace {

TEST(MovingBox, AWaypointNotAMultipleOfTheSpeedAwayIsNeverReached)
{
    // current is 1 after the updates, so the added waypoint at 10 is index 1 and index 0 is the
    // box's starting point.
    MovingBox box(0, 0, 32, 32, 3.0);
    box.addWaypoint(10, 0);
    for (int i = 0; i < 20; ++i) box.update();
    // 0, 3, 6, 9, 12, 9, 12, ...: it keeps crossing the waypoint.
    EXPECT_TRUE(box.position.x == 9.0 || box.position.x == 12.0) << box.position.x;
    // Because x never lands exactly on 10, the box never counts the waypoint as reached and keeps
    // heading for index 1.
    EXPECT_EQ(box.current, 1u);
    // The collision rectangle follows position after every update.
    EXPECT_EQ(rectOf(box).x, box.position.x);
}

TEST(MovingBox, TravelsTheWaypointsInTurnDiagonallyThenStraight)
{
    // Each axis steps by the speed on its own until it hits that axis's target. Tracing it: x goes
    // 0, 2, 4 and then holds, while y goes 2, 4, 6, 8, 10. The sixth update finds both reached and
    // turns back to index 0, with an x step of -2.
    MovingBox box(0, 0, 32, 32, 2.0);
    box.addWaypoint(4, 10);
    box.update();
    EXPECT_EQ(box.step.x, 2.0);
    EXPECT_EQ(box.step.y, 2.0);
    box.update();
    box.update();   // x arrived at 4: only y moves on
    EXPECT_EQ(box.position.x, 4.0);
    EXPECT_EQ(box.step.x, 0.0);
    EXPECT_EQ(box.step.y, 2.0);
    box.update();
    box.update();
    EXPECT_EQ(box.position.y, 10.0);
    box.update();   // arrived: back towards the first waypoint
    EXPECT_EQ(box.current, 0u);
    EXPECT_EQ(box.step.x, -2.0);
}

TEST(MovingBox, SwitchedToZeroItStopsAndSwitchedBackItResumes)
{
    MovingBox box(0, 0, 32, 32, 2.0);
    box.addWaypoint(100, 0);
    box.update();
    // switchAction(0) sets the speed to zero, so the step is zero and the box holds still.
    box.switchAction(0);
    const double stoppedAt = box.position.x;
    for (int i = 0; i < 5; ++i) box.update();
    EXPECT_EQ(box.position.x, stoppedAt);
    EXPECT_EQ(box.step.x, 0.0);
    // A non-zero value becomes the new speed: after one update the box is 4, not 2, past where it
    // stopped.
    box.switchAction(4);
    box.update();
    EXPECT_EQ(box.position.x, stoppedAt + 4.0);
}

TEST(MovingBox, CarriesACreatureStandingOnIt)
{
    LevelGame level;
    // The box is 128 wide at y 100 and travels towards x 400. The creature falls from y 30 and has
    // 20 steps to land on the box before its offset is taken.
    level.loadText(levelWith("<MovingBox x=\"0\" y=\"100\" width=\"128\" height=\"32\" speed=\"2\">"
                             "<p x=\"0\" y=\"100\"/><p x=\"400\" y=\"100\"/></MovingBox>"
                             "<Quorble type=\"quorble\" x=\"40\" y=\"30\"/>"));
    Map& map = level.map();
    MovingBox& box = *find<MovingBox>(map);
    level.steps(20);
    Quorble& creature = *map.creatures.at(0);
    ASSERT_TRUE(creature.onGround);
    const double offset = creature.position.x - box.position.x;
    level.steps(60);
    EXPECT_GT(box.position.x, 150.0);
    // The creature's offset from the box stays within 0.5 while the box travels more than 150, so
    // it is carried rather than left behind.
    EXPECT_NEAR(creature.position.x - box.position.x, offset, 0.5);
    EXPECT_TRUE(creature.onGround);
}

TEST(Accelerator, PushesOnEveryTouchAndTwoSwitchesRestoreItsDirection)
{
    QuorbleType kind;
    auto creature = creatureOf(kind, 0, 0);
    // Each touch adds the strip's speed to vx: two touches from 0 give 1.0.
    Accelerator strip(0, 0, 64, 32, 0.5);
    strip.touch(*creature);
    strip.touch(*creature);
    EXPECT_DOUBLE_EQ(creature->velocity.x, 1.0);
    // Any argument, whatever its sign or size, only flips the sign of the speed.
    strip.switchAction(123);
    EXPECT_EQ(strip.speed, -0.5);
    strip.switchAction(-7);
    EXPECT_EQ(strip.speed, 0.5);
}

TEST(Trampoline, BouncesFallingCreaturesUpToTheCapOfTheirKind)
{
    struct Case {
        const char* kindName;
        double factor;
        double fallingAt;
        double expectedVy;
    };
    // The bounce is -factor times the falling speed: 1.5 x 10 gives -15. For 1.5 x 30 = 45 the cap
    // of 1.4 x a jump height of 30 gives -42. The wheelie row expects 0.6 x 45 = 27. A vertical
    // speed of 0.1 or less is left alone.
    const Case cases[] = {
        {"quorble", 1.5, 10.0, -15.0},
        {"quorble", 1.5, 30.0, -42.0},   // capped at 1.4 x jump height 30
        {"wheelie", 1.5, 30.0, -27.0},   // a wheelie keeps 0.6 of the bounce instead
        {"quorble", 2.0, 0.1, 0.1},      // not falling: not bounced
        {"quorble", 2.0, -5.0, -5.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kindName) + " at " + std::to_string(c.fallingAt));
        QuorbleType kind = kindNamed(c.kindName);
        auto creature = creatureOf(kind, 10, 150);
        creature->setVelocity(3.0, c.fallingAt);
        Trampoline trampoline(0, 200, c.factor);
        trampoline.touch(*creature);
        EXPECT_DOUBLE_EQ(creature->velocity.y, c.expectedVy);
        EXPECT_DOUBLE_EQ(creature->velocity.x, 3.0);
        // A bounced creature is set above the trampoline's top at 200, less its 64 height and a
        // 0.1 gap. An unbounced one stays where it was put.
        if (c.fallingAt > 0.1) EXPECT_DOUBLE_EQ(creature->position.y, 200.0 - 64.0 - 0.1);
        else EXPECT_EQ(creature->position.y, 150.0);
        // It squashes on every touch, with its bottom kept in place.
        EXPECT_EQ(trampoline.drawSize.h, 20);
        // Squashed to 20 of 32, the drawing is offset by 12, so its bottom edge does not move.
        EXPECT_EQ(trampoline.squashOffset, 12.0);
    }
}

TEST(Trampoline, SpringsBackToFullHeightInSixTicks)
{
    QuorbleType kind;
    auto creature = creatureOf(kind, 0, 0);
    Trampoline trampoline(0, 200, 2.0);
    trampoline.touch(*creature);
    // The height springs back by 2 a tick, from 20 to 30 in five updates, and reaches 32 with no
    // offset on the sixth. It then stays at 32.
    for (int i = 0; i < 5; ++i) trampoline.update();
    EXPECT_EQ(trampoline.drawSize.h, 30);
    trampoline.update();
    EXPECT_EQ(trampoline.drawSize.h, 32);
    EXPECT_EQ(trampoline.squashOffset, 0.0);
    trampoline.update();
    EXPECT_EQ(trampoline.drawSize.h, 32);
}

TEST(Portal, ACreatureComesOutBesideTheOtherEndOnTheSideItWalksTo)
{
    struct Case {
        double atX;       // where the creature stands
        double walking;   // its local vx
        double outX;
        double outY;
    };
    // The portal is 33 wide, with ends at 100,0 and 500,40. The creature comes out beside the
    // other end, one creature width (32) past it on the side it walks to, and a vx of zero counts
    // as walking left. The y is that of the other end.
    const Case cases[] = {
        {100, 5.0, 500 + 33 + 32, 40},       // in at the entrance, walking right
        {100, 0.0, 500 - 32 - 0.1, 40},      // standing still: out on the left
        {100, -5.0, 500 - 32 - 0.1, 40},
        {500, 5.0, 100 + 33 + 32 + 0.1, 0},  // in at the exit end
        {500, -5.0, 100 - 32 - 0.1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.atX) + " walking " + std::to_string(c.walking));
        QuorbleType kind;
        // Each creature is placed at the height of the end it stands at, so it overlaps that end.
        auto creature = creatureOf(kind, c.atX, c.atX == 100 ? 0 : 40);
        creature->setVelocity(c.walking, 0.0);
        Portal portal(100, 0, 500, 40);
        ASSERT_TRUE(portal.collidesWith(*creature));
        portal.touch(*creature);
        EXPECT_DOUBLE_EQ(creature->position.x, c.outX);
        EXPECT_DOUBLE_EQ(creature->position.y, c.outY);
    }
}

TEST(Portal, AWalkingCreatureIsSentOnThroughTheLevel)
{
    LevelGame level;
    // The floors run from -100 to 300 and from 900 to 1300, so the gap between them can only be
    // crossed through the portal from 200 to 1000.
    level.loadText(levelWith("<Box x=\"-100\" y=\"64\" width=\"400\" height=\"32\"/>"
                             "<Box x=\"900\" y=\"64\" width=\"400\" height=\"32\"/>"
                             "<Portal x1=\"200\" y1=\"0\" x2=\"1000\" y2=\"0\"/>"
                             "<Quorble type=\"quorble\" x=\"0\" y=\"0\"/>"));
    level.key(SDL_SCANCODE_RIGHT, true);
    level.steps(40);
    Quorble& creature = *level.map().creatures.at(0);
    EXPECT_GT(creature.position.x, 1000.0);
    // Besides getting past 1000, the creature must still be alive, which means it landed on the
    // far floor.
    EXPECT_FALSE(creature.remove);
}

} // namespace
