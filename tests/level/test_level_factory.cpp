/*
 * Loads small level documents through LevelGame::loadText and checks what the level reader builds
 * in the Map: boxes, creatures and their kinds, goals, switches, images, decorations and
 * tutorials, then the bounds and opening framing of the camera. Most cases wrap their elements
 * with levelWith; a few write the whole Map document to test how groups are read. Integer
 * attributes take the leading number or a default, flag attributes the leading number or 0. Each
 * load replaces the previous level's contents.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/DrawableImage.h"
#include "game/Game.h"
#include "level/Box.h"
#include "level/Home.h"
#include "support/LevelGame.h"
#include "level/Map.h"
#include "level/TutorialBox.h"
#include "progress/PlayerProgress.h"

namespace {

// Casts the body to a CollisionBox without a check, so it only suits entities whose body is one.
const Rect& rectOf(const Entity& entity) { return static_cast<const CollisionBox&>(*entity.body).rect; }

class LevelFactoryTest : public ::testing::Test {
protected:
    LevelGame level;
};

TEST_F(LevelFactoryTest, BoxAttributesAreReadAsIntegersAndFlags)
{
    struct Case {
        const char* attributes;
        double x, y;
        int bodyWidth, bodyHeight;
        bool hidden;
    };
    // Width pads up to a multiple of 32 (40 and 33 to 64) and height pads the same way then loses
    // 2 (20 and 1 to 30, 64 to 62); " +8" reads as 8, "3abc" as 3 and so true, "yes" as no number
    // and so false.
    const Case cases[] = {
        // Sizes padded to whole tiles; the body starts 2 px below y.
        {"x=\"10\" y=\"20\" width=\"40\" height=\"20\"", 10, 22, 64, 30, false},
        {"height=\"64\" y=\"-5\" width=\"64\" x=\"-7\"", -7, -3, 64, 62, false},
        // I: the leading number, or the default when there is none.
        {"x=\"12abc\" y=\"abc\" width=\"32\" height=\"32\"", 12, 2, 32, 30, false},
        {"x=\" +8\" width=\"33\" height=\"1\"", 8, 2, 64, 30, false},
        // A: the leading number, 0 when there is none.
        {"width=\"32\" height=\"32\" invisible=\"1\"", 0, 2, 32, 30, true},
        {"width=\"32\" height=\"32\" invisible=\"3abc\"", 0, 2, 32, 30, true},
        {"width=\"32\" height=\"32\" invisible=\"yes\"", 0, 2, 32, 30, false},
        // Unknown attributes are ignored.
        {"width=\"32\" height=\"32\" colour=\"red\"", 0, 2, 32, 30, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        level.loadText(levelWith(std::string("<Box ") + c.attributes + "/>"));
        Map& map = level.map();
        ASSERT_EQ(map.entities.size(), 1u);
        const Entity& box = *map.entities[0];
        const Rect& body = rectOf(box);
        EXPECT_EQ(body.x, c.x);
        EXPECT_EQ(body.y, c.y);
        EXPECT_EQ(body.width, c.bodyWidth);
        EXPECT_EQ(body.height, c.bodyHeight);
        EXPECT_EQ(box.hidden, c.hidden);
        EXPECT_TRUE(box.solid);
    }
}

TEST_F(LevelFactoryTest, CreatureKindsAreLookedUpByLowerCasedKey)
{
    level.loadText(levelWith("<Quorble type=\"Wheelie\" x=\"5\" y=\"6\"/>"
                             "<Quorble type=\"FAT\"/>"
                             "<Quorble x=\"1\"/>"
                             "<Quorble type=\"NoSuchKind\"/>"));
    Map& map = level.map();
    auto& kinds = level.game->creatureKinds;
    ASSERT_EQ(map.creatures.size(), 4u);
    // "Wheelie" resolves to the kind stored under "wheelie".
    EXPECT_EQ(map.creatures[0]->type, &kinds.at("wheelie"));
    EXPECT_EQ(map.creatures[0]->type->name, "wheelie");
    EXPECT_EQ(map.creatures[0]->position.x, 5.0);
    EXPECT_EQ(map.creatures[0]->position.y, 6.0);
    EXPECT_EQ(map.creatures[1]->type, &kinds.at("fat"));
    // A missing type inserts a default kind under "", an unknown one under its lower-cased key.
    ASSERT_EQ(kinds.count(""), 1u);
    EXPECT_EQ(map.creatures[2]->type, &kinds.at(""));
    ASSERT_EQ(kinds.count("nosuchkind"), 1u);
    // The unknown kind is created under "nosuchkind" with the default name "quorble".
    EXPECT_EQ(map.creatures[3]->type->name, "quorble");
    EXPECT_EQ(kinds.count("NoSuchKind"), 0u);
}

TEST_F(LevelFactoryTest, RunTimeCreaturesKeepTheirKeyAsGiven)
{
    Map& map = level.map();
    Quorble* creature = map.addQuorble("Wheelie", 3, 4);
    // addQuorble uses the key as given, so "Wheelie" makes a new default kind instead of finding
    // "wheelie".
    EXPECT_EQ(creature->type->name, "quorble") << "no lower-casing at run time";
    EXPECT_EQ(level.game->creatureKinds.count("Wheelie"), 1u);
    EXPECT_EQ(map.creatures.back().get(), creature);
}

TEST_F(LevelFactoryTest, GroupsAreInterchangeableAndReadInDocumentOrder)
{
    level.loadText("<Map><Entities><Box x=\"0\" width=\"32\" height=\"32\"/></Entities>"
                   "<Other><Box x=\"99\" width=\"32\" height=\"32\"/></Other>"
                   "<Quorbles><Box x=\"64\" width=\"32\" height=\"32\"/><Goal x=\"200\" y=\"0\"/>"
                   "<Unknown/><Quorble x=\"1\"/></Quorbles>"
                   "<Entities><Quorble x=\"2\"/><Box x=\"128\" width=\"32\" height=\"32\"/></Entities></Map>");
    Map& map = level.map();
    // The Box inside Other and the Unknown element are skipped; Entities and Quorbles groups both
    // yield boxes, goals and creatures in document order: boxes at 0 and 64, the goal, the box at
    // 128.
    ASSERT_EQ(map.entities.size(), 4u);
    EXPECT_EQ(rectOf(*map.entities[0]).x, 0.0);
    EXPECT_EQ(rectOf(*map.entities[1]).x, 64.0);
    EXPECT_NE(dynamic_cast<Home*>(map.entities[2].get()), nullptr);
    EXPECT_EQ(rectOf(*map.entities[3]).x, 128.0);
    ASSERT_EQ(map.creatures.size(), 2u);
    EXPECT_EQ(map.creatures[0]->position.x, 1.0);
    EXPECT_EQ(map.creatures[1]->position.x, 2.0);
}

TEST_F(LevelFactoryTest, GoalIsANonSolidBodyOfItsSprite)
{
    level.loadText(levelWith("<Goal x=\"100\" y=\"-50\"/>"));
    Map& map = level.map();
    ASSERT_EQ(map.entities.size(), 1u);
    const Entity& goal = *map.entities[0];
    EXPECT_FALSE(goal.solid);
    EXPECT_EQ(rectOf(goal).x, 100.0);
    EXPECT_EQ(rectOf(goal).y, -50.0);
    EXPECT_EQ(rectOf(goal).width, 128);
    // The goal becomes a Home whose body is 128 by 252 at its x and y.
    EXPECT_EQ(rectOf(goal).height, 252);
}

TEST_F(LevelFactoryTest, SwitchChildrenAreMadeBeforeTheSwitchAndImagesGoToTheirLists)
{
    level.loadText(levelWith("<Switch x=\"0\" y=\"0\" dir=\"1\"><Box x=\"32\" width=\"32\" height=\"32\"/>"
                             "<!-- note --><DrawableImage image_name=\"right\" x=\"3\" background=\"0\"/></Switch>"));
    Map& map = level.map();
    ASSERT_GE(map.entities.size(), 1u);
    // The Box inside the Switch lands at index 0, before the switch itself; the comment child is
    // skipped and the image goes to the foreground list.
    EXPECT_NE(dynamic_cast<Box*>(map.entities[0].get()), nullptr) << "the child comes first";
    EXPECT_EQ(rectOf(*map.entities[0]).x, 32.0);
    ASSERT_EQ(map.foregroundImages.size(), 1u);
    EXPECT_EQ(map.foregroundImages[0]->position.x, 3.0);
}

TEST_F(LevelFactoryTest, ImageLoaderMakesFileImagesAndArrows)
{
    level.loadText(levelWith("<DrawableImage file_name=\"sign.png\" image_name=\"left\" x=\"10\" y=\"20\" "
                             "frames=\"-3\" animation_speed=\"nan\" width=\"40\" height=\"30\"/>"
                             "<DrawableImage image_name=\"up\" x=\"1\"/>"
                             "<DrawableImage image_name=\"right\" x=\"7\" background=\"x\"/>"));
    Map& map = level.map();
    // file_name and image_name on one element give two images.
    ASSERT_EQ(map.backgroundImages.size(), 2u) << "a file image and an arrow from one element";
    // Frame count is not range-checked: -3 stays.
    EXPECT_EQ(map.backgroundImages[0]->frameCount, -3);
    EXPECT_EQ(map.backgroundImages[0]->frameSize.w, 40);
    EXPECT_EQ(map.backgroundImages[0]->speed, 1.0 / 30.0) << "a NaN speed keeps the default";
    // The arrows take different source x positions: 817 for "up", 1 for "right".
    EXPECT_EQ(map.backgroundImages[1]->sourceOrigin.x, 817);
    ASSERT_EQ(map.foregroundImages.size(), 1u) << "background as A: no number gives 0";
    EXPECT_EQ(map.foregroundImages[0]->sourceOrigin.x, 1);
}

TEST_F(LevelFactoryTest, DecorationsTakeTheirSizeAndListFromTheElement)
{
    level.loadText("<Map><Images><tree x=\"5\" y=\"6\" width=\"55\" height=\"96\" mirrored_h=\"1\"/>"
                   "<owl background=\"0\"/><Tree width=\"10\" height=\"10\"/></Images></Map>");
    Map& map = level.map();
    ASSERT_EQ(map.backgroundImages.size(), 2u);
    auto* tree = dynamic_cast<DrawableImage*>(map.backgroundImages[0].get());
    ASSERT_NE(tree, nullptr);
    // Decoration names are looked up case-sensitively; "tree" gives source x 265, takes the
    // element's draw size, and mirrored_h sets mirrorX only.
    EXPECT_EQ(tree->sourceOrigin.x, 265);
    EXPECT_EQ(tree->drawSize.w, 55);
    EXPECT_TRUE(tree->mirrorX);
    EXPECT_FALSE(tree->mirrorY);
    auto* unknown = map.backgroundImages[1].get();
    EXPECT_EQ(unknown->frameSize.w, 0) << "names are case-sensitive: an unknown name shows nothing";
    ASSERT_EQ(map.foregroundImages.size(), 1u);
    EXPECT_EQ(map.foregroundImages[0]->drawSize.w, 0) << "no size given, drawn with zero size";
}

TEST_F(LevelFactoryTest, TutorialGivesAHintBoxWithItsLinesOutsideArcadeMode)
{
    const std::string lesson = levelWith("<Tutorial image_name=\"right\"><Line text=\"one\"/>"
                                         "<Line text=\"two\" x=\"1\"/><Other/></Tutorial>");
    level.game->setArcadeMode(true);
    level.loadText(lesson);
    // In arcade mode a Tutorial element makes no box.
    EXPECT_EQ(level.map().tutorialBox, nullptr);

    level.game->setArcadeMode(false);
    level.loadText(lesson);
    Map& map = level.map();
    ASSERT_NE(map.tutorialBox, nullptr);
    EXPECT_TRUE(map.tutorialBox->isActive());
    EXPECT_NE(map.tutorialBox->sample, nullptr);
    ASSERT_EQ(map.tutorialBox->lines.size(), 2u);
    // Only Line children count; Other is ignored.
    EXPECT_EQ(map.tutorialBox->lines[1], "two");
}

TEST_F(LevelFactoryTest, BoundsGrowOverAllEntitiesThenByTheMargin)
{
    level.loadText(levelWith("<Box x=\"100\" y=\"100\" width=\"64\" height=\"64\"/>"
                             "<Box x=\"-200\" y=\"0\" width=\"32\" height=\"32\"/>"
                             "<Box x=\"300\" y=\"500\" width=\"32\" height=\"32\"/>"));
    const Rect& bounds = level.map().bounds().rect;
    // Entities span x -200..332 and y 2..532 (bodies start 2 px low).
    EXPECT_EQ(bounds.x, -200.0 - 256);
    EXPECT_EQ(bounds.y, 2.0 - 512);
    EXPECT_EQ(bounds.width, 532 + 512);
    EXPECT_EQ(bounds.height, 530 + 512);
    const Camera& camera = level.map().camera;
    // 480/1032 is about 0.465 and 320/930 about 0.344, so the height decides.
    EXPECT_DOUBLE_EQ(camera.getZoom(), std::min(480.0 / (500 + 532), 320.0 / (400 + 530)));
    // The height decides the zoom: the narrower level stands in the middle of the view.
    EXPECT_DOUBLE_EQ(camera.position().x + camera.visibleSize().x / 2.0, (-200.0 + 332.0) / 2.0);
    // Centred on x 66, the view is wider than the level and starts further left than the 250
    // margin.
    EXPECT_LT(camera.position().x, -200.0 - 250);
}

TEST_F(LevelFactoryTest, AWideLevelStartsAtTheMarginLeftOfItsFirstObject)
{
    level.loadText(levelWith("<Box x=\"-200\" y=\"0\" width=\"32\" height=\"32\"/>"
                             "<Box x=\"1800\" y=\"100\" width=\"32\" height=\"32\"/>"));
    const Camera& camera = level.map().camera;
    // 480/2532 is about 0.19, far below the height's ratio, so the width decides and the view
    // starts 250 left of the first box at -200.
    EXPECT_DOUBLE_EQ(camera.getZoom(), 480.0 / (500 + 2032)) << "the width decides the zoom";
    EXPECT_EQ(camera.position().x, -200.0 - 250);
}

TEST_F(LevelFactoryTest, CreaturesWithoutEntitiesKeepTheConstructionFraming)
{
    level.loadText(levelWith("<Quorble x=\"100\" y=\"100\"/>"));
    Map& map = level.map();
    // Creatures alone do not set the bounds: they keep the construction values, a 7000-wide world
    // from -3500, with zoom 0.5 at x 0.
    EXPECT_EQ(map.bounds().rect.x, -3500.0);
    EXPECT_EQ(map.bounds().rect.y, 3500.0);
    EXPECT_EQ(map.bounds().rect.width, 7000);
    EXPECT_EQ(map.camera.getZoom(), 0.5);
    EXPECT_EQ(map.camera.position().x, 0.0);
}

TEST_F(LevelFactoryTest, LoadingCountsALevelStartAndClearsThePreviousLevel)
{
    const int32_t before = level.progress->statistics().levels_started;
    level.loadText(levelWith("<Box width=\"32\" height=\"32\"/><Quorble/>"));
    level.map().addScore(30);
    level.loadText(levelWith("<Quorble/>"));
    // Each load adds one to levels_started.
    EXPECT_EQ(level.progress->statistics().levels_started, before + 2);
    EXPECT_EQ(level.map().entities.size(), 0u);
    EXPECT_EQ(level.map().creatures.size(), 1u);
    // The second load drops the first level's box and resets its score of 30 to 0.
    EXPECT_EQ(level.map().score(), 0);
}

} // namespace
