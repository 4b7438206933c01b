/*
 * Tests what one tick of the map's update does. Each tick walks every creature in list order,
 * letting each overlapping object touch it in three passes, then updates the objects, and deletes
 * flagged objects and finished creatures during the walk. The tests cover steering, collisions,
 * wall walking, world limits, jumps, carried items, the level end, the time text and the seconds
 * counted when a map goes away. MapUpdateTest gives each test a running LevelGame whose map is
 * loaded from level text and stepped one tick at a time. Probe and Item are level objects that
 * record or count what the map does to them.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "core/Random.h"
#include "game/Game.h"
#include "level/Box.h"
#include "level/Collectable.h"
#include "level/Home.h"
#include "level/Map.h"
#include "level/QuorbleType.h"
#include "progress/PlayerProgress.h"
#include "screens/IngameState.h"
#include "support/LevelGame.h"

namespace {

// A level object that records every touch: which creature, in which pass.
struct TouchLog {
    // One string per event, in the order the map caused them: "label@x" for a touch, "label
    // update" for the object's own update.
    std::vector<std::string> events;
};

// A non-solid object of any size that logs each touch and update. It can flag itself for deletion
// or forbid jumping when touched, and it keeps the pointers it was told to forget.
class Probe : public Entity {
public:
    Probe(TouchLog& log, std::string label, int x, int y, int w, int h)
        : Entity("environment", "world", 1, 0, 0, w, h, 0.0), log_(log), label_(std::move(label))
    {
        // Cleared so that creatures overlapping the probe are touched by it. The tests put probes
        // right on top of creatures that must go on moving.
        solid = false;
        setPosition(x, y);
    }
    void touch(Quorble& creature) override
    {
        // The x is cut to an int, so a creature standing at 0.0 is logged as "p@0".
        log_.events.push_back(label_ + "@" + std::to_string(static_cast<int>(creature.position.x)));
        // Flagging inside a touch lets a test check that the map drops the object before the later
        // passes and creatures reach it.
        if (removeOnTouch) remove = true;
        // Sets the creature's own no-jump flag on every touch. The jump test uses this to hold
        // back only the creature inside the zone.
        if (blockJumps) creature.noJump = true;
    }
    void update() override
    {
        log_.events.push_back(label_ + " update");
        // Logs before calling the base update, so a test can see that the update ran after all the
        // touches.
        Entity::update();
    }
    // Each remaining object gets this call when the map deletes an object or a creature. The probe
    // only records the pointer and never follows it.
    void forget(Entity* gone) override { forgotten.push_back(gone); }
    bool removeOnTouch = false;
    bool blockJumps = false;
    std::vector<Entity*> forgotten;

private:
    TouchLog& log_;
    std::string label_;
};

// A carried item as keys and bombs are; counts its pick-ups where the test asks.
class Item : public Collectable {
public:
    // Entity is named in the initializer even though Item derives from Collectable. The language
    // allows this only for a virtual base, so Item builds the one shared Entity itself.
    Item(int x, int y, int* pickUps = nullptr) : Entity("environment", "world", 1, 0, 0, 32, 32, 0.0), pickUps_(pickUps)
    {
        solid = false;
        setPosition(x, y);
    }
    void touch(Quorble& creature) override
    {
        // The count goes up only when pickUp reports the item was taken up, and only when the test
        // passed a counter.
        if (pickUp(creature) && pickUps_) ++*pickUps_;
    }

private:
    // Not owned, and null when the test counts nothing.
    int* pickUps_;
};

class MapUpdateTest : public ::testing::Test {
protected:
    // Seeds the shared random source before each test, so steps that draw from it give the same
    // numbers on every run.
    MapUpdateTest() { seedRandomForTests(); }
    Map& map() { return level.map(); }
    // Indexes follow the map's current list order, which shifts when a creature is deleted. at()
    // throws instead of reading past the end.
    Quorble& creature(size_t i) { return *map().creatures.at(i); }
    void holdKey(int scancode) { level.key(scancode, true); }
    void releaseKey(int scancode) { level.key(scancode, false); }

    LevelGame level;
};

TEST_F(MapUpdateTest, AnOverlappingObjectIsTouchedInEachOfTheThreePasses)
{
    level.loadText(levelWith("<Quorble x=\"0\" y=\"0\"/><Quorble x=\"500\" y=\"0\"/>"));
    TouchLog log;
    map().addEntity(std::make_unique<Probe>(log, "p", -100, -100, 800, 400));
    level.step();
    // Each creature in list order, three passes each, then the object's own update.
    const std::vector<std::string> expected = {"p@0", "p@0", "p@0", "p@500", "p@500", "p@500", "p update"};
    EXPECT_EQ(log.events, expected);
}

TEST_F(MapUpdateTest, AnObjectRemovedInATouchIsGoneForTheLaterPassesAndCreatures)
{
    level.loadText(levelWith("<Quorble x=\"0\" y=\"0\"/><Quorble x=\"10\" y=\"0\"/>"));
    TouchLog log;
    auto* first = static_cast<Probe*>(map().addEntity(std::make_unique<Probe>(log, "a", -50, -50, 200, 200)));
    map().addEntity(std::make_unique<Probe>(log, "b", -50, -50, 200, 200));
    first->removeOnTouch = true;
    level.step();
    // "a" is touched once by the first creature in pass A and deleted at once; the walk
    // goes on with "b", which every pass of both creatures touches.
    int aTouches = 0, bTouches = 0;
    for (const std::string& e : log.events) {
        if (e.rfind("a@", 0) == 0) ++aTouches;
        if (e.rfind("b@", 0) == 0) ++bTouches;
    }
    // "b" gets 2 creatures × 3 passes = 6 touches. "a" is gone after its first touch, so only one
    // probe is left in the list.
    EXPECT_EQ(aTouches, 1);
    EXPECT_EQ(bTouches, 6);
    ASSERT_EQ(map().entities.size(), 1u);
    EXPECT_EQ(log.events.back(), "b update");
}

TEST_F(MapUpdateTest, FlaggedObjectsAreDeletedInTheEntityPassAndTheWalkGoesOn)
{
    // The creature stands far from both probes, so only updates are logged. "a" is already flagged
    // before the step and is deleted before its update runs.
    level.loadText(levelWith("<Quorble x=\"2000\" y=\"0\"/>"));
    TouchLog log;
    auto* a = map().addEntity(std::make_unique<Probe>(log, "a", 0, 0, 10, 10));
    map().addEntity(std::make_unique<Probe>(log, "b", 0, 0, 10, 10));
    a->remove = true;
    level.step();
    EXPECT_EQ(log.events, std::vector<std::string>{"b update"});
    EXPECT_EQ(map().entities.size(), 1u);
}

TEST_F(MapUpdateTest, ACreatureWhoseDeathHasRunIsDeletedAndTheNextStillMoves)
{
    level.loadText(levelWith("<Box x=\"-100\" y=\"64\" width=\"400\" height=\"32\"/>"
                             "<Quorble x=\"0\" y=\"0\"/><Quorble x=\"100\" y=\"0\"/>"));
    level.step();
    creature(0).die();
    const int killed = level.progress->statistics().quorbles_killed;
    EXPECT_EQ(killed, 1);
    int steps = 0;
    // The bound of 100 ends the loop if the dead creature is never deleted. The failing count then
    // shows up in the assertions.
    while (map().creatures.size() == 2 && steps < 100) {
        level.step();
        ++steps;
    }
    // 3 / 0.16 = 18.75, which takes 19 whole ticks.
    EXPECT_EQ(steps, 19) << "the death animation runs 3 / 0.16 ticks";
    ASSERT_EQ(map().creatures.size(), 1u);
    EXPECT_TRUE(creature(0).onGround) << "the creature after the deleted one was stepped in the same tick";
}

TEST_F(MapUpdateTest, ACreatureLandsOnABoxAndStaysOnItEveryTick)
{
    level.loadText(levelWith("<Box x=\"0\" y=\"100\" width=\"128\" height=\"32\"/><Quorble x=\"10\" y=\"0\"/>"));
    // Twenty ticks are enough for the creature to fall from 0 and settle on the box.
    for (int i = 0; i < 20; ++i) level.step();
    Quorble& q = creature(0);
    // Body top 102: the creature stands 0.1 above it.
    EXPECT_DOUBLE_EQ(q.position.y, 102.0 - 64.0 - 0.1);
    EXPECT_TRUE(q.onGround);
    EXPECT_EQ(q.velocity.y, 0.0);
    for (int i = 0; i < 5; ++i) {
        level.step();
        EXPECT_DOUBLE_EQ(q.position.y, 102.0 - 64.0 - 0.1);
        EXPECT_TRUE(q.onGround);
    }
}

TEST_F(MapUpdateTest, ACreatureBumpsItsHeadUnderABox)
{
    level.loadText(levelWith("<Box x=\"0\" y=\"0\" width=\"128\" height=\"32\"/><Quorble x=\"10\" y=\"45\"/>"));
    Quorble& q = creature(0);
    q.setVelocity(0.0, -20.0);
    level.step();
    // The box reaches down to 32: its body starts at 2 and is 30 high. A head moving from 45 by
    // -20 would end at 25, inside the box, so it is set back 0.1 below the box and its upward
    // speed is cleared.
    EXPECT_DOUBLE_EQ(q.position.y, 2.0 + 30.0 + 0.1);
    EXPECT_EQ(q.velocity.y, 0.0);
}

TEST_F(MapUpdateTest, SteeringAcceleratesTheCrowdAndFrictionStopsIt)
{
    level.loadText(levelWith("<Box x=\"-2000\" y=\"64\" width=\"4000\" height=\"32\"/>"
                             "<Quorble x=\"0\" y=\"0\"/><Quorble x=\"100\" y=\"0\"/>"));
    holdKey(SDL_SCANCODE_RIGHT);
    for (int i = 0; i < 60; ++i) level.step();
    for (size_t i = 0; i < 2; ++i) {
        const double vx = creature(i).velocity.x;
        // The fixed point of v = (v + m * (1.0..1.4)) * 0.92.
        EXPECT_GT(vx, 0.92 * 1.0 / 0.08 - 0.5);
        EXPECT_LT(vx, 0.92 * 1.4 / 0.08 + 0.5);
    }
    releaseKey(SDL_SCANCODE_RIGHT);
    level.step();
    const double coasting = creature(0).velocity.x;
    level.step();
    // With no key held, each tick only multiplies the speed by 0.92. After 200 more ticks the
    // factor is 0.92^200, far below 0.01.
    EXPECT_DOUBLE_EQ(creature(0).velocity.x, coasting * 0.92);
    for (int i = 0; i < 200; ++i) level.step();
    EXPECT_LT(std::abs(creature(0).velocity.x), 0.01);
}

TEST_F(MapUpdateTest, ACreatureBouncesBackFromAWall)
{
    level.loadText(levelWith("<Box x=\"-400\" y=\"64\" width=\"800\" height=\"32\"/>"
                             "<Box x=\"100\" y=\"-100\" width=\"32\" height=\"164\"/>"
                             "<Quorble x=\"50\" y=\"0\"/>"));
    holdKey(SDL_SCANCODE_RIGHT);
    Quorble& q = creature(0);
    bool bounced = false;
    for (int i = 0; i < 30 && !bounced; ++i) {
        level.step();
        bounced = q.velocity.x < 0.0;
    }
    EXPECT_TRUE(bounced);
    // The creature is 32 wide, so its right edge x + 32 must stop short of the wall's left face at
    // 100.
    EXPECT_LT(q.position.x + 32.0, 100.0) << "set back left of the wall";
    EXPECT_FALSE(q.onWall);
}

TEST_F(MapUpdateTest, AWallWalkerClimbsUpAWallOverItsTopAndOnToACeiling)
{
    // Ground, a wall on the right that reaches up to a ceiling slab.
    level.loadText(levelWith("<Box x=\"-400\" y=\"64\" width=\"800\" height=\"32\"/>"
                             "<Box x=\"200\" y=\"-300\" width=\"32\" height=\"364\"/>"
                             "<Quorble type=\"wheelie\" x=\"100\" y=\"0\"/>"));
    Quorble& q = creature(0);
    ASSERT_TRUE(q.type->walksOnWall);
    holdKey(SDL_SCANCODE_RIGHT);
    bool climbed = false;
    // Each wait is capped at a fixed number of ticks, so a creature that never climbs fails the
    // assertion and does not hang the test.
    for (int i = 0; i < 40 && !climbed; ++i) {
        level.step();
        climbed = q.onWall;
    }
    ASSERT_TRUE(climbed);
    EXPECT_FALSE(q.upsideDown);
    const Rect& body = static_cast<const CollisionBox&>(*q.body).rect;
    // Upright the wall walker is 32 wide and 64 high. On the wall the two sizes swap, so its feet
    // at x + 64 touch the wall face at 200.
    EXPECT_EQ(body.width, 64) << "the body turns a quarter on the wall";
    EXPECT_EQ(body.height, 32);
    EXPECT_NEAR(q.position.x + 64.0, 200.0, 0.2) << "feet against the wall";
    const double startY = q.position.y;
    for (int i = 0; i < 5; ++i) level.step();
    EXPECT_TRUE(q.onWall);
    EXPECT_LT(q.position.y, startY - 20.0) << "walking forward on the wall is walking up";
    // Past the top edge it finds no wall under its feet: it drops off, lifted by 14,
    // falls upright and bounces from the wall's face.
    bool droppedOff = false;
    for (int i = 0; i < 80 && !droppedOff; ++i) {
        level.step();
        droppedOff = !q.onWall;
    }
    EXPECT_TRUE(droppedOff);
    EXPECT_FALSE(q.upsideDown);
    EXPECT_LT(q.position.y + 64.0, -298.0 + 40.0) << "it came off at the top";
}

TEST_F(MapUpdateTest, AWallWalkerOffTheGroundDropsFromItsWallLiftedBy14)
{
    level.loadText(levelWith("<Quorble type=\"wheelie\" x=\"100\" y=\"200\"/>"));
    Quorble& q = creature(0);
    q.onWall = true;
    q.upsideDown = true;
    q.onGround = false;
    // The creature is updated directly, with no map step, so only its own drop-off rule acts: no
    // ground under it while on a wall.
    q.update();
    EXPECT_FALSE(q.onWall);
    EXPECT_FALSE(q.upsideDown);
    // Dropping off a wall lifts it by 14: 200 − 14 = 186. The x does not change.
    EXPECT_DOUBLE_EQ(q.position.y, 186.0);
    EXPECT_DOUBLE_EQ(q.position.x, 100.0);
    // On the ceiling it drops without the lift.
    q.upsideDown = true;
    q.update();
    EXPECT_FALSE(q.upsideDown);
    // Upside down but no longer on a wall, it turns upright with no further lift, so y stays 186.
    EXPECT_DOUBLE_EQ(q.position.y, 186.0);
}

TEST_F(MapUpdateTest, AWallWalkerMeetingACeilingWalksUpsideDown)
{
    level.loadText(levelWith("<Box x=\"-400\" y=\"64\" width=\"800\" height=\"32\"/>"
                             "<Box x=\"200\" y=\"-300\" width=\"32\" height=\"364\"/>"
                             "<Box x=\"100\" y=\"-200\" width=\"100\" height=\"32\"/>"
                             "<Quorble type=\"wheelie\" x=\"100\" y=\"0\"/>"));
    Quorble& q = creature(0);
    holdKey(SDL_SCANCODE_RIGHT);
    bool ceiling = false;
    for (int i = 0; i < 120 && !ceiling; ++i) {
        level.step();
        ceiling = q.upsideDown && !q.onWall;
    }
    ASSERT_TRUE(ceiling);
    // The slab's body ends at -200 + 2 + 30 = -168. The creature hangs head down just under that
    // edge.
    EXPECT_NEAR(q.position.y, -200.0 + 2.0 + 30.0, 0.3) << "head down under the slab";
    // Forward is now to the left; gravity pulls it up against the slab.
    const double x = q.position.x;
    for (int i = 0; i < 5; ++i) level.step();
    EXPECT_TRUE(q.upsideDown);
    EXPECT_TRUE(q.onGround);
    EXPECT_LT(q.position.x, x);
}

TEST_F(MapUpdateTest, WorldLimitsKillAndFallingOutOfTheBoundsLosesTheCreatureFirst)
{
    struct Case {
        double x, y;
        bool dies;
    };
    const Case cases[] = {
        {0.0, 3500.0 - 64.0, true},  {0.0, 3500.0 - 64.5, false}, {-3500.0, 0.0, true},
        {-3499.0, 0.0, false},       {3500.0 - 32.0, 0.0, true},   {0.0, -3500.0, true},
    };
    level.loadText(levelWith("<Quorble/>"));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // A creature that no map holds, updated directly. The limits apply to it all the same.
        Quorble q;
        q.setPosition(c.x, c.y);
        q.update();
        EXPECT_EQ(q.remove, c.dies);
    }

    // The creature starts at x 200, beside the 64-wide box, so it falls out of the map's bounds.
    // It is marked lost first and deleted only once it passes the lower world limit.
    level.loadText(levelWith("<Box x=\"0\" y=\"0\" width=\"64\" height=\"32\"/><Quorble x=\"200\" y=\"0\"/>"));
    Quorble& q = creature(0);
    const double bottom = map().bounds().rect.y + map().bounds().rect.height;
    int steps = 0;
    while (!q.lost && steps < 500) {
        level.step();
        ++steps;
    }
    EXPECT_TRUE(q.lost);
    EXPECT_FALSE(q.remove) << "lost but still falling";
    EXPECT_GT(q.position.y, bottom - 70.0);
    while (!q.remove && steps < 1000) {
        level.step();
        ++steps;
    }
    EXPECT_TRUE(q.remove);
    EXPECT_GE(q.position.y, 3500.0 - 64.0);
}

TEST_F(MapUpdateTest, TheCrowdJumpsTogetherExceptWhereJumpingIsBlocked)
{
    level.loadText(levelWith("<Box x=\"-400\" y=\"64\" width=\"800\" height=\"32\"/>"
                             "<Quorble x=\"0\" y=\"0\"/><Quorble x=\"100\" y=\"0\"/><Quorble x=\"200\" y=\"0\"/>"));
    TouchLog log;
    // The zone covers x 190 to 250, which holds only the third creature at 200.
    auto* zone = static_cast<Probe*>(map().addEntity(std::make_unique<Probe>(log, "z", 190, -10, 60, 60)));
    zone->blockJumps = true;
    level.steps(5);
    QuorbleType& kind = *creature(0).type;
    // Zeroed so that the count afterwards holds only this jump: two creatures jumped, and the
    // blocked one did not count.
    kind.jumpCount = 0;
    holdKey(SDL_SCANCODE_SPACE);
    level.step();
    EXPECT_LT(creature(0).velocity.y, -30.0);
    EXPECT_GT(creature(0).velocity.y, -31.0);
    EXPECT_LT(creature(1).velocity.y, -30.0);
    EXPECT_EQ(creature(2).velocity.y, 0.0) << "in the no-jump zone";
    EXPECT_EQ(kind.jumpCount, 2);
    releaseKey(SDL_SCANCODE_SPACE);
}

TEST_F(MapUpdateTest, CarriedItemsRideOnTheHeadAndLeaveWithTheCreature)
{
    level.loadText(levelWith("<Box x=\"-400\" y=\"64\" width=\"800\" height=\"32\"/>"
                             "<Goal x=\"300\" y=\"-188\"/><Quorble x=\"0\" y=\"0\"/>"));
    auto* item = dynamic_cast<Item*>(map().addEntity(std::make_unique<Item>(0, 0)));
    level.step();
    Quorble& q = creature(0);
    ASSERT_EQ(q.carried, static_cast<Collectable*>(item));
    level.step();
    // The carried item is kept 23 above the carrier's position on every tick.
    EXPECT_DOUBLE_EQ(item->position.y, q.position.y - 23.0);
    holdKey(SDL_SCANCODE_RIGHT);
    // Held right, the carrier walks to the goal at 300 and leaves. Saving it adds 10 to the score
    // and 1 to the saved count.
    for (int i = 0; i < 100 && !map().creatures.empty(); ++i) level.step();
    EXPECT_TRUE(map().creatures.empty());
    EXPECT_EQ(map().entities.size(), 2u) << "the item left with its carrier: box and goal remain";
    EXPECT_EQ(map().score(), 10);
    EXPECT_EQ(level.progress->statistics().quorbles_saved, 1);
}

TEST_F(MapUpdateTest, AnItemLeavingWithItsCarrierIsNotTakenUpInTheCarriersLastStep)
{
    // Two creatures at the same place: the first takes the item, the second stands
    // under it. When the first leaves through the goal, the item goes with it; the
    // second, stepped after it in the same tick, must not take it up again.
    level.loadText(levelWith("<Box x=\"-400\" y=\"64\" width=\"800\" height=\"32\"/>"
                             "<Quorble x=\"0\" y=\"0\"/><Quorble x=\"0\" y=\"0\"/>"));
    int pickUps = 0;
    auto* item = dynamic_cast<Item*>(map().addEntity(std::make_unique<Item>(0, 0, &pickUps)));
    level.step();
    ASSERT_EQ(creature(0).carried, static_cast<Collectable*>(item));
    ASSERT_EQ(creature(1).carried, nullptr);
    ASSERT_EQ(pickUps, 1);

    creature(0).reachGoal();
    Quorble* second = &creature(1);
    // At most five ticks to let the first creature leave through the goal.
    for (int i = 0; i < 5 && map().creatures.size() == 2; ++i) level.step();
    ASSERT_EQ(map().creatures.size(), 1u);
    EXPECT_EQ(pickUps, 1) << "the leaving item was taken up again";
    EXPECT_EQ(second->carried, nullptr);
    EXPECT_EQ(map().entities.size(), 1u) << "only the box remains";
}

TEST_F(MapUpdateTest, AnItemDeletedWhileCarriedClearsItsCarrier)
{
    level.loadText(levelWith("<Box x=\"-400\" y=\"64\" width=\"800\" height=\"32\"/><Quorble x=\"0\" y=\"0\"/>"));
    auto* item = dynamic_cast<Item*>(map().addEntity(std::make_unique<Item>(0, 0)));
    level.step();
    Quorble& q = creature(0);
    ASSERT_EQ(q.carried, static_cast<Collectable*>(item));
    // Deleting the item while it is carried clears the carrier's pointer in the same step.
    // Otherwise the carrier would keep a pointer to a deleted object.
    item->remove = true;
    level.step();
    EXPECT_EQ(q.carried, nullptr);
    level.steps(3);
    // A carrier that dies later has nothing to drop.
    q.die();
    EXPECT_EQ(q.carried, nullptr);
}

TEST_F(MapUpdateTest, ADyingCarrierDropsItsItemWhereItIs)
{
    level.loadText(levelWith("<Box x=\"-400\" y=\"64\" width=\"800\" height=\"32\"/><Quorble x=\"0\" y=\"0\"/>"
                             "<Quorble x=\"300\" y=\"0\"/>"));
    auto* item = dynamic_cast<Item*>(map().addEntity(std::make_unique<Item>(0, 0)));
    level.step();
    level.step();
    // Taken after two ticks, when the item rides on the carrier's head.
    const Vector2 at = item->position;
    creature(0).die();
    EXPECT_FALSE(item->carried);
    EXPECT_EQ(item->carrier, nullptr);
    level.steps(30);
    // After the drop the item neither follows anything nor falls: 30 ticks later it is exactly
    // where the carrier died, and it is still in the map.
    EXPECT_EQ(item->position.x, at.x);
    EXPECT_EQ(item->position.y, at.y);
    EXPECT_FALSE(item->remove);
}

TEST_F(MapUpdateTest, TheLevelEndsOnceWhenNoCreatureIsLeftButTimeGoesOn)
{
    // A level with no creature is pending its end as soon as it is loaded.
    level.loadText(levelWith("<Box width=\"32\" height=\"32\"/>"));
    EXPECT_TRUE(map().levelEndPending);
    level.step();
    EXPECT_FALSE(map().levelEndPending);
    level.steps(2);
    // Three ticks of 33 ms make 99 ms. The clock keeps running after the end was reported, but the
    // end is not pending again.
    EXPECT_EQ(map().timeMs(), 99u);
    EXPECT_FALSE(map().levelEndPending);
}

TEST_F(MapUpdateTest, EveryoneForgetsAnObjectOrCreatureTheMapDeletes)
{
    level.loadText(levelWith("<Box x=\"-400\" y=\"64\" width=\"800\" height=\"32\"/><Quorble x=\"0\" y=\"0\"/>"
                             "<Quorble x=\"200\" y=\"0\"/>"));
    TouchLog log;
    auto* keeper = static_cast<Probe*>(map().addEntity(std::make_unique<Probe>(log, "k", 1000, 0, 10, 10)));
    auto* doomed = map().addEntity(std::make_unique<Probe>(log, "d", 1000, 0, 10, 10));
    doomed->remove = true;
    level.step();
    ASSERT_EQ(keeper->forgotten.size(), 1u);
    EXPECT_EQ(keeper->forgotten[0], doomed);

    Quorble* first = map().creatures[0].get();
    first->reachGoal();
    level.step();
    ASSERT_EQ(keeper->forgotten.size(), 2u);
    EXPECT_EQ(keeper->forgotten[1], static_cast<Entity*>(first));
    EXPECT_EQ(map().creatures.size(), 1u);
}

TEST_F(MapUpdateTest, EachDeathCountsEvenASecondOneInTheSameTick)
{
    level.loadText(levelWith("<Quorble x=\"0\" y=\"0\"/>"));
    const int32_t before = level.progress->statistics().quorbles_killed;
    // A second death of a creature that is already dying still counts, and it starts the death
    // animation again from frame 0.
    creature(0).die();
    creature(0).die();
    EXPECT_EQ(level.progress->statistics().quorbles_killed, before + 2);
    EXPECT_TRUE(creature(0).lost);
    EXPECT_EQ(creature(0).animation, QuorbleType::Die);
    EXPECT_EQ(creature(0).frame, 0.0);
}

TEST_F(MapUpdateTest, TimeTextFormatAndCap)
{
    struct Case {
        uint64_t ms;
        const char* text;
    };
    const Case cases[] = {
        {0, "   0.00"}, {330, "   0.33"}, {12050, "  12.05"}, {9999999, "9999.99"}, {1005, "   1.00"},
    };
    for (const Case& c : cases) EXPECT_EQ(Map::formatTime(c.ms), c.text) << c.ms;

    level.loadText(levelWith("<Box x=\"-400\" y=\"64\" width=\"800\" height=\"32\"/><Quorble/>"));
    EXPECT_EQ(map().timeText.text, "  0.00");
    // 9999989 ms plus one 33 ms tick would be 10000022. The clock stops at 9999999, and the text
    // shows the capped time.
    map().setTimeMs(9999999 - 10);
    level.step();
    EXPECT_EQ(map().timeMs(), 9999999u);
    EXPECT_EQ(map().timeText.text, "9999.99");
    EXPECT_EQ(map().scoreText.text, "0/10");
}

TEST_F(MapUpdateTest, DestroyingTheMapAddsWholeSecondsPlayed)
{
    level.loadText(levelWith("<Quorble/>"));
    const int32_t before = level.progress->statistics().time_played;
    // 2999 ms makes 2 whole seconds. The extra 999 ms is dropped.
    level.map().setTimeMs(2999);
    // Replacing the in-game state puts the old state, with its map, aside. releaseReplaced then
    // destroys it, and this adds the seconds.
    level.state = level.game->changeState(std::make_unique<IngameState>(level.game->screenContext()));
    level.game->releaseReplaced();   // the end of the loop's turn
    EXPECT_EQ(level.progress->statistics().time_played, before + 2);
}

} // namespace
