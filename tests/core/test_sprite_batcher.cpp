#include <gtest/gtest.h>

#include "core/SpriteBatcher.h"
#include "core/TextureCache.h"
#include "platform/Draw2D.h"
#include "support/DrawingSetup.h"

namespace {

// Screen corners of a 30 by 40 quad at (10, 20).
constexpr int16_t X0 = 10, X1 = 40, Y0 = 20, Y1 = 60;

SpriteQuadState plainState(int imageTransform = 0)
{
    SpriteQuadState s;
    s.textureWidth = 64;
    s.textureHeight = 64;
    s.imageTransform = imageTransform;
    return s;
}

TEST(SpriteQuad, ImageTransformsPlaceTextureCornersOnTheRightScreenCorners)
{
    // For vertices (uL,vT) (uL,vB) (uR,vB) (uR,vT): where each lands on screen.
    struct Case { int t; int16_t xy[8]; const char* what; };
    const Case cases[] = {
        {0, {X0, Y0, X0, Y1, X1, Y1, X1, Y0}, "none"},
        {1, {X1, Y0, X1, Y1, X0, Y1, X0, Y0}, "mirror horizontally"},
        {2, {X0, Y1, X0, Y0, X1, Y0, X1, Y1}, "mirror vertically"},
        {3, {X1, Y1, X1, Y0, X0, Y0, X0, Y1}, "half turn"},
        {4, {X0, Y0, X1, Y0, X1, Y1, X0, Y1}, "transpose"},
        {5, {X1, Y0, X0, Y0, X0, Y1, X1, Y1}, "transpose, mirror x"},
        {6, {X0, Y1, X1, Y1, X1, Y0, X0, Y0}, "transpose, mirror y"},
        {7, {X1, Y1, X0, Y1, X0, Y0, X1, Y0}, "transpose, both mirrors"},
    };
    for (const Case& c : cases) {
        const SpriteQuad q = computeSpriteQuad(plainState(c.t), {10, 20}, {30, 40}, {0, 0}, {32, 32});
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(q.xy[i], c.xy[i]) << c.what << " (t=" << c.t << ") element " << i;
        // Texture coordinates never depend on the image transform.
        EXPECT_EQ(q.uv[0], 0);
        EXPECT_EQ(q.uv[1], 0);
        EXPECT_EQ(q.uv[4], 2048);
        EXPECT_EQ(q.uv[5], 2048);
    }
}

TEST(SpriteQuad, CornersGoThroughTheFixedPointTransform)
{
    struct Case {
        draw2d::Matrix m;
        Point16 pos;
        Size16 size;
        int16_t x0, y0, x1, y1;   // first vertex and third vertex
        const char* what;
    };
    const Case cases[] = {
        {{8192, 0, 0, 8192, 5, -7}, {10, 20}, {30, 40}, 25, 33, 85, 113, "scale 2 plus translation after the shift"},
        {{2048, 0, 0, 2048, 0, 0}, {-3, -3}, {6, 6}, -2, -2, 1, 1, "arithmetic shift rounds down, not toward zero"},
        {{0, 4096, -4096, 0, 100, 0}, {10, 20}, {30, 40}, 80, 10, 40, 40, "quarter turn: x' = -y + tx, y' = x"},
        {{4096, 0, 0, 4096, 0, 0}, {32000, 0}, {1000, 10}, 32000, 0, -32536, 10, "16-bit corner wraps"},
        {{4096, 0, 0, 4096, 30000, 0}, {5000, 0}, {10, 10}, -30536, 0, -30526, 10, "16-bit result wraps"},
    };
    for (const Case& c : cases) {
        SpriteQuadState s = plainState();
        s.transform = c.m;
        const SpriteQuad q = computeSpriteQuad(s, c.pos, c.size, {0, 0}, {8, 8});
        EXPECT_EQ(q.xy[0], c.x0) << c.what;
        EXPECT_EQ(q.xy[1], c.y0) << c.what;
        EXPECT_EQ(q.xy[4], c.x1) << c.what;
        EXPECT_EQ(q.xy[5], c.y1) << c.what;
    }
}

TEST(SpriteQuad, TextureCoordinatesScaleWithTheAssetSet)
{
    // The same "1024/" source rectangle on a sheet twice as large at scale 2 (and four
    // times at scale 4) samples the same part of the texture.
    struct Case { int32_t scale; uint16_t w, h; };
    const Case cases[] = {{1, 64, 32}, {2, 128, 64}, {4, 256, 128}};
    for (const Case& c : cases) {
        SpriteQuadState s = plainState();
        s.assetScale = c.scale;
        s.textureWidth = c.w;
        s.textureHeight = c.h;
        s.colour = 0x80FF00FFu;
        const SpriteQuad q = computeSpriteQuad(s, {0, 0}, {1, 1}, {16, 8}, {32, 16});
        const int16_t expected[8] = {1024, 1024, 1024, 3072, 3072, 3072, 3072, 1024};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(q.uv[i], expected[i]) << "scale " << c.scale << " element " << i;
        for (uint32_t colour : q.colours)
            EXPECT_EQ(colour, 0x80FF00FFu);
    }
}

TEST(SpriteQuad, TextureCoordinatesTruncateAndAreNotClipped)
{
    SpriteQuadState s = plainState();
    s.textureWidth = 3;
    s.textureHeight = 64;
    // 1/3 of the width is 1365.33: truncated. A region beyond the texture samples past 4096.
    SpriteQuad q = computeSpriteQuad(s, {0, 0}, {1, 1}, {1, 64}, {1, 64});
    EXPECT_EQ(q.uv[0], 1365);
    EXPECT_EQ(q.uv[4], 2730);
    EXPECT_EQ(q.uv[1], 4096);
    EXPECT_EQ(q.uv[3], 8192);

    // assetScale times the source is a 16-bit value: 4 * 9000 wraps negative.
    s.assetScale = 4;
    s.textureWidth = 4096;
    q = computeSpriteQuad(s, {0, 0}, {1, 1}, {9000, 0}, {0, 0});
    EXPECT_EQ(q.uv[0], -29536);
}

// ---- The batch on the real renderer -------------------------------------------

constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kBlue = 0xFFFF0000;

class SpriteBatchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // 64 by 32: left half red, right half blue.
        setup.writeSheet("gfx/1024/test/halves.png", 64, 32,
                         [](int x, int) { return x < 32 ? kRed : kBlue; });
        setup.writeSolid("gfx/1024/test/white.png", 16, 16, 0xFFFFFFFF);
        halves = getTexture("test/halves.png", "gfx/");
        white = getTexture("test/white.png", "gfx/");
        ASSERT_EQ(halves->getWidth(), 64);
        ASSERT_EQ(white->getWidth(), 16);
    }

    DrawingSetup setup;
    gfx::Texture* halves = nullptr;
    gfx::Texture* white = nullptr;
};

