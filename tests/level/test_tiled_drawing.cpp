// How many tiles a tiled level object draws, and where: sizes from level files
// are outside input, so counts stay within the world however large or negative.
#include <gtest/gtest.h>

#include <vector>

#include "level/TiledDrawing.h"

namespace {

TEST(TiledDrawing, CountsStayWithinTheWorld)
{
    struct Case { int32_t size, tile, whole, covering; };
    // tileCount counts whole tiles and coveringCount rounds up: 33 / 32 gives 1 and 2, 100 / 64
    // gives 1 and 2, 7000 / 32 gives 218 and 219. A size or tile width of zero or less gives 0,
    // and INT32_MAX is capped at kMaxTilesAcross.
    const Case cases[] = {
        {0, 32, 0, 0},          {-64, 32, 0, 0},      {31, 32, 0, 1},
        {32, 32, 1, 1},         {33, 32, 1, 2},       {64, 0, 0, 0},
        {64, -32, 0, 0},        {7000, 32, 218, 219}, {INT32_MAX, 32, tiles::kMaxTilesAcross, tiles::kMaxTilesAcross},
        {100, 64, 1, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(tiles::tileCount(c.size, c.tile), c.whole) << c.size << " / " << c.tile;
        EXPECT_EQ(tiles::coveringCount(c.size, c.tile), c.covering) << c.size << " / " << c.tile;
    }
}

TEST(TiledDrawing, GridIsWalkedRowByRowFromTheCorner)
{
    std::vector<Vector2> corners;
    // Grid{3, 2, 32, 16} is 3 columns of width 32 and 2 rows of height 16. x advances first (10.5,
    // 42.5, 74.5), then y moves down by 16 from -20 to -4.
    tiles::drawGrid(Vector2(10.5, -20.0), tiles::Grid{3, 2, 32, 16}, [&](const Vector2& at) { corners.push_back(at); });
    const std::vector<Vector2> expected = {{10.5, -20.0}, {42.5, -20.0}, {74.5, -20.0},
                                           {10.5, -4.0},  {42.5, -4.0},  {74.5, -4.0}};
    ASSERT_EQ(corners.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(corners[i].x, expected[i].x) << i;
        EXPECT_EQ(corners[i].y, expected[i].y) << i;
    }
    int none = 0;
    // With zero columns the callback never runs, even though there are five rows.
    tiles::drawGrid(Vector2(0, 0), tiles::Grid{0, 5, 32, 32}, [&](const Vector2&) { ++none; });
    EXPECT_EQ(none, 0);
}

} // namespace
