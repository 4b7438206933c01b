#include <gtest/gtest.h>

#include <string>

#include "progress/Achievements.h"
#include "progress/Eggs.h"
#include "progress/Trophies.h"
#include "ProgressFixture.h"

namespace {

using CollectionsTest = ProgressTest;

TEST_F(CollectionsTest, TrophyDefinitionsAndProgress)
{
    roots.writeData("xml/entities/trophies.xml",
                    "<QuorbleTrophies>\n"
                    "  <Trophy description=\"first\" name=\"Backwards\"/>\n"
                    "  <Trophy/>\n"
                    "  <Trophy name=\"Plain\"/>\n"
                    "  <Trophy name=\"Twin\" image=\"one\" description=\"d1\"/>\n"
                    "  <Trophy name=\"Twin\" image=\"two\"/>\n"
                    "  <Other name=\"x\"/>\n"
                    "</QuorbleTrophies>");
    roots.writeUser("xml/persistence/trophies.xml",
                    "<QuorbleTrophies><Trophy name=\"Twin\" found=\"1\"/><Trophy found=\"1\" name=\"Plain\"/>"
                    "<Trophy name=\"Unknown\" found=\"1\"/><Trophy name=\"plain\" found=\"1\"/></QuorbleTrophies>");
    TrophyList list;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "Plain");
    EXPECT_EQ(list[0].description, "No Description Available");
    EXPECT_EQ(list[0].image, "trophy.png");
    EXPECT_FALSE(list[0].found);
    EXPECT_EQ(list[1].image, "one");
    EXPECT_EQ(list[1].description, "d1");
    EXPECT_TRUE(list[1].found);
    EXPECT_FALSE(list[2].found);   // only the first record of a name
    EXPECT_EQ(list.find("Twin"), &list[1]);
    EXPECT_EQ(list.find("twin"), nullptr);
    EXPECT_EQ(list.foundCount(), 1);
    EXPECT_EQ(list.percentFound(), 3333);

    list[0].found = true;
    list.save();
    EXPECT_EQ(roots.readUser("xml/persistence/trophies.xml"),
              "<?xml version=\"1.0\" ?>\n<QuorbleTrophies>\n"
              "    <Trophy name=\"Plain\" found=\"1\" />\n"
              "    <Trophy name=\"Twin\" found=\"1\" />\n"
              "    <Trophy name=\"Twin\" found=\"0\" />\n"
              "    <Trophy name=\"Unknown\" found=\"1\" />\n"
              "    <Trophy name=\"plain\" found=\"1\" />\n"
              "</QuorbleTrophies>\n") << "records of names the list does not define are kept";
}

TEST_F(CollectionsTest, TrophyPercentages)
{
    const struct { int defined; int found; int32_t percent; } cases[] = {
        {7, 3, 4285}, {0, 0, 0}, {4, 4, 10000}, {3, 1, 3333},
    };
    for (const auto& c : cases) {
        std::string defs = "<QuorbleTrophies>", found = "<QuorbleTrophies>";
        for (int i = 0; i < c.defined; ++i) {
            defs += "<Trophy name=\"t" + std::to_string(i) + "\"/>";
            if (i < c.found)
                found += "<Trophy name=\"t" + std::to_string(i) + "\" found=\"1\"/>";
        }
        roots.writeData("xml/entities/trophies.xml", defs + "</QuorbleTrophies>");
        roots.writeUser("xml/persistence/trophies.xml", found + "</QuorbleTrophies>");
        TrophyList list;
        EXPECT_EQ(list.percentFound(), c.percent) << c.defined << " " << c.found;
    }
}

TEST_F(CollectionsTest, NoDefinitionsMeansNoTrophiesAndNoProgressRead)
{
    roots.writeUser("xml/persistence/trophies.xml", "<QuorbleTrophies><Trophy name=\"A\" found=\"1\"/></QuorbleTrophies>");
    ::testing::internal::CaptureStderr();
    TrophyList list;
    const std::string trace = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(list.percentFound(), 0);
    EXPECT_NE(trace.find("Can not read XML file."), std::string::npos);
}

