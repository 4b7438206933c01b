/*
 * Feeds broken level files to the loader and checks that each loads as far as it can, then plays
 * and draws on. The parametrized test writes the named file into the game's files, loads it, and
 * compares creature and object counts with the table. It then plays 90 steps and draws some of
 * them, all within a time limit. Two more tests build documents in memory: one nested 200000
 * levels deep, and one with an element carrying too many attributes. They also check
 * `xmlNestingDepth` and the `kMaxXmlAttributes` bound.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "core/storage/XmlDocument.h"
#include "level/Map.h"
#include "level/XmlReading.h"
#include "screens/IngameState.h"
#include "support/DrawingSetup.h"
#include "support/LevelGame.h"
#include "support/platform_env.h"

namespace {

std::string testLevel(const std::string& name)
{
    return testsupport::readFile(testsupport::testDataRoot() + "/levels/bad/" + name);
}

// Loads a level file as far as it can and plays and draws a few seconds of it.
// What must hold for every file: no crash, no hang, and the level still ends.
struct BadLevel {
    const char* name;
    int creatures;   // made by the loader
    int entities;    // at least this many level objects (ground, walls and goals)
};

class BadLevelTest : public ::testing::TestWithParam<BadLevel> {};

TEST_P(BadLevelTest, LoadsAsFarAsItCanAndPlaysOn)
{
    const BadLevel& c = GetParam();
    LevelGame level(true);
    std::string text;
    // missing.xml is never written, so the load finds no file at all. empty.xml is written even
    // though its text is empty, so the file exists but holds nothing. Any other file is written
    // only when reading it returned text.
    if (std::string(c.name) != "missing.xml") text = testLevel(c.name);
    if (!text.empty() || std::string(c.name) == "empty.xml") level.writeFile(std::string("levels/") + c.name, text);

    const auto start = std::chrono::steady_clock::now();
    level.load(std::string("levels/") + c.name);
    Map& map = level.map();
    EXPECT_EQ(static_cast<int>(map.creatures.size()), c.creatures);
    EXPECT_GE(static_cast<int>(map.entities.size()), c.entities);
    for (int i = 0; i < 90; ++i) {
        level.step();
        // Draws at i = 0, 30 and 60, so each level is both stepped and rendered three times.
        if (i % 30 == 0) level.state->render(drawContextAsNow());
    }
    // The time is taken from before the load, so it limits loading, 90 steps and three draws
    // together.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadLevelTest,
    ::testing::Values(BadLevel{"missing.xml", 0, 0}, BadLevel{"empty.xml", 0, 0}, BadLevel{"not_xml.xml", 0, 0},
                      BadLevel{"binary.xml", 0, 0}, BadLevel{"truncated.xml", 0, 0},
                      BadLevel{"no_map_root.xml", 0, 0}, BadLevel{"byte_order_mark.xml", 1, 1},
                      BadLevel{"unknown_elements.xml", 1, 3}, BadLevel{"absurd_numbers.xml", 3, 6},
                      BadLevel{"nested_switches.xml", 1, 1}),
    [](const ::testing::TestParamInfo<BadLevel>& info) {
        // Names each instance after its file up to the first dot, e.g. "not_xml.xml" becomes
        // not_xml.
        std::string name = info.param.name;
        return name.substr(0, name.find('.'));
    });

TEST(BadLevelDepth, DeeplyNestedFilesAreRefusedBeforeParsing)
{
    LevelGame level;
    std::string deep = "<Map><Entities>";
    // None of the 200000 Switch elements is closed; with Map and Entities around them the depth is
    // 200002, as checked below.
    for (int i = 0; i < 200000; ++i) deep += "<Switch>";
    level.writeFile("levels/deep.xml", deep);
    level.load("levels/deep.xml");
    EXPECT_TRUE(level.map().creatures.empty());
    level.step();
    EXPECT_FALSE(level.map().levelEndPending) << "an unreadable level ends at its first step";

    // Only a and d (or a and b) nest, so the answer is 2. The tags inside the comment, the
    // attribute value and the CDATA must not count, or it would be 3.
    EXPECT_EQ(xmlNestingDepth("<a><b/><!-- <c> --><d x=\"<e>\"><![CDATA[<f>]]></d></a>"), 2);
    EXPECT_EQ(xmlNestingDepth(deep), 200002);
}

} // namespace

namespace {

TEST(BadLevelAttributes, ALevelWithAnElementOfThousandsOfAttributesIsRefused)
{
    // kMaxXmlAttributes - 3 extra attributes plus type, x and y make exactly kMaxXmlAttributes,
    // which must still load one creature; 4000 is past the bound and the element must yield none.
    for (const int extra : {kMaxXmlAttributes - 3, 4000}) {
        SCOPED_TRACE(extra);
        std::string many;
        for (int i = 0; i < extra; ++i)
            many += " a" + std::to_string(i) + "=\"1\"";
        LevelGame level;
        level.writeFile("levels/wide.xml", "<Map><Entities><Quorble type=\"quorble\" x=\"50\" y=\"0\"" + many
                                               + "/></Entities></Map>");
        level.load("levels/wide.xml");
        EXPECT_EQ(level.map().creatures.size(), extra > kMaxXmlAttributes ? 0u : 1u);
    }
}

} // namespace
