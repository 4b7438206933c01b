/*
 * Tests how creature kinds are read from XML. A default-built QuorbleType gives the baseline. Each
 * other test writes one file under the test environment's user root and builds a kind from that
 * file's relative path. The tests cover elements found at any depth, later values overwriting
 * earlier ones, collision offsets, animation records, the several ways numbers are parsed, and
 * files that cannot be read leaving the defaults in place.
 */
#include <gtest/gtest.h>

#include <string>

#include "level/QuorbleType.h"
#include "support/platform_env.h"

namespace {

class QuorbleTypeTest : public ::testing::Test {
protected:
    // The constructor is given only the relative path, so this helper relies on it being resolved
    // under the environment's user root. Each call overwrites the same file.
    QuorbleType read(const std::string& text)
    {
        testsupport::writeFile(env.userRoot() + "/xml/quorbles/kind.xml", text);
        return QuorbleType("xml/quorbles/kind.xml");
    }
    testsupport::PlatformEnv env;
};

TEST_F(QuorbleTypeTest, DefaultsMatchTheDefaultPrototype)
{
    const QuorbleType kind;
    EXPECT_EQ(kind.name, "quorble");
    EXPECT_EQ(kind.moveSpeed, 1.0);
    EXPECT_EQ(kind.jumpHeight, 30.0);
    EXPECT_EQ(kind.fallSpeed, 2.0);
    EXPECT_EQ(kind.breath, 20.0);
    EXPECT_EQ(kind.collisionWidth, 32);
    EXPECT_EQ(kind.collisionHeight, 64);
    EXPECT_EQ(kind.points, 10);
    EXPECT_EQ(kind.waterCollision, 2);
    EXPECT_EQ(kind.soundJump1, 1);
    EXPECT_EQ(kind.soundJump2, 2);
    EXPECT_EQ(kind.soundJump4, 3);
    EXPECT_EQ(kind.soundGoal, 4);
    EXPECT_EQ(kind.soundDie, 5);
    // The Die animation is a 64-wide strip of 3 frames at 320,448.
    const QuorbleAnimation& die = kind.animations[QuorbleType::Die];
    EXPECT_EQ(die.frames, 3);
    EXPECT_EQ(die.x, 320);
    EXPECT_EQ(die.y, 448);
    EXPECT_EQ(die.width, 64);
    EXPECT_EQ(kind.animations[QuorbleType::Jump].x, 32);
    EXPECT_EQ(kind.animations[QuorbleType::Walk].frames, 2);
}

TEST_F(QuorbleTypeTest, EveryElementAtAnyDepthIsRead)
{
    // The root itself is tested like any other element.
    QuorbleType rootOnly = read("<Attributes walks_on_wall=\"1\"/>");
    EXPECT_TRUE(rootOnly.walksOnWall);
    EXPECT_EQ(rootOnly.name, "quorble");
    EXPECT_EQ(rootOnly.moveSpeed, 1.0);

    QuorbleType nested = read("<Outer><Deep><Quorble name=\"deep\"><Sounds die=\"9\"/></Quorble></Deep>"
                              "<Attributes points=\"7\"/><Attributes points=\"8\"/></Outer>");
    EXPECT_EQ(nested.name, "deep");
    EXPECT_EQ(nested.soundDie, 9);
    // Both Attributes elements are read, and the later 8 wins over 7.
    EXPECT_EQ(nested.points, 8) << "later occurrences overwrite earlier ones";
}

TEST_F(QuorbleTypeTest, CollisionOffsetsAddAcrossElementsInXAndReplaceInY)
{
    QuorbleType kind = read("<Quorble><CollisionBox xoffset=\"4\" yoffset=\"4\" width=\"20\"/>"
                            "<CollisionBox xoffset=\"6\" yoffset=\"6\" height=\"70000\"/></Quorble>");
    // x offsets add up, 4 + 6 = 10, while y takes only the last value, 6.
    EXPECT_EQ(kind.collisionOffset.x, 10.0);
    EXPECT_EQ(kind.collisionOffset.y, 6.0);
    EXPECT_EQ(kind.collisionWidth, 20);
    // 70000 is truncated to 16 bits, giving 70000 - 65536 = 4464.
    EXPECT_EQ(kind.collisionHeight, static_cast<int16_t>(70000)) << "stored in 16 bits";
}

TEST_F(QuorbleTypeTest, AnimationRecordsByNameWithUnknownNamesMeaningStand)
{
    QuorbleType kind = read("<Quorble><Animations><Run frames=\"5\" x_offset=\"7\"/>"
                            "<Die frames=\"4\" height=\"32\"/><!-- comment --></Animations></Quorble>");
    // "Run" is not a known name, so its values go to Stand. Attributes it lacks, such as width,
    // keep Stand's default of 32.
    EXPECT_EQ(kind.animations[QuorbleType::Stand].frames, 5);
    EXPECT_EQ(kind.animations[QuorbleType::Stand].x, 7);
    EXPECT_EQ(kind.animations[QuorbleType::Stand].width, 32) << "absent attributes keep their value";
    EXPECT_EQ(kind.animations[QuorbleType::Die].frames, 4);
    EXPECT_EQ(kind.animations[QuorbleType::Die].height, 32);
    EXPECT_EQ(kind.animations[QuorbleType::Die].x, 320);
}

TEST_F(QuorbleTypeTest, NumbersAreReadInTheirFourWays)
{
    struct Case {
        const char* attributes;
        double moveSpeed;
        int32_t points;
        int32_t waterCollision;
        bool autoJump;
    };
    // There are four kinds of value. moveSpeed reads a leading decimal, and keeps 1.0 for text,
    // nan or inf. points reads a leading integer, keeps 10 for text, and clamps overflow to the
    // int32 maximum. waterCollision becomes 0 for text and skips leading spaces. autoJump is true
    // for "2" and false for "0x1".
    const Case cases[] = {
        {"move_speed=\"fast\" water_collision=\"fast\"", 1.0, 10, 0, false},
        {"move_speed=\"2.5x\" points=\"12abc\" water_collision=\" 3\"", 2.5, 12, 3, false},
        {"points=\"abc\" auto_jump=\"2\"", 1.0, 10, 2, true},
        {"move_speed=\"nan\" points=\"-4\" auto_jump=\"0x1\"", 1.0, -4, 2, false},
        {"move_speed=\"inf\" points=\"99999999999\"", 1.0, 2147483647, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        QuorbleType kind = read(std::string("<Attributes ") + c.attributes + "/>");
        EXPECT_EQ(kind.moveSpeed, c.moveSpeed);
        EXPECT_EQ(kind.points, c.points);
        EXPECT_EQ(kind.waterCollision, c.waterCollision);
        EXPECT_EQ(kind.autoJump, c.autoJump);
    }
}

TEST_F(QuorbleTypeTest, TheOddSpellingOfWalkingThroughWallsIsTheOneRead)
{
    // Only the "trough" spelling sets the flag. The correctly spelled attribute is ignored.
    EXPECT_TRUE(read("<Attributes walks_trough_wall=\"1\"/>").walksThroughWall);
    EXPECT_FALSE(read("<Attributes walks_through_wall=\"1\"/>").walksThroughWall);
}

TEST_F(QuorbleTypeTest, UnreadableFilesKeepTheDefaults)
{
    // Empty text, non-XML text, an unclosed tag and mismatched tags, as well as a path with no
    // file at all, all leave the defaults.
    for (const char* text : {"", "not xml at all", "<Quorble name=\"x\"", "<a><b></a>"}) {
        SCOPED_TRACE(text);
        QuorbleType kind = read(text);
        EXPECT_EQ(kind.name, "quorble");
        EXPECT_EQ(kind.points, 10);
    }
    QuorbleType missing("xml/quorbles/none.xml");
    EXPECT_EQ(missing.name, "quorble");
}

} // namespace
