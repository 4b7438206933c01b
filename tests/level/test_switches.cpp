// Switches and what they drive: doors, keys and locks, spawners, and links to
// objects the map deletes.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "core/SpriteBatcher.h"
#include "game/Game.h"
#include "level/Door.h"
#include "level/KeyLock.h"
#include "level/ObjectTestKit.h"
#include "level/Spawner.h"
#include "level/Spike.h"
#include "level/Switch.h"
#include "support/DrawingSetup.h"
#include "support/LevelGame.h"

using namespace objecttest;

namespace {

// Remembers the values switches pass to it.
class Receiver : public Entity {
public:
    Receiver() : Entity("environment", "world") { solid = false; }
    // Records every value in the order it arrives, so a test can compare the whole sequence a
    // switch sent.
    void switchAction(int32_t value) override { values.push_back(value); }
    std::vector<int32_t> values;
};

// Drives switches by hand: touch is called directly with a chosen velocity, with no map or physics
// step involved.
class SwitchTest : public ::testing::Test {
protected:
    // A creature walking at vx over the switch.
    void walkOver(Switch& lever, double vx)
    {
        // Only the horizontal velocity matters here. Positive turns an off switch on, negative
        // turns an on switch off, and zero does nothing.
        creature->setVelocity(vx, 0.0);
        lever.touch(*creature);
    }
    // kind must stay declared above creature, because members are initialised in declaration order
    // and creatureOf is given kind.
    QuorbleType kind;
    std::unique_ptr<Quorble> creature = creatureOf(kind, 0, 0);
};

TEST_F(SwitchTest, WalkingRightTurnsItOnWithValueAndWalkingLeftOffWithValue2)
{
    Receiver a, b;
    // Starts in state 0, which is off. The last two arguments are the values sent when it turns on
    // and when it turns off, as the expected {7, -3} shows.
    Switch lever(0, 0, 0, 7, -3);
    lever.link(&a);
    lever.link(&b);
    walkOver(lever, 2.0);
    EXPECT_TRUE(lever.isOn());
    walkOver(lever, 2.0);   // already on: nothing
    walkOver(lever, 0.0);   // standing still: nothing
    walkOver(lever, -1.0);
    EXPECT_TRUE(lever.isOff());
    // Every linked receiver gets one value per flip, in order: 7 from walking right and -3 from
    // walking left. The repeated and standing touches add nothing.
    EXPECT_EQ(a.values, (std::vector<int32_t>{7, -3}));
    EXPECT_EQ(b.values, a.values);
    // count tallies the flips, 2 here, not the 4 touches.
    EXPECT_EQ(lever.count, 2);
}

TEST_F(SwitchTest, AOneTimeSwitchActsOnceAndThenStays)
{
    Door door(0, 100);
    Switch lever(0, 0, 0, 1, 0);
    lever.onetime = true;
    lever.link(&door);
    walkOver(lever, 3.0);
    // The door ignores the value: any switch action toggles it, as the Door tests below show.
    EXPECT_TRUE(door.open);
    walkOver(lever, -3.0);
    EXPECT_TRUE(lever.isOn());   // does not flip back
    EXPECT_TRUE(door.open);
    lever.switchAction(5);       // nor pass on what another switch sends
    EXPECT_TRUE(door.open);
}

TEST_F(SwitchTest, AnyOtherInitialStateNeverReacts)
{
    Receiver r;
    // An initial state of 2 is neither on nor off, so no walk flips the switch and nothing is ever
    // sent.
    Switch lever(0, 0, 2, 1, 1);
    lever.link(&r);
    walkOver(lever, 3.0);
    walkOver(lever, -3.0);
    EXPECT_TRUE(r.values.empty());
}

TEST_F(SwitchTest, ALinkedSwitchPassesTheValueOnWithoutFlipping)
{
    Receiver r;
    Switch inner(0, 0, 0, 100, 200);
    inner.link(&r);
    Switch outer(0, 0, 0, 5, 6);
    // A switch can be linked to another switch; flipping outer calls inner's switchAction.
    outer.link(&inner);
    walkOver(outer, 1.0);
    // r gets outer's on value 5, not inner's 100, and inner stays off: it passes the value on
    // instead of flipping.
    EXPECT_EQ(r.values, std::vector<int32_t>{5});
    EXPECT_TRUE(inner.isOff());
}

// switchAction wraps the value into 0..4 as a non-negative remainder: 7 gives 2, 5 gives 0, -1
// gives 4 and -3 gives 2. INT32_MIN and INT32_MAX also land on 2 without overflowing. A key or
// lock built with a colour keeps it unwrapped.
TEST(KeyColours, SwitchValuesAreTakenIntoTheTableRangeBuiltColoursStayAsWritten)
{
    Key key(0, 0, 4);
    Lock switched(0, 0, 4);
    const std::pair<int32_t, int32_t> cases[] = {{7, 2}, {5, 0}, {-1, 4}, {-3, 2}, {INT32_MIN, 2}, {INT32_MAX, 2}};
    for (const auto& [value, colour] : cases) {
        key.switchAction(value);
        EXPECT_EQ(key.colour, colour) << value;
        switched.switchAction(value);
        EXPECT_EQ(switched.colour, colour) << value;
        // Built colours stay as written, even when negative, zero or large.
        EXPECT_EQ(Key(0, 0, value).colour, value);
        EXPECT_EQ(Lock(0, 0, value).colour, value);
    }
}

// Keys open locks of the colour as written; the picture alone wraps into the five
// tints, so a key of colour 7 looks red like a lock of colour 2 but does not open it.
TEST(KeyColours, KeysOpenLocksOfTheColourAsWritten)
{
    LevelGame level;
    const struct { int key, lock; bool opens; } cases[] = {
        {7, 2, false}, {2, 7, false}, {7, 7, true}, {-3, 2, false}, {-3, -3, true}, {2, 2, true},
    };
    Quorble creature;
    for (const auto& c : cases) {
        Key key(0, 0, c.key);
        Lock lock(0, 0, c.lock);
        ASSERT_TRUE(key.pickUp(creature));
        // Only a key of exactly the lock's colour opens it: collidesWith turns false and the lock
        // is marked for removal. Any other key is blocked and the lock stays.
        EXPECT_EQ(lock.collidesWith(creature), !c.opens) << c.key << " on " << c.lock;
        EXPECT_EQ(lock.remove, c.opens) << c.key << " on " << c.lock;
        // Dropping the key frees the creature to pick up the next case's key.
        key.drop(creature);
    }
}

// The drawn tint follows the wrapped colour. 7 and -3 both wrap to 2 and 9 and -1 both wrap to 4,
// so each pair shares one tint, and a key and a lock of the same colour are tinted alike.
TEST(KeyColours, KeysAndLocksArePaintedWithTheWrappedTint)
{
    DrawingSetup setup;
    setup.writeSolid("gfx/1024/world/environment.png", 1024, 1024, 0xFFFFFFFF);
    const struct { int colour; uint32_t tint; } tints[] = {{7, 0xFF0000FF}, {-3, 0xFF0000FF}, {9, 0xFFFF0000}, {-1, 0xFFFF0000}};
    for (const auto& t : tints) {
        Key key(0, 0, t.colour);
        key.draw(drawContextAsNow());
        Lock lock(0, 0, t.colour);
        lock.draw(drawContextAsNow());
        // The key and the lock queue one sprite each: index 0 is the key and index 1 the lock.
        ASSERT_EQ(queuedSpriteCount(), 2);
        EXPECT_EQ(queuedSprite(0).colours[0], t.tint) << t.colour;
        EXPECT_EQ(queuedSprite(1).colours[0], t.tint) << t.colour;
        // Empties the queue so the next case counts from zero again.
        flushSprites();
    }
}

// A door moves one pixel per update, up when opening and back down when closing. After 30 ticks it
// is at 100 - 30 = 70. The second action reverses it, and it returns to 100 and stops. A full
// opening ends 80 pixels up, at 20.
TEST(Door, SlidesEightyPixelsAndReversesMidWay)
{
    Door door(0, 100);
    door.switchAction(0);
    for (int i = 0; i < 30; ++i) door.update();
    EXPECT_EQ(door.position.y, 70.0);
    door.switchAction(0);   // reversed while moving
    EXPECT_FALSE(door.open);
    for (int i = 0; i < 40; ++i) door.update();
    EXPECT_EQ(door.position.y, 100.0);
    EXPECT_FALSE(door.moving);
    // The door's collision rectangle goes back down with it.
    EXPECT_EQ(rectOf(door).y, 100.0);

    door.switchAction(0);
    for (int i = 0; i < 200; ++i) door.update();
    EXPECT_EQ(door.position.y, 20.0);
}

// is_open makes the door slide open from the start: 79 steps reach y 21, step 80 reaches 20, and
// on the next step it stops moving.
TEST(Door, PlacedOpenItSlidesUpDuringTheFirstEightyTicks)
{
    LevelGame level;
    level.loadText(levelWith("<Door x=\"0\" y=\"100\" is_open=\"1\"/><Quorble type=\"quorble\" x=\"500\" y=\"0\"/>"));
    Door& door = *find<Door>(level.map());
    level.steps(79);
    EXPECT_EQ(door.position.y, 21.0);
    level.steps(1);
    EXPECT_EQ(door.position.y, 20.0);
    level.step();
    EXPECT_FALSE(door.moving);
}

TEST(KeyLock, AMatchingKeyOpensTheLockAndIsKeptWhileAnotherIsStopped)
{
    LevelGame level;
    level.loadText(levelWith("<Box x=\"-200\" y=\"64\" width=\"2000\" height=\"32\"/>"
                             "<Key x=\"0\" y=\"20\" color=\"4\"/><Lock x=\"300\" y=\"31\" color=\"4\"/>"
                             "<Lock x=\"600\" y=\"31\" color=\"2\"/><Lock x=\"900\" y=\"31\" color=\"4\"/>"
                             "<Quorble type=\"quorble\" x=\"0\" y=\"0\"/>"));
    Map& map = level.map();
    level.key(SDL_SCANCODE_RIGHT, true);
    level.steps(120);
    Quorble& creature = *map.creatures.at(0);
    // The key at x 0 is picked up on the walk right.
    ASSERT_NE(creature.carried, nullptr);
    // The blue lock opened and is gone; the red one blocks the way; the key stays.
    ASSERT_EQ(countOf<Lock>(map), 2);
    // Once the first blue lock is gone, index 0 is the red lock at x 600, which stops the creature
    // between 300 and 600.
    EXPECT_EQ(find<Lock>(map, 0)->colour, 2);
    EXPECT_LT(creature.position.x, 600.0);
    EXPECT_GT(creature.position.x, 300.0);

    // Once the red lock turns blue, the same key opens both.
    find<Lock>(map, 0)->switchAction(9);
    // The value 9 wraps to 4, the key's colour, so walking on opens both remaining locks.
    level.steps(150);
    EXPECT_EQ(countOf<Lock>(map), 0);
    // The creature is past the last lock and still carries the key after opening three locks.
    EXPECT_GT(creature.position.x, 900.0);
    EXPECT_NE(creature.carried, nullptr);
}

// A creature touching the spawner makes ten creatures of the kind named by the toucher's kind
// name, then the spawner is removed.
TEST(Spawner, MakesTenOfTheTouchersKindNameAndIsUsedUp)
{
    LevelGame level;
    // The oddkey kind's name refers to another kind, so the newcomers must be quorbella, not
    // oddkey.
    level.game->creatureKinds["oddkey"].name = "quorbella";
    level.loadText(levelWith("<Spawner x=\"0\" y=\"-50\"/><Quorble type=\"oddkey\" x=\"20\" y=\"0\"/>"));
    Map& map = level.map();
    // This push carries the creature onto the spawner within the first step.
    map.creatures[0]->setVelocity(4.0, 0.0);
    level.step();
    ASSERT_EQ(map.creatures.size(), 11u);
    EXPECT_EQ(find<Spawner>(map), nullptr);
    for (size_t i = 1; i < map.creatures.size(); ++i) {
        const Quorble& newcomer = *map.creatures[i];
        EXPECT_EQ(newcomer.type, &level.game->creatureKinds["quorbella"]);
        EXPECT_LT(newcomer.velocity.y, 30.0);
    }
}

// After any switch action the spawner makes no creatures, but it is still removed when touched.
TEST(Spawner, ADisarmedSpawnerStillVanishes)
{
    LevelGame level;
    level.loadText(levelWith("<Spawner x=\"0\" y=\"-50\"/><Quorble type=\"quorble\" x=\"20\" y=\"0\"/>"));
    find<Spawner>(level.map())->switchAction(1);
    level.step();
    EXPECT_EQ(level.map().creatures.size(), 1u);
    EXPECT_EQ(find<Spawner>(level.map()), nullptr);
}

TEST(SwitchLinks, ATwoWaySwitchWhoseFirstFlipRemovesAnObjectFlipsBackSafely)
{
    LevelGame level;
    // The creature walks right over the switch, then back left over it.
    level.loadText(levelWith("<Box x=\"-200\" y=\"64\" width=\"600\" height=\"32\"/>"
                             "<Switch x=\"100\" y=\"32\" dir=\"0\"><Spikes x=\"1000\" y=\"0\"/>"
                             "<Quorble type=\"quorble\" x=\"3000\" y=\"3440\"/></Switch>"
                             "<Quorble type=\"quorble\" x=\"0\" y=\"0\"/>"));
    // The Spikes and the far Quorble nested in the Switch element become its links.
    Map& map = level.map();
    Switch& lever = *find<Switch>(map);
    ASSERT_EQ(lever.links.size(), 2u);
    level.step();
    // The far creature died at the bottom of the world; once deleted it is unlinked.
    level.steps(20);
    ASSERT_EQ(map.creatures.size(), 1u);
    // The map deleted the dead creature and its link went with it, leaving only the spike.
    ASSERT_EQ(lever.links.size(), 1u);

    level.key(SDL_SCANCODE_RIGHT, true);
    for (int i = 0; i < 60 && !lever.isOn(); ++i) level.step();
    ASSERT_TRUE(lever.isOn());
    level.step();
    // The first flip removed the spike, and one more step deleted it, emptying the links.
    EXPECT_EQ(find<Spike>(map), nullptr);
    EXPECT_TRUE(lever.links.empty());

    level.key(SDL_SCANCODE_RIGHT, false);
    level.key(SDL_SCANCODE_LEFT, true);
    // Walking back still flips the switch off with no links left; count 2 shows both flips
    // happened.
    for (int i = 0; i < 100 && !lever.isOff(); ++i) level.step();
    EXPECT_TRUE(lever.isOff());
    EXPECT_EQ(lever.count, 2);
}

} // namespace
