// The level-file rows of the level objects: each element makes its object with
// the values of its attributes and their defaults.
#include <gtest/gtest.h>

#include <string>

#include "level/Bomb.h"
#include "level/BombDoor.h"
#include "level/Box.h"
#include "level/Conveyor.h"
#include "level/Door.h"
#include "level/Enemy.h"
#include "level/Firetrap.h"
#include "level/GreenSlime.h"
#include "level/KeyLock.h"
#include "level/MovingBox.h"
#include "level/NoJump.h"
#include "level/ObjectTestKit.h"
#include "level/Portal.h"
#include "level/PowerUp.h"
#include "level/Spawner.h"
#include "level/Spike.h"
#include "level/Switch.h"
#include "level/Trampoline.h"
#include "level/TrophyEntity.h"
#include "level/Water.h"
#include "progress/PlayerProgress.h"
#include "progress/Trophies.h"
#include "support/LevelGame.h"

using namespace objecttest;

namespace {

// Each test builds its level from entity markup only: load wraps that markup with levelWith, loads
// it through the LevelGame and returns the map that load produced.
class ObjectFactoryTest : public ::testing::Test {
protected:
    Map& load(const std::string& entities)
    {
        level.loadText(levelWith(entities));
        return level.map();
    }
    LevelGame level;
};

// One table row: the markup of a single element and the rectangle, solidity and explosion flag its
// object is expected to end up with.
struct BodyCase {
    const char* element;
    double x, y;
    int width, height;
    bool solid;
    bool destroyedByExplosion;
};

TEST_F(ObjectFactoryTest, EachElementMakesItsObjectWithItsBody)
{
    // The expected sizes are not always the written ones. Spikes keep a written width but default
    // to 64 and are always 32 high. MovingBox, NoJump, Accelerator and GreenSlime come out at the
    // next multiple of 32 at or above what is written, for example 40 x 20 becomes 64 x 32 and 70
    // becomes 96. BombDoor keeps its size but sits 2 below its y. Only BombDoor is both solid and
    // destroyed by an explosion, and the three enemies are destroyed by explosions without being
    // solid.
    const BodyCase cases[] = {
        {"<Spikes x=\"10\" y=\"20\" width=\"100\"/>", 10, 20, 100, 32, false, false},
        {"<Spikes x=\"10\" y=\"20\"/>", 10, 20, 64, 32, false, false},
        {"<Spawner x=\"5\" y=\"6\"/>", 5, 6, 100, 100, false, false},
        {"<Firetrap x=\"5\" y=\"6\"/>", 5, 6, 32, 64, true, false},
        {"<Portal x1=\"5\" y1=\"6\" x2=\"300\" y2=\"7\"/>", 5, 6, 33, 64, false, false},
        {"<BanBan x=\"5\" y=\"6\"/>", 5, 6, 32, 32, false, true},
        {"<Shark x=\"5\" y=\"6\" range=\"30\"/>", 5, 6, 32, 32, false, true},
        {"<HerpDerp x=\"5\" y=\"6\"/>", 5, 6, 32, 32, false, true},
        {"<Key x=\"5\" y=\"6\" color=\"1\"/>", 5, 6, 32, 32, false, false},
        {"<MovingBox x=\"5\" y=\"6\" width=\"40\" height=\"20\"/>", 5, 6, 64, 32, true, false},
        {"<Lock x=\"5\" y=\"6\"/>", 5, 6, 33, 33, true, false},
        {"<NoJump x=\"5\" y=\"6\" width=\"40\"/>", 5, 6, 64, 32, false, false},
        {"<Bomb x=\"5\" y=\"6\"/>", 5, 6, 32, 32, false, false},
        {"<AirTank x=\"5\" y=\"6\"/>", 5, 6, 32, 32, false, false},
        {"<Switch x=\"5\" y=\"6\"/>", 5, 6, 32, 32, false, false},
        {"<GreenSlime x=\"5\" y=\"6\" width=\"33\" height=\"64\"/>", 5, 6, 64, 64, false, false},
        {"<Door x=\"5\" y=\"6\"/>", 5, 6, 32, 64, true, false},
        {"<Accelerator x=\"5\" y=\"6\" width=\"70\"/>", 5, 6, 96, 32, false, false},
        {"<Trampoline x=\"5\" y=\"6\"/>", 5, 6, 44, 32, false, false},
        {"<BombDoor x=\"5\" y=\"6\" width=\"40\" height=\"50\"/>", 5, 8, 40, 50, true, true},
    };
    for (const BodyCase& c : cases) {
        SCOPED_TRACE(c.element);
        Map& map = load(c.element);
        // ASSERT_EQ inside the loop returns from the whole test, so one element that makes no
        // object or several objects hides every case after it; the SCOPED_TRACE above names the
        // element in the message.
        ASSERT_EQ(map.entities.size(), 1u);
        // With exactly one object in the map, index 0 is the object made from this row's element.
        const Entity& made = *map.entities[0];
        EXPECT_EQ(rectOf(made).x, c.x);
        EXPECT_EQ(rectOf(made).y, c.y);
        EXPECT_EQ(rectOf(made).width, c.width);
        EXPECT_EQ(rectOf(made).height, c.height);
        EXPECT_EQ(made.solid, c.solid);
        EXPECT_EQ(made.destroyedByExplosion, c.destroyedByExplosion);
    }
}

TEST_F(ObjectFactoryTest, PowerUpElementsMakeTheirClasses)
{
    // Objects are made in document order, so indices 0 to 6 follow the elements. The fifth element
    // is spelled "Pogostick", and that spelling is the one that makes a PogoStick.
    Map& map = load("<AirTank/><Alcohol/><Burger/><ClubMate/><Pogostick/><Salad/><SexUp/><PogoStick/>");
    ASSERT_EQ(map.entities.size(), 7u);   // "PogoStick" is not an element name
    EXPECT_NE(dynamic_cast<AirTank*>(map.entities[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<Alcohol*>(map.entities[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<Burger*>(map.entities[2].get()), nullptr);
    EXPECT_NE(dynamic_cast<ClubMate*>(map.entities[3].get()), nullptr);
    EXPECT_NE(dynamic_cast<PogoStick*>(map.entities[4].get()), nullptr);
    EXPECT_NE(dynamic_cast<Salad*>(map.entities[5].get()), nullptr);
    EXPECT_NE(dynamic_cast<SexUp*>(map.entities[6].get()), nullptr);
}

TEST_F(ObjectFactoryTest, AttributeValuesAndDefaults)
{
    // One level holds every element. find<T>(map, n) is used to pick among several objects of one
    // type in the order they were written, which the Bomb, Door, Accelerator and Trampoline checks
    // rely on.
    Map& map = load("<Spikes mirror_v=\"1\"/>"
                    "<Portal x1=\"1\" y1=\"2\" x2=\"300\" y2=\"40\"/>"
                    "<BanBan x=\"100\"/><Shark range=\"50\"/>"
                    "<Key color=\"7\"/><Lock color=\"-1\"/>"
                    "<MovingBox x=\"10\" y=\"20\" width=\"32\" height=\"32\" speed=\"2.5\">"
                    "  <p x=\"100\" y=\"20\"/><!-- c --><anything x=\"100junk\" y=\"-40\"/></MovingBox>"
                    "<Bomb radius=\"abc\"/><Bomb timer=\"7000\" radius=\"90\"/>"
                    "<Door is_open=\"2\"/><Door/>"
                    "<Accelerator/><Accelerator speed=\"fast\" height=\"64\"/>"
                    "<Trampoline/><Trampoline speed=\"3.5\"/>"
                    "<NoJump/><GreenSlime/>");
    // mirror_v sets flipY, and an absent width gives the default of 64.
    EXPECT_TRUE(find<Spike>(map)->flipY);
    EXPECT_EQ(find<Spike>(map)->width, 64);

    // The portal stands at x1/y1, and its exit object takes x2/y2.
    Portal& portal = *find<Portal>(map);
    EXPECT_EQ(portal.position.x, 1.0);
    EXPECT_EQ(portal.exit->position.x, 300.0);
    EXPECT_EQ(portal.exit->position.y, 40.0);

    // A BanBan without a range gets -1 and starts walking left from its x. The Shark, written with
    // a range, starts walking right.
    MovingEnemy& banban = *find<BanBan>(map);
    EXPECT_EQ(banban.range, -1);
    EXPECT_EQ(banban.walkDirection, -1);
    EXPECT_EQ(banban.startX, 100);
    EXPECT_EQ(find<Shark>(map)->walkDirection, 1);

    // Colours are kept as written (only their tint wraps into the five colours).
    EXPECT_EQ(find<Key>(map)->colour, 7);
    EXPECT_EQ(find<Lock>(map)->colour, -1);

    // The waypoints are the box's own x/y first, then one for each child element with coordinates,
    // whatever the child's tag. The comment adds nothing, and "100junk" is read as its leading
    // 100, giving three waypoints.
    MovingBox& box = *find<MovingBox>(map);
    EXPECT_EQ(box.speed, 2.5);
    ASSERT_EQ(box.waypoints.size(), 3u);
    EXPECT_EQ(box.waypoints[0].x, 10);
    EXPECT_EQ(box.waypoints[1].x, 100);
    EXPECT_EQ(box.waypoints[2].x, 100);
    EXPECT_EQ(box.waypoints[2].y, -40);

    // A non-numeric radius gives 0, not the default.
    EXPECT_EQ(find<Bomb>(map, 0)->radius, 0);
    // An absent timer gives 5000, and every bomb carries the tag "bomb".
    EXPECT_EQ(find<Bomb>(map, 0)->timer, 5000);
    EXPECT_EQ(find<Bomb>(map, 1)->radius, 90);
    EXPECT_EQ(find<Bomb>(map, 1)->timer, 7000);
    EXPECT_EQ(find<Bomb>(map)->tag, "bomb");

    // is_open="2" counts as open and leaves the door moving. A door without the attribute is
    // closed.
    EXPECT_TRUE(find<Door>(map, 0)->open);
    EXPECT_TRUE(find<Door>(map, 0)->moving);
    EXPECT_FALSE(find<Door>(map, 1)->open);

    // Unlike the bomb radius, a non-numeric Accelerator speed falls back to the default 0.5. A
    // written height of 64 is kept.
    EXPECT_EQ(find<Accelerator>(map, 0)->speed, 0.5);
    EXPECT_EQ(find<Accelerator>(map, 1)->speed, 0.5);
    EXPECT_EQ(find<Accelerator>(map, 1)->height, 64);
    // The Trampoline factor defaults to 2.0 and takes a written value as is.
    EXPECT_EQ(find<Trampoline>(map, 0)->factor, 2.0);
    EXPECT_EQ(find<Trampoline>(map, 1)->factor, 3.5);
    // Without a size, NoJump is 32 wide and GreenSlime is 32 high.
    EXPECT_EQ(find<NoJump>(map)->width, 32);
    EXPECT_EQ(find<GreenSlime>(map)->height, 32);
}

TEST_F(ObjectFactoryTest, SwitchLinksItsChildrenInOrderAndFollowsThem)
{
    // Six children give three objects. Door and Spikes go into entities ahead of the switch
    // itself, the Quorble goes into creatures, and DrawableImage, Tutorial, Quorble-less Nothing
    // and the like make no entity.
    Map& map = load("<Switch x=\"1\" y=\"2\" dir=\"1\" value=\"3\" value2=\"-4\" onetime=\"1\">"
                    "<Door x=\"100\"/><DrawableImage image_name=\"right\"/><Tutorial/>"
                    "<Quorble type=\"quorble\"/><Nothing/><Spikes/></Switch>");
    ASSERT_EQ(map.entities.size(), 3u);
    auto* lever = dynamic_cast<Switch*>(map.entities[2].get());
    ASSERT_NE(lever, nullptr);
    // dir="1" makes the switch start in its on position.
    EXPECT_TRUE(lever->isOn());
    EXPECT_EQ(lever->value, 3);
    EXPECT_EQ(lever->value2, -4);
    EXPECT_TRUE(lever->onetime);
    // The links follow child order and cover only the children that became objects: the door, the
    // creature and the spikes.
    ASSERT_EQ(lever->links.size(), 3u);
    EXPECT_EQ(lever->links[0], map.entities[0].get());
    EXPECT_EQ(lever->links[1], map.creatures[0].get());
    EXPECT_EQ(lever->links[2], map.entities[1].get());
}

TEST_F(ObjectFactoryTest, WaterTakesItsLevelsAndLayersAndASecondWaterReplacesIt)
{
    // The water's own y is its first level. The "first" and "waterlevel" children add 300, 200 and
    // 50, with "50abc" read as 50, while the "other" child's 100 does not appear among the levels.
    Map& map = load("<Switch><Water type=\"x\" y=\"500\"><first y=\"300\"/><waterlevel y=\"200\"/>"
                    "<other y=\"100\"/><waterlevel y=\"50abc\"/></Water></Switch>");
    auto* water = dynamic_cast<Water*>(map.water.get());
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(water->levels, (std::vector<int32_t>{500, 300, 200, 50}));
    // The current line starts at the first level, 500.
    EXPECT_EQ(water->line(), 500.0);
    // The water adds one foreground and one background layer, and the foreground layer is the one
    // the water object points at.
    EXPECT_EQ(map.foregroundImages.size(), 1u);
    EXPECT_EQ(map.backgroundImages.size(), 1u);
    EXPECT_EQ(map.foregroundImages[0].get(), water->foreground);
    ASSERT_EQ(find<Switch>(map)->links.size(), 1u);
    EXPECT_EQ(find<Switch>(map)->links[0], water);

    // A later water replaces it; the switch no longer reaches the old one, and the
    // old layers stay drawn.
    level.loadText(levelWith("<Switch><Water y=\"500\"/></Switch><Water y=\"100\"/>"));
    Map& again = level.map();
    EXPECT_EQ(again.water->position.y, 100.0);
    EXPECT_TRUE(find<Switch>(again)->links.empty());
    EXPECT_EQ(again.foregroundImages.size(), 2u);
}

TEST_F(ObjectFactoryTest, AWaterReplacedAmongASwitchsOwnChildrenIsNotLinked)
{
    // Children are a water at 500, a box and a water at 300. Only the box and the second, live
    // water end up linked, in that order.
    Map& map = load("<Switch><Water y=\"500\"/><Box width=\"32\" height=\"32\"/><Water y=\"300\"/></Switch>");
    Switch& lever = *find<Switch>(map);
    ASSERT_EQ(lever.links.size(), 2u);
    EXPECT_EQ(lever.links[0], map.entities[0].get());
    EXPECT_EQ(lever.links[1], map.water.get());
    // Flipping reaches the live water only.
    lever.switchAction(1);
    EXPECT_TRUE(static_cast<Water&>(*map.water).moving);
}

TEST_F(ObjectFactoryTest, TrophiesFallBackToTheErrorTrophyAndKeepTheLastMatch)
{
    // The elements are a known name, an unknown name and no name at all. The second and third both
    // become the "Error Trophy", and trophy bodies are 64 wide and not solid.
    Map& map = load("<Trophy x=\"1\" y=\"2\" name=\"Golden Acorn\"/>"
                    "<Trophy name=\"No Such Trophy\"/>"
                    "<Trophy/>");
    ASSERT_EQ(countOf<TrophyEntity>(map), 3);
    EXPECT_EQ(find<TrophyEntity>(map, 0)->trophy->name, "Golden Acorn");
    EXPECT_EQ(find<TrophyEntity>(map, 1)->trophy->name, "Error Trophy");
    EXPECT_EQ(find<TrophyEntity>(map, 2)->trophy->name, "Error Trophy");
    EXPECT_EQ(rectOf(*find<TrophyEntity>(map, 0)).width, 64);
    EXPECT_FALSE(find<TrophyEntity>(map)->solid);
}

TEST_F(ObjectFactoryTest, ATrophyListWithoutTheErrorTrophyMakesNothingForAnUnknownName)
{
    // The records are edited on the progress object before loading, so this level's trophy lookup
    // sees the shortened list.
    auto& records = level.progress->trophyList.trophies;
    records.erase(records.begin());   // "Error Trophy" is the first record
    Map& map = load("<Trophy name=\"No Such Trophy\"/><Trophy name=\"Rubber Duck\"/>");
    // With no fallback record, the unknown name makes no object at all, while "Rubber Duck" still
    // makes one.
    ASSERT_EQ(countOf<TrophyEntity>(map), 1);
    EXPECT_EQ(find<TrophyEntity>(map)->trophy->name, "Rubber Duck");
}

} // namespace
