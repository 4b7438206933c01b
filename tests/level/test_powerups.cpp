// Power-ups: which creatures each acts on, what they become, and what is used up.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/Game.h"
#include "level/ObjectTestKit.h"
#include "level/PowerUp.h"
#include "progress/PlayerProgress.h"
#include "support/LevelGame.h"

using namespace objecttest;

namespace {

// Names not listed, and "SexUp" itself, all give a SexUp. Every power-up is made at the origin.
std::unique_ptr<PowerUp> make(const std::string& which)
{
    if (which == "AirTank") return std::make_unique<AirTank>(0, 0);
    if (which == "Alcohol") return std::make_unique<Alcohol>(0, 0);
    if (which == "Burger") return std::make_unique<Burger>(0, 0);
    if (which == "ClubMate") return std::make_unique<ClubMate>(0, 0);
    if (which == "PogoStick") return std::make_unique<PogoStick>(0, 0);
    if (which == "Salad") return std::make_unique<Salad>(0, 0);
    return std::make_unique<SexUp>(0, 0);
}

class PowerUpTest : public ::testing::Test {
protected:
    // An empty level is loaded first so that map() and game are ready for creatureOfKey and kind.
    // kind returns the game's shared kind entry for a key, so the tests compare a creature's type
    // with it by address.
    PowerUpTest() { level.loadText(levelWith("")); }
    Quorble& creatureOfKey(const std::string& key) { return *level.map().addQuorble(key, 0, 0); }
    QuorbleType& kind(const std::string& key) { return level.game->creatureKinds[key]; }
    LevelGame level;
};

TEST_F(PowerUpTest, EachActsOnTheKindsItIsMeantFor)
{
    struct Case {
        const char* powerUp;
        const char* kindKey;
        const char* becomes;   // kind key afterwards
        bool dies;
        bool usedUp;
    };
    // A row whose usedUp is false is one the power-up ignores, leaving the creature unchanged.
    // Burger kills an already fat creature and Salad kills a quorbella, both using up the
    // power-up. SexUp swaps quorble and quorbella and also turns fat into quorbella.
    const Case cases[] = {
        {"AirTank", "quorble", "diver", false, true},
        {"AirTank", "diver", "diver", false, false},
        {"AirTank", "quorbella", "quorbella", false, false},
        {"Alcohol", "quorble", "inverted", false, true},
        {"Alcohol", "fat", "fat", false, false},
        {"Burger", "quorble", "fat", false, true},
        {"Burger", "quorbella", "fat", false, true},
        {"Burger", "fat", "fat", true, true},
        {"Burger", "evil", "evil", false, false},
        {"PogoStick", "quorble", "pogo", false, true},
        {"PogoStick", "fat", "pogo", false, true},
        {"PogoStick", "pogo", "pogo", false, false},
        {"PogoStick", "wheelquorble", "wheelquorble", false, false},
        {"Salad", "quorbella", "quorbella", true, true},
        {"Salad", "fat", "quorble", false, true},
        {"Salad", "quorble", "quorble", false, false},
        {"SexUp", "quorbella", "quorble", false, true},
        {"SexUp", "quorble", "quorbella", false, true},
        {"SexUp", "fat", "quorbella", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.powerUp) + " on " + c.kindKey);
        // Every case adds a new creature to the same level and touches it with a freshly made
        // power-up.
        Quorble& creature = creatureOfKey(c.kindKey);
        auto powerUp = make(c.powerUp);
        powerUp->touch(creature);
        EXPECT_EQ(creature.type, &kind(c.becomes));
        EXPECT_EQ(creature.remove, c.dies);
        EXPECT_EQ(powerUp->remove, c.usedUp);
    }
}

TEST_F(PowerUpTest, BurgersAreCounted)
{
    Burger burger(0, 0);
    burger.touch(creatureOfKey("quorble"));
    Burger another(0, 0);
    another.touch(creatureOfKey("fat"));
    // Only the first burger counts. The second one touches a fat creature, which kills it and is
    // not counted as eaten.
    EXPECT_EQ(level.progress->statistics().burgers_eaten, 1);
}

TEST_F(PowerUpTest, ClubDrinksRaiseTheJumpOfTheWholeKindForTheRun)
{
    // The jump height is read before either drink, because the drinks change the shared kind
    // rather than one creature.
    const double before = kind("quorble").jumpHeight;
    Quorble& first = creatureOfKey("quorble");
    Quorble& second = creatureOfKey("quorble");
    ClubMate one(0, 0), two(0, 0);
    one.touch(first);
    two.touch(second);
    EXPECT_TRUE(one.remove);
    // Two drinks give +20, so each adds 10 to the kind, and every creature of that kind sees it
    // through its type pointer.
    EXPECT_EQ(kind("quorble").jumpHeight, before + 20.0);
    EXPECT_EQ(first.type->jumpHeight, before + 20.0);
    // Still so in the next level of the run.
    level.loadText(levelWith("<Quorble type=\"quorble\"/>"));
    EXPECT_EQ(level.map().creatures[0]->type->jumpHeight, before + 20.0);
}

TEST_F(PowerUpTest, WithoutADiverKindAnAirTankGivesADefaultKindThatTakesTheNextTankToo)
{
    level.game->creatureKinds.erase("diver");
    Quorble& creature = creatureOfKey("quorble");
    AirTank first(0, 0);
    first.touch(creature);
    // With "diver" erased, the first tank leaves the creature on a "diver" entry that carries the
    // default name "quorble". Unlike a real diver in the table above, that entry uses up the
    // second tank as well.
    EXPECT_EQ(creature.type, &kind("diver"));
    EXPECT_EQ(creature.type->name, "quorble");
    AirTank second(0, 0);
    second.touch(creature);
    EXPECT_TRUE(second.remove);
}

TEST_F(PowerUpTest, AGrowingCreatureIsPushedOutLeftOfTheSolidObjectsItNowOverlaps)
{
    // The grown body is made 64 wide and 80 high, so it overlaps the wall at x 140 once the burger
    // is eaten.
    kind("fat").collisionWidth = 64;
    kind("fat").collisionHeight = 80;
    level.loadText(levelWith("<Box x=\"140\" y=\"-100\" width=\"32\" height=\"160\"/>"
                             "<Box x=\"-200\" y=\"64\" width=\"600\" height=\"32\"/>"
                             "<Burger x=\"100\" y=\"0\"/>"
                             "<Quorble type=\"quorble\" x=\"100\" y=\"0\"/>"));
    level.step();
    Quorble& creature = *level.map().creatures.at(0);
    ASSERT_EQ(creature.type, &kind("fat"));
    // The wall and the floor both overlap the grown body: the floor, last in list
    // order, decides.
    EXPECT_LT(creature.position.x, -200.0 - 64.0);

    level.loadText(levelWith("<Box x=\"140\" y=\"-100\" width=\"32\" height=\"160\"/>"
                             "<Burger x=\"100\" y=\"0\"/>"
                             "<Quorble type=\"quorble\" x=\"100\" y=\"0\"/>"));
    Quorble& other = *level.map().creatures.at(0);
    find<Burger>(level.map())->touch(other);
    // Without the floor, only the wall overlaps, and the creature ends up its 64 width plus 0.1 to
    // the left of the wall's x: 140 - 64 - 0.1 = 75.9.
    EXPECT_DOUBLE_EQ(other.position.x, 140.0 - 64.0 - 0.1);
}

} // namespace