TEST_F(CollectionsTest, EggsMatchedByName)
{
    roots.writeUser("xml/persistence/eggs.xml",
                    "<QuorbleEggs><Egg name=\"42\" found=\"1\"/><Egg name=\"101\" found=\"1\"/>"
                    "<Egg found=\"1\" name=\"7\"/><Egg name=\"042\" found=\"1\"/><Egg name=\"3\" found=\"0\"/></QuorbleEggs>");
    EggList eggs;
    EXPECT_EQ(eggs.count(), 100);
    EXPECT_EQ(eggs.foundCount(), 1);
    EXPECT_TRUE(eggs.eggs[41]->found);
    EXPECT_EQ(eggs.eggs[41]->name, "42");
    EXPECT_EQ(eggs.eggs[99]->name, "100");
    EXPECT_EQ(eggs.eggs[0]->description, "");
    eggs.save();
    const std::string file = roots.readUser("xml/persistence/eggs.xml");
    EXPECT_EQ(file.rfind("<?xml version=\"1.0\" ?>\n<QuorbleEggs>\n    <Egg name=\"1\" found=\"0\" />\n", 0), 0u) << file;
    EXPECT_NE(file.find("<Egg name=\"42\" found=\"1\" />"), std::string::npos);
    EXPECT_NE(file.find("<Egg name=\"100\" found=\"0\" />\n    <Egg name=\"101\" found=\"1\" />\n"
                        "    <Egg name=\"042\" found=\"1\" />\n</QuorbleEggs>\n"),
              std::string::npos) << "eggs the list does not define are kept after its own";
}

// A stand-in for an achievement a later version may define.
class AlwaysAchieved : public Achievement {
public:
    bool check(uint32_t) override { return true; }
};

TEST_F(CollectionsTest, AchievementsAreEmptyAndTheCheckChangesNothing)
{
    AchievementList list = loadAchievements();
    EXPECT_EQ(list.size(), 0u);
    checkAchievements(list, 1);
    checkAchievements(list, 3);
    checkAchievements(nullptr, 3);   // no player progress: nothing to reach
    list.save();
    EXPECT_EQ(roots.readUser("xml/persistence/achievements.xml"),
              "<?xml version=\"1.0\" ?>\n<QuorbleAchievements />\n");
}

TEST_F(CollectionsTest, AchievementFileAndEventCheckRules)
{
    AchievementList list;
    auto first = std::make_unique<AlwaysAchieved>();
    first->name = "Done";
    first->triggers = {2};
    auto second = std::make_unique<Achievement>();
    second->name = "Open";
    second->triggers = {1};
    list.achievements.push_back(std::move(first));
    list.achievements.push_back(std::move(second));
    roots.writeUser("xml/persistence/achievements.xml",
                    "<QuorbleAchievements><Achievement name=\"Done\" completed=\"1\" unlocked=\"1\" visible=\"1\"/>"
                    "<Achievement name=\"Open\" completed=\"0\"/></QuorbleAchievements>");
    applyAchievementFile(list);
    EXPECT_TRUE(list.achievements[0]->completed);
    EXPECT_FALSE(list.achievements[0]->active);
    EXPECT_TRUE(list.achievements[1]->active);

    list.achievements[0]->active = true;
    checkAchievements(list, 1);   // no shared bit: nothing
    EXPECT_FALSE(list.achievements[1]->visible);
    checkAchievements(list, 3);   // the first record that is not completed opens
    EXPECT_TRUE(list.achievements[1]->visible);
    EXPECT_TRUE(list.achievements[1]->unlocked);
    list.save();
    EXPECT_EQ(roots.readUser("xml/persistence/achievements.xml"),
              "<?xml version=\"1.0\" ?>\n<QuorbleAchievements>\n"
              "    <Achievement name=\"Done\" completed=\"1\" unlocked=\"1\" visible=\"1\" />\n"
              "    <Achievement name=\"Open\" completed=\"0\" unlocked=\"1\" visible=\"1\" />\n"
              "</QuorbleAchievements>\n");
}

} // namespace