TEST_F(SpriteBatchTest, The251stQuadFlushesTheFirst250)
{
    const uint64_t before = gfx::submissionCount();
    for (int i = 0; i < kSpriteBatchCapacity; ++i)
        drawImageRegionUnscaled(halves, {static_cast<int16_t>(i), 0}, {0, 0}, {8, 8});
    EXPECT_EQ(queuedSpriteCount(), 250);
    EXPECT_EQ(gfx::submissionCount(), before);

    drawImageRegionUnscaled(halves, {251, 0}, {0, 0}, {8, 8});
    EXPECT_EQ(gfx::submissionCount(), before + 1);
    EXPECT_EQ(queuedSpriteCount(), 1);
    EXPECT_EQ(queuedSprite(0).xy[0], 251);

    flushSprites();
    EXPECT_EQ(gfx::submissionCount(), before + 2);
    EXPECT_EQ(queuedSpriteCount(), 0);
    EXPECT_EQ(queuedSpriteTexture(), nullptr);
    flushSprites();   // empty: nothing submitted
    EXPECT_EQ(gfx::submissionCount(), before + 2);
}

TEST_F(SpriteBatchTest, ChangingTextureFlushesAndMissingTexturesQueueNothing)
{
    const uint64_t before = gfx::submissionCount();
    drawImageRegionUnscaled(halves, {0, 0}, {0, 0}, {8, 8});
    drawImageRegionUnscaled(halves, {8, 0}, {0, 0}, {8, 8});
    drawImageRegionUnscaled(white, {0, 0}, {0, 0}, {8, 8});
    EXPECT_EQ(gfx::submissionCount(), before + 1);
    EXPECT_EQ(queuedSpriteTexture(), white);
    EXPECT_EQ(queuedSpriteCount(), 1);

    // Neither a null texture nor one that did not load touches the batch.
    gfx::Texture* missing = getTexture("test/none.png", "gfx/");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->getWidth(), 0);
    drawImageRegionUnscaled(nullptr, {0, 0}, {0, 0}, {8, 8});
    drawImageRegionUnscaled(missing, {0, 0}, {0, 0}, {8, 8});
    EXPECT_EQ(queuedSpriteTexture(), white);
    EXPECT_EQ(queuedSpriteCount(), 1);
    EXPECT_EQ(gfx::submissionCount(), before + 1);
}

