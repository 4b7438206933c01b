/*
 * Checks the collision shapes and their owner: axis-aligned boxes, a horizontal bottom limit, and
 * Collidable, which holds one body and asks it about another's. Each test builds shapes directly
 * and compares the answers at boundary cases where touching does or does not count. Boxes are
 * placed through setPosition, so a set offset is added to the requested position.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/Collision.h"

namespace {

// Builds the box at the origin and then moves it with setPosition; width and height default to 10.
std::unique_ptr<CollisionBox> box(double x, double y, int w = 10, int h = 10)
{
    auto b = std::make_unique<CollisionBox>(0, 0, w, h);
    b->setPosition(x, y);
    return b;
}

TEST(CollisionBox, BoxesTouchingAtEdgeOrCornerCollide)
{
    struct Case { double x, y; bool hit; };
    // Each case places a 10 by 10 box against one at the origin: a shift of exactly 10 leaves
    // edges or corners touching and counts as a hit, while 10.01 opens a gap.
    const Case cases[] = {
        {10, 10, true}, {10, 0, true}, {0, 10, true}, {-10, -10, true}, {5, 5, true},
        {10.01, 0, false}, {0, 10.01, false}, {-10.01, 0, false}, {0, -10.01, false},
    };
    const auto a = box(0, 0);
    for (const Case& c : cases) {
        const auto b = box(c.x, c.y);
        EXPECT_EQ(a->intersects(*b), c.hit) << c.x << ", " << c.y;
        // Checked both ways round, because the answer must not depend on which box is asked.
        EXPECT_EQ(b->intersects(*a), c.hit) << "reversed " << c.x << ", " << c.y;
    }
}

TEST(CollisionBox, OffsetMovesTheRectangleAndGettersTruncate)
{
    CollisionBox b(1, 2, 30, 40);
    EXPECT_EQ(b.getType(), 0);
    EXPECT_EQ(b.getX(), 1);
    EXPECT_EQ(b.getY(), 2);
    b.offset = Vector2(5, -3);
    // setPosition adds the offset: (100, 200) plus (5, -3) gives (105, 197).
    b.setPosition(100, 200);
    EXPECT_EQ(b.rect.x, 105.0);
    EXPECT_EQ(b.rect.y, 197.0);
    EXPECT_EQ(b.getX(), 105);
    EXPECT_EQ(b.getY(), 197);
    EXPECT_EQ(b.getPosition().x, 105.0);

    b.setPosition(-0.5, 0.75);   // 4.5 and -2.25 with the offset
    EXPECT_EQ(b.getX(), 4);
    EXPECT_EQ(b.getY(), -2);     // toward zero, not down

    // setSize stores integer width and height truncated toward zero (10.9 to 10, -2.7 to -2), and
    // getSize reads them back as doubles.
    b.setSize(10.9, -2.7);
    EXPECT_EQ(b.rect.width, 10);
    EXPECT_EQ(b.rect.height, -2);
    EXPECT_EQ(b.getSize().x, 10.0);
    EXPECT_EQ(b.getSize().y, -2.0);
}

TEST(CollisionBox, ContainsIncludesAllEdges)
{
    // A 64-pixel box at (100, 50) spans 100 to 164 across and 50 to 114 down, both ends included.
    const auto b = box(100, 50, 64, 64);
    EXPECT_TRUE(b->contains(100, 50));
    EXPECT_TRUE(b->contains(164, 114));
    EXPECT_FALSE(b->contains(164.001, 60));
    EXPECT_FALSE(b->contains(99.999, 60));
}

TEST(CollisionBottomLimit, BoxTouchesOnlyWhenItsBottomIsStrictlyBelowTheLine)
{
    CollisionBottomLimit water(100);
    EXPECT_EQ(water.getType(), 1);
    // The box bottom is y + height: 80 + 20 = 100 sits on the line and misses, while 80.5 + 20 =
    // 100.5 hits.
    EXPECT_FALSE(water.intersects(*box(0, 80, 10, 20)));    // bottom exactly on the line
    EXPECT_TRUE(water.intersects(*box(0, 80.5, 10, 20)));
    EXPECT_TRUE(water.intersects(*box(0, 500, 10, 20)));    // deep below
    EXPECT_FALSE(water.intersects(*box(0, -500, 10, 20)));
    // Two limits never collide, in either order.
    EXPECT_FALSE(water.intersects(CollisionBottomLimit(0)));
    // A box asked about the water answers the same way.
    EXPECT_TRUE(box(0, 80.5, 10, 20)->intersects(water));
    EXPECT_FALSE(box(0, 80, 10, 20)->intersects(water));
    EXPECT_FALSE(CollisionBottomLimit(0).intersects(water));
}

TEST(CollisionBottomLimit, SetPositionTakesTruncatedYAndIgnoresXAndOffset)
{
    CollisionBottomLimit water(0);
    water.offset = Vector2(10, 10);
    // 55.9 truncates to a limit of 55; x and the offset are ignored, and the limit reports its
    // position and size as zero.
    water.setPosition(7, 55.9);
    EXPECT_EQ(water.limit, 55);
    EXPECT_EQ(water.getY(), 55);
    EXPECT_EQ(water.getX(), 0);
    EXPECT_EQ(water.getPosition().x, 0.0);
    EXPECT_EQ(water.getPosition().y, 0.0);
    water.setSize(50, 50);
    EXPECT_EQ(water.getSize().x, 0.0);
    water.setPosition(0, -3.9);
    EXPECT_EQ(water.getY(), -3);
    // The line belongs to the limit.
    EXPECT_TRUE(water.contains(1000, -3));
    EXPECT_TRUE(water.contains(0, 20));
    // contains is true at or below the line, and -3.5 lies above -3.
    EXPECT_FALSE(water.contains(0, -3.5));
}

TEST(Collidable, NeedsABodyOnBothSidesAndOwnsIt)
{
    Collidable a;
    Collidable b;
    // With no body on either side, or on only one, collidesWith is false.
    EXPECT_FALSE(a.collidesWith(b));
    a.setBody(new CollisionBox(0, 0, 10, 10));
    EXPECT_FALSE(a.collidesWith(b));
    EXPECT_FALSE(b.collidesWith(a));
    // setBody accepts either a raw pointer or a unique_ptr.
    b.setBody(std::make_unique<CollisionBox>(5, 5, 10, 10));
    EXPECT_TRUE(a.collidesWith(b));

    // Replacing a body deletes the old one (the sanitizer build catches a leak).
    b.setBody(new CollisionBox(50, 50, 10, 10));
    EXPECT_FALSE(a.collidesWith(b));
    // Swapping a's box for a limit shows collidesWith also works between shapes of different
    // kinds.
    a.setBody(new CollisionBottomLimit(55));
    EXPECT_TRUE(a.collidesWith(b));    // box bottom 60 is below 55
}

} // namespace
