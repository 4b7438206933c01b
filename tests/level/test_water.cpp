// Water: the moving line, the four kinds of behaviour, breath and splashes.
#include <gtest/gtest.h>

#include <SDL.h>

#include "level/ObjectTestKit.h"
#include "level/Water.h"
#include "progress/PlayerProgress.h"
#include "support/LevelGame.h"

using namespace objecttest;

namespace {

class WaterTest : public ::testing::Test {
protected:
    Map& load(const std::string& entities)
    {
        level.loadText(levelWith(entities));
        return level.map();
    }
    // Valid only after a load that had a <Water> element; the map keeps it as its own water
    // member.
    Water& water() { return static_cast<Water&>(*level.map().water); }
    LevelGame level;
};

TEST_F(WaterTest, ASwitchSendsTheLineToItsNextLevelOnePixelPerTick)
{
    // The line starts at 500 and the next level is at 300, so reaching it takes 200 one-pixel
    // ticks.
    load("<Water y=\"500\"><waterlevel y=\"300\"/></Water>");
    Water& w = water();
    w.switchAction(0);
    for (int i = 0; i < 199; ++i) w.update();
    // After 199 ticks one pixel is still left to go.
    EXPECT_EQ(w.line(), 301.0);
    EXPECT_TRUE(w.moving);
    w.update();
    EXPECT_EQ(w.line(), 300.0);
    EXPECT_FALSE(w.moving);
    // The body, the foreground and the background all follow the line once it stops.
    EXPECT_EQ(w.body->getY(), 300);
    EXPECT_EQ(w.foreground->position.y, 300.0);
    EXPECT_EQ(w.background->position.y, 300.0);
    w.switchAction(0);   // wraps to the first level
    // The wrap back to 500 takes 200 ticks; the extra 50 show it stops there.
    for (int i = 0; i < 250; ++i) w.update();
    EXPECT_EQ(w.line(), 500.0);
}

TEST_F(WaterTest, ASinkerSplashesTurnsSinksSlowlyAndDrownsAfterFiveHundredTicks)
{
    Map& map = load("<Water y=\"200\"/><Quorble type=\"quorble\" x=\"0\" y=\"0\"/>");
    Quorble& creature = *map.creatures[0];
    int tick = 0;
    // Steps until the splash appears, for at most 100 ticks.
    while (countOf<WaterSplash>(map) == 0 && tick < 100) {
        level.step();
        ++tick;
    }
    ASSERT_EQ(countOf<WaterSplash>(map), 1);
    EXPECT_LT(creature.body->getY(), 200);   // still falling in, upright
    while (!creature.inWater && tick < 200) {
        level.step();
        ++tick;
    }
    ASSERT_TRUE(creature.inWater);
    EXPECT_GT(creature.body->getY(), 200);
    // Once in the water the body turns on its side, 64 wide and 32 high.
    EXPECT_EQ(creature.body->getSize().x, 64.0);   // lying in the water
    EXPECT_EQ(creature.body->getSize().y, 32.0);

    // Sinking slowly, losing 0.04 of breath per tick.
    const double y0 = creature.position.y;
    // Over 20 ticks the creature must sink between 2 and 3 pixels per tick and lose 20 x 0.04 =
    // 0.8 of breath.
    const double breath0 = creature.breath;
    level.steps(20);
    const double sinkPerTick = (creature.position.y - y0) / 20.0;
    EXPECT_GT(sinkPerTick, 2.0);
    EXPECT_LT(sinkPerTick, 3.0);
    EXPECT_NEAR(breath0 - creature.breath, 0.8, 1e-9);

    // Counting starts at 21: the 20 measured steps plus the step in which it entered the water.
    // Drowning must come about 500 ticks after entering.
    int underTicks = 21;
    while (!creature.remove && underTicks < 700) {
        level.step();
        ++underTicks;
    }
    EXPECT_TRUE(creature.remove);
    EXPECT_NEAR(underTicks, 500, 2);
    // The drowning is counted as a killed quorble in the player's statistics.
    EXPECT_EQ(level.progress->statistics().quorbles_killed, 1);
}

TEST_F(WaterTest, ASplashIsGoneAfterNineteenTicks)
{
    load("");
    WaterSplash splash(10, 300);
    // A splash made at y 300 is placed 100 above, at y 200, and it lives for 19 updates.
    EXPECT_EQ(splash.position.y, 200.0);
    for (int i = 0; i < 18; ++i) splash.update();
    EXPECT_FALSE(splash.remove);
    splash.update();
    EXPECT_TRUE(splash.remove);
}

TEST_F(WaterTest, ASurfaceWalkerFallingFromAHeightStandsThirtyTwoDeepAndCanJump)
{
    Map& map = load("<Water y=\"200\"/><Quorble type=\"fat\" x=\"0\" y=\"-400\"/>");
    Quorble& creature = *map.creatures[0];
    ASSERT_EQ(creature.type->waterCollision, QuorbleType::WaterSurface);
    level.steps(60);
    EXPECT_FALSE(creature.remove);
    // Its bottom settles about 32 below the line at 200, give or take 3.
    EXPECT_NEAR(creature.position.y + creature.body->getSize().y, 232.0, 3.0);
    // A surface walker loses no breath.
    EXPECT_EQ(creature.breath, creature.type->breath);
    level.key(SDL_SCANCODE_SPACE, true);
    level.step();
    level.step();
    // Jumping works from the water: upward speed greater than 10 after two steps, and the bottom
    // rises above the standing depth.
    EXPECT_LT(creature.velocity.y, -10.0);
    EXPECT_LT(creature.position.y + creature.body->getSize().y, 232.0);
}

TEST_F(WaterTest, DeadlyWaterKillsAtOnceAndStillSplashes)
{
    Map& map = load("<Water y=\"200\"/>");
    QuorbleType deadly = kindNamed("quorble", QuorbleType::WaterDies);
    Quorble& creature = *map.addQuorble("quorble", 0, 140);
    creature.setType(&deadly);
    creature.setPosition(0, 140);
    creature.setVelocity(0, 10);   // its bottom was at 194, above the line
    water().touch(creature);
    EXPECT_TRUE(creature.remove);
    // Deadly water removes the creature in the same touch, and coming down through the line still
    // makes a splash.
    EXPECT_EQ(countOf<WaterSplash>(map), 1);
}

TEST_F(WaterTest, WalkingInFromTheSideMakesNoSplashAndWallWalkersDropTheirWall)
{
    Map& map = load("<Water y=\"200\"/>");
    QuorbleType swimmer = kindNamed("diver", QuorbleType::WaterSwims);
    Quorble& creature = *map.addQuorble("quorble", 0, 140);
    creature.setType(&swimmer);
    creature.setPosition(0, 160);   // bottom at 224, already below the line
    creature.onWall = true;
    creature.upsideDown = true;
    water().touch(creature);
    // Its bottom was already below the line, so this entry makes no splash. Wall and ceiling
    // walking are cleared and the creature is swimming, not grounded.
    EXPECT_EQ(countOf<WaterSplash>(map), 0);
    EXPECT_FALSE(creature.onWall);
    EXPECT_FALSE(creature.upsideDown);
    EXPECT_TRUE(creature.inWater);
    EXPECT_FALSE(creature.onGround);
}

TEST_F(WaterTest, ASwimmerSwimsUpWithTheJumpInputAndLosesBreath)
{
    Map& map = load("<Water y=\"0\"/><Quorble type=\"quorble\" x=\"0\" y=\"300\"/>");
    QuorbleType swimmer = kindNamed("swimmer", QuorbleType::WaterSwims);
    Quorble& creature = *map.creatures[0];
    creature.setType(&swimmer);
    level.steps(10);
    const double deep = creature.position.y;
    // Under water a swimmer loses breath.
    EXPECT_LT(creature.breath, swimmer.breath);
    level.key(SDL_SCANCODE_SPACE, true);
    level.steps(10);
    // Holding jump for 10 ticks raises it by more than 20 pixels.
    EXPECT_LT(creature.position.y, deep - 20.0);
}

TEST_F(WaterTest, OtherWaterModesOnlyDropTheWall)
{
    Map& map = load("<Water y=\"200\"/>");
    // Mode 7 is none of the four known water behaviours.
    QuorbleType odd = kindNamed("odd", 7);
    Quorble& creature = *map.addQuorble("quorble", 0, 300);
    creature.setType(&odd);
    creature.setPosition(0, 300);
    creature.onWall = true;
    water().touch(creature);
    EXPECT_FALSE(creature.onWall);
    // Neither in the water nor removed: the only change is that the wall is dropped.
    EXPECT_FALSE(creature.inWater);
    EXPECT_FALSE(creature.remove);
}

TEST_F(WaterTest, ASinkerOverlappingABoxIsPushedLeftOfIt)
{
    Map& map = load("<Water y=\"0\"/><Box x=\"100\" y=\"100\" width=\"64\" height=\"64\"/>");
    Quorble& creature = *map.addQuorble("quorble", 50, 110);
    creature.setPosition(50, 110);   // the turned body (64 wide) reaches x 114
    water().touch(creature);
    // The turned body, 64 wide, starts at x 50 and reaches 114, overlapping the box that begins at
    // 100. It is pushed left to 100 - 64 - 0.1 = 35.9.
    EXPECT_DOUBLE_EQ(creature.position.x, 100.0 - 64.0 - 0.1);
    EXPECT_TRUE(creature.inWater);
    EXPECT_FALSE(creature.onGround);
}

TEST_F(WaterTest, ASinkerStillInsideAnObjectAfterThePushesStandsUpOnTheSurfaceBesideIt)
{
    // Pushed left of the second box, it lands inside the first one.
    Map& map = load("<Water y=\"0\"/><Box x=\"0\" y=\"100\" width=\"96\" height=\"64\"/>"
                    "<Box x=\"120\" y=\"100\" width=\"64\" height=\"64\"/>");
    // The body is pushed left of the box at 120, to 55.9, which is inside the first box (x 0 to
    // 96). Still overlapping, it stands up on the surface at y 0 beside that box, at x 96.1,
    // upright and with velocity 1, 1.
    Quorble& creature = *map.addQuorble("quorble", 110, 110);
    creature.setPosition(110, 110);
    water().touch(creature);
    EXPECT_FALSE(creature.inWater);
    EXPECT_TRUE(creature.onGround);
    EXPECT_DOUBLE_EQ(creature.position.y, 0.0);
    EXPECT_DOUBLE_EQ(creature.position.x, 0.0 + 96.0 + 0.1);
    EXPECT_EQ(creature.velocity.x, 1.0);
    EXPECT_EQ(creature.velocity.y, 1.0);
    EXPECT_EQ(creature.body->getSize().x, 32.0);   // upright again
}

} // namespace
