/*
 * Checks the plain geometry types: Rect's defaults, its setters, and its inclusive contains and
 * intersects, NaN coordinates included, then Vector2's conversion to 16-bit points and its
 * in-place and pure addition.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/Geometry.h"

namespace {

// Every ordered comparison with NaN is false, which decides the NaN cases below.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(Rect, DefaultIsTenByTenAtOriginWithEdgesIncluded)
{
    const Rect r;
    EXPECT_EQ(r.getX(), 0.0);
    EXPECT_EQ(r.getY(), 0.0);
    EXPECT_EQ(r.getHeight(), 10);
    EXPECT_EQ(r.getSize().x, 10.0);
    EXPECT_EQ(r.getSize().y, 10.0);

    struct Case { double x, y; bool inside; };
    // Edges count as inside; NaN in either coordinate fails the bounds comparisons, so contains is
    // false.
    const Case cases[] = {
        {0, 0, true}, {10, 10, true}, {10, 0, true}, {0, 10, true}, {5, 5, true},
        {10.0001, 5, false}, {-0.0001, 5, false}, {5, 10.0001, false}, {5, -0.0001, false},
        {kNaN, 5, false}, {5, kNaN, false}, {kNaN, kNaN, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(r.contains(c.x, c.y), c.inside) << c.x << ", " << c.y;
}

TEST(Rect, SettersStoreTheirArgumentsUnchanged)
{
    Rect r;
    r.setPosition(-3.25, 7.5);
    // Negative and zero sizes are stored as given, with no clamping.
    r.setSize(-4, 0);
    EXPECT_EQ(r.getX(), -3.25);
    EXPECT_EQ(r.getY(), 7.5);
    EXPECT_EQ(r.width, -4);
    EXPECT_EQ(r.getHeight(), 0);
}

TEST(Rect, IntersectsCountsTouchingEdgesAndCorners)
{
    struct Case { Rect a, b; bool hit; const char* what; };
    // With NaN in this rect's x, every comparison on x is false, so no separating test fires and
    // the result is true even 490 pixels away; NaN only in the other's y still leaves the x test
    // free to reject.
    const Case cases[] = {
        {Rect(0, 0, 10, 10), Rect(10, 0, 10, 10), true, "shared right edge"},
        {Rect(0, 0, 10, 10), Rect(0, 10, 10, 10), true, "shared bottom edge"},
        {Rect(0, 0, 10, 10), Rect(10, 10, 10, 10), true, "shared corner"},
        {Rect(0, 0, 10, 10), Rect(-10, -10, 10, 10), true, "shared top-left corner"},
        {Rect(0, 0, 10, 10), Rect(10.5, 0, 10, 10), false, "gap to the right"},
        {Rect(0, 0, 10, 10), Rect(-10.5, 0, 10, 10), false, "gap to the left"},
        {Rect(0, 0, 10, 10), Rect(0, 10.5, 10, 10), false, "gap below"},
        {Rect(0, 0, 10, 10), Rect(0, -10.5, 10, 10), false, "gap above"},
        {Rect(5, 5, 0, 0), Rect(0, 0, 10, 10), true, "empty rectangle inside"},
        {Rect(0, 0, 10, 10), Rect(2, 2, 3, 3), true, "contained"},
        {Rect(kNaN, 0, 10, 10), Rect(500, 0, 10, 10), true, "NaN x in this rules nothing out"},
        {Rect(0, 0, 10, 10), Rect(500, kNaN, 10, 10), false, "NaN y in other, x still apart"},
        {Rect(0, 0, 10, 10), Rect(kNaN, kNaN, 10, 10), true, "NaN position in other"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a.intersects(c.b), c.hit) << c.what;
    // A zero-sized rect contains its own position.
    EXPECT_TRUE(Rect(5, 5, 0, 0).contains(5, 5));
}

TEST(Vector2, ToPointTruncatesTowardZeroAndWrapsTo16Bits)
{
    struct Case { double x, y; int16_t px, py; };
    // Values truncate toward zero, then keep their low 16 bits: 40000 - 65536 = -25536, 32768
    // becomes -32768, 2^32 + 5.5 keeps 5, and NaN and infinity come out as 0.
    const Case cases[] = {
        {-0.9, 2.9, 0, 2},
        {32768, -32769, -32768, 32767},
        {40000.7, 0, -25536, 0},
        {-40000.7, 65536, 25536, 0},
        {32767.99, -32768.99, 32767, -32768},
        {kNaN, std::numeric_limits<double>::infinity(), 0, 0},
        {4294967296.0 + 5.5, -1e12, 5, static_cast<int16_t>(static_cast<int64_t>(-1e12) & 0xFFFF)},
    };
    for (const Case& c : cases) {
        const Point16 p = Vector2(c.x, c.y).toPoint();
        EXPECT_EQ(p.x, c.px) << c.x;
        EXPECT_EQ(p.y, c.py) << c.y;
    }
}

TEST(Vector2, AddChangesItselfAndSumChangesNeither)
{
    Vector2 a(1.5, -2.0);
    const Vector2 b(0.25, 4.0);
    // sum builds a new vector and leaves both operands unchanged.
    const Vector2 s = Vector2::sum(a, b);
    EXPECT_EQ(s.x, 1.75);
    EXPECT_EQ(s.y, 2.0);
    EXPECT_EQ(a.x, 1.5);
    EXPECT_EQ(a.y, -2.0);

    // add returns a reference to itself so calls chain: (1.5, -2) plus (0.25, 4) twice gives (2,
    // 6).
    Vector2& r = a.add(b).add(b);
    EXPECT_EQ(&r, &a);
    EXPECT_EQ(a.x, 2.0);
    EXPECT_EQ(a.y, 6.0);
    EXPECT_EQ(Vector2().x, 0.0);
    EXPECT_EQ(Vector2().y, 0.0);
}

} // namespace
