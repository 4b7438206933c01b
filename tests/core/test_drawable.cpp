/*
 * Exercises sprite drawables: frame selection on a sheet, animation with and without ping-pong,
 * what setFrames resets, counting text, and drawing into the sprite batch. The draw tests write
 * solid PNG sheets into per-scale asset folders through DrawingSetup, build drawables that fetch
 * them from the texture cache, draw them, and inspect the queued quad's vertices and texture
 * coordinates. Culling, flipping and text flushing are checked against the transform and draw
 * scale in force, and the last test reads the frame back to find outlined text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/DrawScale.h"
#include "core/Drawable.h"
#include "core/DrawableImage.h"
#include "core/DrawableText.h"
#include "core/SpriteBatcher.h"
#include "core/TextureCache.h"
#include "platform/Draw2D.h"
#include "platform/Font.h"
#include "platform/Platform.h"
#include "support/DrawingSetup.h"

#include <filesystem>

namespace {

// ---- Frame selection (no texture needed) -------------------------------------

TEST(DrawableFrames, FramesLieSideBySideWithGapsAndWrapToRows)
{
    // A 512-pixel sheet of 32 by 32 frames, one pixel apart.
    struct Case { Point16 origin; double frame; int32_t frames; int16_t x, y; const char* what; };
    // Each frame advances 33 pixels (32 wide plus a one-pixel gap); while x exceeds the sheet
    // width of 512 it drops by 512 and y moves down one 33-pixel row. Frame 16: 528 becomes 16 at
    // y 33; frame 40: 1320 becomes 808, then 296, at y 66.
    const Case cases[] = {
        {{0, 0}, 0, 100, 0, 0, "first frame"},
        {{0, 0}, 1, 100, 33, 0, "one-pixel gap"},
        {{0, 0}, 15, 100, 495, 0, "last in the row"},
        {{0, 0}, 16, 100, 16, 33, "wraps by subtracting the width, not back to the origin"},
        {{0, 0}, 40, 100, 296, 66, "two rows down"},
        {{17, 5}, 15, 100, 512, 5, "exactly the sheet width does not wrap"},
        {{0, 0}, 20.7, 16, 132, 0, "integer part modulo the frame count"},
        {{3, 4}, 7, 0, 3, 4, "no frames: origin"},
        {{3, 4}, 7, -2, 3, 4, "negative frame count: origin"},
        {{0, 0}, 1.9e9, 2000000000, 256, 297, "a huge frame index wraps in 16 bits (4864), then rows"},
    };
    for (const Case& c : cases) {
        const Point16 p = Drawable::frameSource(c.origin, {32, 32}, c.frames, c.frame, 512);
        EXPECT_EQ(p.x, c.x) << c.what;
        EXPECT_EQ(p.y, c.y) << c.what;
    }
    // A sheet without width never enters the row loop.
    const Point16 p = Drawable::frameSource({0, 0}, {32, 32}, 100, 50, 0);
    EXPECT_EQ(p.y, 0);
}

// ---- Animation ---------------------------------------------------------------

Drawable animated(int frames, double speed, bool pingPong)
{
    // The speed argument is divided by 30 to give frames per tick, as the tests below show: 30
    // gives 1 and 3 gives 0.1.
    Drawable d;
    d.setFrames(frames, 0, 0, 32, 32, speed);
    d.pingPong = pingPong;
    return d;
}

TEST(DrawableAnimation, PingPongReversesAboveTheCountAndRestartsBelowZero)
{
    // Speed 30 is one frame per tick: exact values.
    Drawable d = animated(4, 30.0, true);
    std::vector<double> frames;
    for (int i = 0; i < 12; ++i) {
        // After 4 the next step, 5, is above the count, so the frame becomes 3 going down; when it
        // reaches -1 it restarts at 1 going up.
        d.update();
        frames.push_back(d.frame);
    }
    // 4 lands exactly on the count (shows frame 0 that tick), 5 is above it.
    const std::vector<double> expected = {1, 2, 3, 4, 3, 2, 1, 0, 1, 2, 3, 4};
    EXPECT_EQ(frames, expected);
}

TEST(DrawableAnimation, SlowPingPongPlaysAllFramesThenComesBack)
{
    Drawable d = animated(4, 3.0, true);   // 0.1 per tick
    EXPECT_DOUBLE_EQ(d.speed, 0.1);
    int ticks = 0;
    double before = 0.0;
    while (d.direction == 1 && ticks < 100) {
        before = d.frame;
        d.update();
        ++ticks;
    }
    // The loop stops on the tick the direction flipped, so before holds the last frame not above
    // 4, and one more 0.1 step passed 4.
    EXPECT_GT(before + 0.1, 4.0);   // the step that went just above 4
    // The frame is set to 3 exactly rather than reflected by the overshoot.
    EXPECT_EQ(d.frame, 3.0);
    EXPECT_EQ(d.direction, -1);
    // About 41 steps of 0.1, allowing one either way for accumulated floating-point error.
    EXPECT_NEAR(ticks, 41, 1);

    while (d.direction == -1 && ticks < 200) {
        d.update();
        ++ticks;
    }
    // Going down it falls below zero and restarts at frame 1 heading up, as in the fast case.
    EXPECT_EQ(d.frame, 1.0);
    EXPECT_EQ(d.direction, 1);
}

TEST(DrawableAnimation, WithoutPingPongTheFrameGrowsForEver)
{
    Drawable d = animated(4, 60.0, false);
    for (int i = 0; i < 10; ++i)
        d.update();
    // Speed 60 is 2 frames per tick; ten ticks give 20 with no wrap at the count of 4.
    EXPECT_DOUBLE_EQ(d.frame, 20.0);
    EXPECT_EQ(d.direction, 1);
}

TEST(DrawableSetup, SetFramesResetsStateAndForgetsTheTexture)
{
    Drawable d;
    double ownOffset = 7.0;
    d.movesWithScroll = true;
    d.flipX = d.flipY = d.hidden = d.pingPong = true;
    d.direction = -1;
    d.frame = 9.0;
    d.position = Vector2(5, 5);
    // Any non-null address will do, so the test can see setFrames clear the texture.
    d.texture = reinterpret_cast<gfx::Texture*>(&ownOffset);   // never dereferenced
    // Arguments: 8 frames, source origin (10, 20), 48 by 24 frames and speed 15, which becomes 0.5
    // per tick; flags, frame, position and direction return to their defaults.
    d.setFrames(8, 10, 20, 48, 24, 15.0);
    EXPECT_EQ(d.frameCount, 8);
    EXPECT_EQ(d.sourceOrigin.x, 10);
    EXPECT_EQ(d.sourceOrigin.y, 20);
    EXPECT_EQ(d.frameSize.w, 48);
    EXPECT_EQ(d.drawSize.h, 24);
    EXPECT_DOUBLE_EQ(d.speed, 0.5);
    EXPECT_EQ(d.frame, 0.0);
    EXPECT_EQ(d.position.x, 0.0);
    EXPECT_FALSE(d.flipX || d.flipY || d.hidden || d.pingPong);
    EXPECT_EQ(d.direction, 1);
    EXPECT_FALSE(d.movesWithScroll);
    EXPECT_EQ(d.texture, nullptr);
}

TEST(DrawableSetup, ACopyMovesWithTheScrollLikeItsOriginal)
{
    Drawable a;
    a.setFrames(1, 0, 0, 8, 8, 0);
    a.movesWithScroll = true;
    // Copy construction and copy assignment both keep movesWithScroll, while setFrames clears it.
    const Drawable b(a);
    EXPECT_TRUE(b.movesWithScroll);
    Drawable c;
    c = a;
    EXPECT_TRUE(c.movesWithScroll);
    EXPECT_EQ(c.frameSize.w, 8);
}

// ---- Text counting -----------------------------------------------------------

TEST(DrawableText, CountsUpOneStepAtATimeAndStops)
{
    // With counting on, the text starts at 0 and each countUpStep adds one.
    DrawableText t(0, 0, 250, 1.0, true);
    EXPECT_EQ(t.text, "0");
    t.countUpStep();
    EXPECT_EQ(t.text, "1");
    t.countUpStep();
    EXPECT_EQ(t.text, "2");
    // 300 steps overshoot the target of 250, and counting stops there instead of passing it.
    for (int i = 0; i < 300; ++i)
        t.countUpStep();
    EXPECT_EQ(t.text, "250");
    EXPECT_EQ(t.shown, 250);

    // With counting off, the number shows at once and countUpStep leaves it alone.
    DrawableText still(0, 0, -42, 1.0, false);
    EXPECT_EQ(still.text, "-42");
    still.countUpStep();
    EXPECT_EQ(still.text, "-42");

    // The plain text constructor's defaults: colour 0xFFFFFFFF, alignment 0, a 400 by 200 box, and
    // neither scroll following nor counting.
    const DrawableText plain(1, 2, "Hello", 0.5);
    EXPECT_EQ(plain.colour, 0xFFFFFFFFu);
    EXPECT_EQ(plain.alignment, 0);
    EXPECT_EQ(plain.boxSize.w, 400);
    EXPECT_EQ(plain.boxSize.h, 200);
    EXPECT_FALSE(plain.movesWithScroll);
    EXPECT_FALSE(plain.countUp);
}

// ---- Drawing through the sprite batch ---------------------------------------

class DrawableDrawTest : public ::testing::Test {
protected:
    // Each test gets the sheet at two asset scales, 512 by 128 in the 1024 set and twice that in
    // the 2048 set, plus a 1024-pixel environment sheet for the sign tests.
    void SetUp() override
    {
        // A 512 by 128 sheet "sheet" in the directory "world".
        setup.writeSolid("gfx/1024/world/sheet.png", 512, 128, 0xFFFFFFFF);
        setup.writeSolid("gfx/2048/world/sheet.png", 1024, 256, 0xFFFFFFFF);
        setup.writeSolid("gfx/1024/world/environment.png", 1024, 1024, 0xFFFFFFFF);
    }

    // The sheet position the single queued quad samples, back from its texture
    // coordinates (1024-set pixels).
    static Point16 queuedSource(int sheetWidth, int sheetHeight)
    {
        const SpriteQuad q = queuedSprite(0);
        // Texture coordinates count 4096 per full sheet; multiplying by the sheet size and adding
        // 4095 before dividing recovers the pixel. For uv 128 on a 512 sheet: (65536 + 4095) /
        // 4096 = 16.
        return Point16{static_cast<int16_t>((q.uv[0] * sheetWidth + 4095) / 4096),
                       static_cast<int16_t>((q.uv[1] * sheetHeight + 4095) / 4096)};
    }

    DrawingSetup setup;
};

TEST_F(DrawableDrawTest, ConstructorsFetchTheSheetFromTheCache)
{
    // Arguments are name, folder, frame count, source origin, frame size, speed and position;
    // speed 6 becomes 0.2 per tick.
    const Drawable d("sheet", "world", 16, 0, 0, 32, 32, 6.0, 40, 50);
    ASSERT_NE(d.texture, nullptr);
    EXPECT_EQ(d.texture, getTexture("world/sheet.png", "gfx/"));
    EXPECT_EQ(d.position.x, 40.0);
    EXPECT_EQ(d.position.y, 50.0);
    EXPECT_DOUBLE_EQ(d.speed, 0.2);

    // With only name and folder, the frame count defaults to 100, frames to 32 pixels and speed to
    // 2/30 per tick.
    const Drawable defaults("sheet", "world");
    EXPECT_EQ(defaults.frameCount, 100);
    EXPECT_EQ(defaults.frameSize.w, 32);
    EXPECT_DOUBLE_EQ(defaults.speed, 2.0 / 30.0);

    // The trailing 1.5 scales the drawn size but not frameSize, which still selects the source
    // pixels.
    const Drawable scaled("sheet", "world", 1, 0, 0, 33, 21, 0.0, 0, 0, 1.5);
    EXPECT_EQ(scaled.drawSize.w, 49);   // 49.5 truncated
    EXPECT_EQ(scaled.drawSize.h, 31);   // 31.5 truncated
    EXPECT_EQ(scaled.frameSize.w, 33);

    // A trailing bool after the position selects ping-pong in place of a scale.
    const Drawable bouncing("sheet", "world", 4, 0, 0, 32, 32, 3.0, 1, 2, true);
    EXPECT_TRUE(bouncing.pingPong);

    // A path: folder up to and including the last "/", file name after it.
    setup.writeSolid("gfx/menu/1024/logo.png", 20, 10, 0xFFFFFFFF);
    // The asset set folder, 1024/ here, goes between the folder and the file name, which is why
    // the image was written to gfx/menu/1024/logo.png.
    const Drawable byPath("gfx/menu/logo.png", 1, 0, 0, 20, 10, 0.0);
    EXPECT_EQ(byPath.texture, getTexture("logo.png", "gfx/menu/"));
    EXPECT_EQ(byPath.texture->getWidth(), 20);
    setup.writeSolid("1024/bare.png", 4, 4, 0xFFFFFFFF);
    // With no slash the folder is empty and the file comes straight from 1024/.
    const Drawable bare("bare.png", 1, 0, 0, 4, 4, 0.0);
    EXPECT_EQ(bare.texture->getWidth(), 4);
}

TEST_F(DrawableDrawTest, DrawQueuesTheCurrentFrameStretchedToTheDrawnSize)
{
    // Drawn at scale 2 from (100, 60): scrolling by (0, -10) moves it up to y 50, and the 32-pixel
    // frame covers 64 on screen, so the corner in xy[4] and xy[5] lands at (164, 114).
    Drawable d("sheet", "world", 100, 0, 0, 32, 32, 0.0, 100, 60, 2.0);
    const double bounce = -10.0;
    // A fractional frame draws its integer part, 16, which wraps to the second row as in the frame
    // table.
    d.frame = 16.5;
    d.draw(drawContextAsNow().scrolled(Vector2(0.0, bounce)));
    ASSERT_EQ(queuedSpriteCount(), 1);
    const SpriteQuad q = queuedSprite(0);
    EXPECT_EQ(q.xy[0], 100);
    EXPECT_EQ(q.xy[1], 50);
    EXPECT_EQ(q.xy[4], 164);   // 64 wide on screen
    EXPECT_EQ(q.xy[5], 114);
    const Point16 src = queuedSource(512, 128);
    EXPECT_EQ(src.x, 16);      // frame 16 wrapped to the second row
    EXPECT_EQ(src.y, 33);
}

TEST_F(DrawableDrawTest, RowsWrapAtTheSheetWidthInFirstSetPixelsAtScale2)
{
    // The 2048 set loads the sheet at 1024 pixels wide, yet frame positions stay in 1024-set
    // pixels: the row still wraps at 512, giving (16, 33).
    assetSetFolder = "2048/";
    assetScale = 2;
    Drawable d("sheet", "world", 100, 0, 0, 32, 32, 0.0);
    ASSERT_EQ(d.texture->getWidth(), 1024);
    d.frame = 16;
    EXPECT_EQ(d.currentFrameSource().x, 16);
    EXPECT_EQ(d.currentFrameSource().y, 33);
    d.draw(drawContextAsNow());
    // Texture coordinates are fractions of the sheet, so decoding against the 1024-set size yields
    // the same source.
    const Point16 src = queuedSource(512, 128);
    EXPECT_EQ(src.x, 16);
    EXPECT_EQ(src.y, 33);
}

TEST_F(DrawableDrawTest, NothingToShowDrawsNothing)
{
    // Neither a zero nor a negative frame count queues a quad.
    Drawable noFrames("sheet", "world", 0, 0, 0, 32, 32, 6.0);
    noFrames.frame = 3;
    noFrames.draw(drawContextAsNow());
    noFrames.update();
    EXPECT_EQ(queuedSpriteCount(), 0);

    Drawable negative("sheet", "world", -3, 0, 0, 32, 32, 6.0);
    negative.draw(drawContextAsNow());
    EXPECT_EQ(queuedSpriteCount(), 0);

    // A sheet that did not load: never enters the row loop, queues nothing.
    Drawable missing("absent", "world", 100, 0, 0, 32, 32, 6.0);
    // The cache still returns a texture object for a missing file, so this covers an unloaded
    // sheet, not the null texture tested next.
    ASSERT_NE(missing.texture, nullptr);
    missing.frame = 50;
    missing.draw(drawContextAsNow());
    EXPECT_EQ(queuedSpriteCount(), 0);

    // A default drawable has no texture at all.
    Drawable none;
    none.draw(drawContextAsNow());
    EXPECT_EQ(queuedSpriteCount(), 0);

    Drawable hidden("sheet", "world", 1, 0, 0, 32, 32, 0.0);
    hidden.hidden = true;
    hidden.draw(drawContextAsNow());
    // hidden stops drawAt as well as draw.
    hidden.drawAt(drawContextAsNow(), {0, 0}, {0, 0}, {32, 32});
    EXPECT_EQ(queuedSpriteCount(), 0);
}

TEST_F(DrawableDrawTest, FarOffScreenObjectsAreCulledAtTheDrawScale)
{
    struct Case { int x; double scale; int32_t tx; bool drawn; };
    // A sprite is drawn only when x * scale + tx is above -4000 and (x + 20) * scale + tx is below
    // 4000, both bounds exclusive: 3970 + 20 = 3990 passes, while 1980 at scale 2 reaches (1980 +
    // 20) * 2 = 4000 and fails, and -3900 with tx -100 gives -4000 and fails.
    const Case cases[] = {
        {3990, 1.0, 0, false},   // (3990 + 20) * 1 = 4010
        {3970, 1.0, 0, true},
        {3980, 1.0, 0, false},   // exactly 4000 is not below 4000
        {1979, 2.0, 0, true},    // 3998
        {1980, 2.0, 0, false},   // 4000
        {3970, 1.0, 100, false}, // the translation counts
        {-3999, 1.0, 0, true},
        {-4000, 1.0, 0, false},
        {-1999, 2.0, 0, true},
        {-2000, 2.0, 0, false},
        {-3900, 1.0, -100, false},
    };
    for (const Case& c : cases) {
        draw2d::Matrix m;
        m.tx = c.tx;
        // The layer's context carries the scale and matrix into both isOnScreen and draw.
        DrawScaleScope layer(drawContextAsNow(), c.scale, m);
        Drawable d("sheet", "world", 1, 0, 0, 20, 20, 0.0, c.x, 0);
        EXPECT_EQ(d.isOnScreen(layer.context(), {static_cast<int16_t>(c.x), 0}, {20, 20}), c.drawn)
            << c.x << " at " << c.scale;
        d.draw(layer.context());
        EXPECT_EQ(queuedSpriteCount(), c.drawn ? 1 : 0) << c.x << " at " << c.scale;
        // Empties the queue so each case counts only its own sprite.
        flushSprites();
    }
    // Vertically the same rule.
    DrawScaleScope layer(drawContextAsNow(), 1.0, draw2d::Matrix::identity());
    // At y 3990 the bottom edge reaches 4010, past 4000, so nothing is queued.
    Drawable low("sheet", "world", 1, 0, 0, 20, 20, 0.0, 0, 3990);
    low.draw(layer.context());
    EXPECT_EQ(queuedSpriteCount(), 0);
}

TEST_F(DrawableDrawTest, BothFlipsMirrorVerticallyOnlyAndStayInForce)
{
    // Both flips together give only a vertical flip: the first vertex moves from the top-left (10,
    // 20) to the bottom-left (10, 20 + 32).
    Drawable d("sheet", "world", 1, 0, 0, 32, 32, 0.0, 10, 20);
    d.flipX = true;
    d.flipY = true;
    d.draw(drawContextAsNow());
    // The flip transform is still set after draw returns, unlike after drawAt below.
    EXPECT_EQ(draw2d::getImageTransform(), draw2d::IMAGE_FLIP_Y);
    const SpriteQuad q = queuedSprite(0);
    EXPECT_EQ(q.xy[0], 10);   // (uL, vT) at the bottom-left corner
    EXPECT_EQ(q.xy[1], 52);

    // drawAt applies the flips too and always resets the transform.
    flushSprites();
    d.flipY = false;
    d.drawAt(drawContextAsNow(), {0, 0}, {0, 0}, {32, 32});
    // flipX alone puts the first vertex on the right edge, 0 + 32.
    EXPECT_EQ(queuedSprite(0).xy[0], 32);
    EXPECT_EQ(draw2d::getImageTransform(), 0);
}

TEST_F(DrawableDrawTest, DrawableImageMirrorsAndResetsTheTransform)
{
    DrawableImage image("sheet", "world", 1, 0, 0, 32, 32, 0.0, 10, 20, false);
    image.mirrorX = true;
    image.mirrorY = true;
    // Unlike Drawable's flips, mirroring leaves the image transform at 0 after drawing; both
    // mirrors together still put the first vertex at the bottom-left, (10, 20 + 32).
    image.draw(drawContextAsNow());
    EXPECT_EQ(draw2d::getImageTransform(), 0);
    const SpriteQuad q = queuedSprite(0);
    EXPECT_EQ(q.xy[0], 10);
    EXPECT_EQ(q.xy[1], 52);
    flushSprites();

    image.mirrorY = false;
    image.draw(drawContextAsNow());
    // mirrorX alone moves the first vertex to the right edge, 10 + 32, at the top.
    EXPECT_EQ(queuedSprite(0).xy[0], 42);
    EXPECT_EQ(queuedSprite(0).xy[1], 20);
}

TEST_F(DrawableDrawTest, ArrowSignPointsRightOnlyForRight)
{
    struct Case { const char* facing; int16_t x, y; };
    // Only the exact lowercase "right" picks the other source origin; a capital letter or an empty
    // string gets the same origin as "left".
    const Case cases[] = {{"right", 1, 1}, {"left", 817, 103}, {"Right", 817, 103}, {"", 817, 103}};
    for (const Case& c : cases) {
        // The sign takes its facing and position, and uses one 32-pixel frame from
        // world/environment.png.
        const DrawableImage sign(c.facing, 5, 6);
        EXPECT_EQ(sign.sourceOrigin.x, c.x) << c.facing;
        EXPECT_EQ(sign.sourceOrigin.y, c.y) << c.facing;
        EXPECT_EQ(sign.frameCount, 1);
        EXPECT_EQ(sign.frameSize.w, 32);
        EXPECT_EQ(sign.position.x, 5.0);
        EXPECT_EQ(sign.texture, getTexture("world/environment.png", "gfx/"));
        EXPECT_FALSE(sign.mirrorX || sign.mirrorY);
    }
}

TEST_F(DrawableDrawTest, TextAlwaysFlushesAndKeepsTheTransform)
{
    // A scaled matrix with a translation is set first, so the test can check that text drawing
    // leaves the same scale and tx in force.
    draw2d::Matrix m = draw2d::Matrix::scaled(2.0);
    m.tx = 3;
    draw2d::setTransform(m);
    Drawable sprite("sheet", "world", 1, 0, 0, 32, 32, 0.0);

    struct Case { double x; bool visible; };
    const Case cases[] = {{100, true}, {5000, false}, {-3100, false}};
    for (const Case& c : cases) {
        DrawableText text(c.x, 10, "Score", 1.0);
        EXPECT_EQ(text.isOnScreen(drawContextAsNow()), c.visible) << c.x;
        // One sprite is queued first so the text draw has a batch to submit.
        sprite.draw(drawContextAsNow());
        ASSERT_EQ(queuedSpriteCount(), 1);
        const uint64_t before = gfx::submissionCount();
        // Whether or not the text is on screen, draw submits the pending batch exactly once and
        // leaves the queue empty.
        text.draw(drawContextAsNow());
        EXPECT_EQ(queuedSpriteCount(), 0) << c.x;
        EXPECT_EQ(gfx::submissionCount(), before + 1) << c.x;
        EXPECT_EQ(draw2d::getTransform().m00, m.m00);
        EXPECT_EQ(draw2d::getTransform().tx, 3);
    }

    // The text's own scale takes the place of scale in force in its cull test.
    draw2d::setTransform(draw2d::Matrix::identity());
    EXPECT_TRUE(DrawableText(1498, 0, "x", 2.0).isOnScreen(drawContextAsNow()));    // (1498 + 1) * 2 = 2998
    EXPECT_FALSE(DrawableText(1499, 0, "x", 2.0).isOnScreen(drawContextAsNow()));   // 3000 is not below 3000
    // On the left, -1499 * 2 = -2998 is above -3000, while -1500 * 2 = -3000 is not.
    EXPECT_TRUE(DrawableText(-1499, 0, "x", 2.0).isOnScreen(drawContextAsNow()));
    EXPECT_FALSE(DrawableText(-1500, 0, "x", 2.0).isOnScreen(drawContextAsNow()));
}

TEST_F(DrawableDrawTest, TextIsOutlinedInBlackAtItsTransformedPosition)
{
    const char* const system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // The test needs a real TrueType file, so it is skipped, not failed, where this system font is
    // absent.
    if (!std::filesystem::exists(system))
        GTEST_SKIP() << "no DejaVu Sans on this machine";
    std::filesystem::create_directories(setup.roots.dataRoot + "/fonts");
    // Copied under the data root so that the relative path given to Font finds it.
    std::filesystem::copy_file(system, setup.roots.dataRoot + "/fonts/test.ttf");
    font::init();
    font::Font face("fonts/test.ttf", 40);
    ASSERT_TRUE(face.isLoaded());
    font::setCurrentFont(&face);

    constexpr uint32_t kGrey = 0xFF808080;
    // On a grey background, any pixel that is not grey belongs to the text.
    gfx::setClearColour(kGrey);
    gfx::clear();
    draw2d::Matrix m;   // (x, y) lands at (x / 2 + 200, y / 2 + 100)
    // 2048 halves coordinates, so the matrix scale is fixed-point with 4096 as one.
    m.m00 = 2048;
    m.m11 = 2048;
    m.tx = 200;
    m.ty = 100;
    draw2d::setTransform(m);
    const double scroll = 20.0;
    // Scrolled by 20 in x, the integer position (20, 20) maps to (20 / 2 + 200, 20 / 2 + 100) =
    // (210, 110).
    DrawableText text(0.9, 20.7, "H", 1.0);   // integer parts: (20 + 0, 0 + 20)
    text.draw(drawContextAsNow().scrolled(Vector2(scroll, 0.0)));
    // Clears the current font so the local face does not stay installed once it goes out of scope.
    font::setCurrentFont(nullptr);

    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    ASSERT_TRUE(platform::readFrame(pixels, w, h));
    int minX = w, minY = h, whites = 0, blacks = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The row-major index is computed in size_t so the product cannot overflow int.
            const uint32_t p = pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            if (p == kGrey)
                continue;
            minX = std::min(minX, x);
            minY = std::min(minY, y);
            // Counts only exact white fill and exact black outline pixels; blended pixels count
            // toward neither.
            whites += p == 0xFFFFFFFFu;
            blacks += p == 0xFF000000u;
        }
    }
    EXPECT_GT(whites, 20);
    EXPECT_GT(blacks, 20);
    // The box starts at (210, 110); the outline reaches one pixel further.
    EXPECT_GE(minX, 209);
    // The upper bounds allow for the glyph not starting exactly at the box corner.
    EXPECT_LE(minX, 216);
    EXPECT_GE(minY, 109);
    EXPECT_LE(minY, 125);
}

} // namespace