TEST_F(SpriteBatchTest, QueuedQuadTakesTheCurrentColourTransformAndAssetScale)
{
    draw2d::setColour(0x80402010);
    draw2d::Matrix m;
    m.tx = 7;
    m.ty = 9;
    draw2d::setTransform(m);
    draw2d::setImageTransform(draw2d::IMAGE_FLIP_X);
    drawImageRegion(halves, {10, 20}, {30, 40}, {16, 8}, {32, 16});
    const SpriteQuad q = queuedSprite(0);
    EXPECT_EQ(q.xy[0], 47);   // (uL, vT) on the right edge: mirrored
    EXPECT_EQ(q.xy[1], 29);
    EXPECT_EQ(q.uv[0], 1024);
    EXPECT_EQ(q.uv[1], 1024);
    EXPECT_EQ(q.uv[4], 3072);
    EXPECT_EQ(q.uv[5], 3072);
    for (uint32_t c : q.colours)
        EXPECT_EQ(c, 0x80402010u);
}

TEST_F(SpriteBatchTest, PixelsShowTheChosenRegionMirroredAndTinted)
{
    setup.clearScreen();
    // The blue half alone.
    drawImageRegionUnscaled(halves, {100, 100}, {32, 0}, {32, 32});
    // The whole sheet mirrored: blue on the left, red on the right.
    draw2d::setImageTransform(draw2d::IMAGE_FLIP_X);
    drawImageRegion(halves, {200, 100}, {128, 64}, {0, 0}, {64, 32});
    draw2d::setImageTransform(0);
    flushSprites();
    // White modulated by the vertex colour gives the colour.
    draw2d::setColour(0xFF00FF00);
    drawImageRegionUnscaled(white, {400, 100}, {0, 0}, {16, 16});
    flushSprites();

    EXPECT_EQ(readScreenPixel(116, 116), kBlue);
    EXPECT_EQ(readScreenPixel(220, 130), kBlue);
    EXPECT_EQ(readScreenPixel(300, 130), kRed);
    EXPECT_EQ(readScreenPixel(408, 108), 0xFF00FF00u);
    EXPECT_EQ(readScreenPixel(90, 90), 0xFF000000u);
}

TEST_F(SpriteBatchTest, AQuadKeepsTheAlphaModeItWasQueuedIn)
{
    setup.clearScreen();
    // A glowing sprite whose caller restores the normal mode before anything flushes.
    draw2d::setColour(0xFF808080);
    draw2d::setAlphaMode(draw2d::ALPHA_ADD);
    drawImageRegionUnscaled(white, {100, 100}, {0, 0}, {16, 16});
    drawImageRegionUnscaled(white, {104, 100}, {0, 0}, {16, 16});
    draw2d::setAlphaMode(draw2d::ALPHA_NORMAL);
    const uint64_t before = gfx::submissionCount();
    drawImageRegionUnscaled(white, {200, 100}, {0, 0}, {16, 16});
    EXPECT_EQ(gfx::submissionCount(), before + 1);   // a new mode starts a new batch
    flushSprites();
    EXPECT_EQ(draw2d::getAlphaMode(), draw2d::ALPHA_NORMAL);

    // Where the two additive quads overlap, grey adds up to white.
    EXPECT_EQ(readScreenPixel(110, 108), 0xFFFFFFFFu);
    EXPECT_EQ(readScreenPixel(208, 108), 0xFF808080u);
}

} // namespace
