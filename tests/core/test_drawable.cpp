#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/Drawable.h"
#include "core/DrawableText.h"

namespace {

// ---- Frame selection (no texture needed) -------------------------------------

TEST(DrawableFrames, FramesLieSideBySideWithGapsAndWrapToRows)
{
    // A 512-pixel sheet of 32 by 32 frames, one pixel apart.
    struct Case { Point16 origin; double frame; int32_t frames; int16_t x, y; const char* what; };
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
    EXPECT_GT(before + 0.1, 4.0);   // the step that went just above 4
    EXPECT_EQ(d.frame, 3.0);
    EXPECT_EQ(d.direction, -1);
    EXPECT_NEAR(ticks, 41, 1);

    while (d.direction == -1 && ticks < 200) {
        d.update();
        ++ticks;
    }
    EXPECT_EQ(d.frame, 1.0);
    EXPECT_EQ(d.direction, 1);
}

TEST(DrawableAnimation, WithoutPingPongTheFrameGrowsForEver)
{
    Drawable d = animated(4, 60.0, false);
    for (int i = 0; i < 10; ++i)
        d.update();
    EXPECT_DOUBLE_EQ(d.frame, 20.0);
    EXPECT_EQ(d.direction, 1);
}

TEST(DrawableSetup, SetFramesResetsStateAndForgetsTheTexture)
{
    Drawable d;
    double ownOffset = 7.0;
    d.offsetX = &ownOffset;
    d.flipX = d.flipY = d.hidden = d.pingPong = true;
    d.direction = -1;
    d.frame = 9.0;
    d.position = Vector2(5, 5);
    d.texture = reinterpret_cast<gfx::Texture*>(&ownOffset);   // never dereferenced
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
    EXPECT_EQ(d.offsetX, &d.zeroOffset);
    EXPECT_EQ(d.offsetY, &d.zeroOffset);
    EXPECT_EQ(d.texture, nullptr);
}

TEST(DrawableSetup, ACopyPointsAtItsOwnZeroOffset)
{
    double scroll = 3.0;
    Drawable a;
    a.setFrames(1, 0, 0, 8, 8, 0);
    a.offsetX = &scroll;
    const Drawable b(a);
    EXPECT_EQ(b.offsetX, &scroll);          // an owner's offset stays shared
    EXPECT_EQ(b.offsetY, &b.zeroOffset);    // not the original's member
}

// ---- Text counting -----------------------------------------------------------

TEST(DrawableText, CountsUpOneStepAtATimeAndStops)
{
    DrawableText t(0, 0, 250, 1.0, true);
    EXPECT_EQ(t.text, "0");
    t.countUpStep();
    EXPECT_EQ(t.text, "1");
    t.countUpStep();
    EXPECT_EQ(t.text, "2");
    for (int i = 0; i < 300; ++i)
        t.countUpStep();
    EXPECT_EQ(t.text, "250");
    EXPECT_EQ(t.shown, 250);

    DrawableText still(0, 0, -42, 1.0, false);
    EXPECT_EQ(still.text, "-42");
    still.countUpStep();
    EXPECT_EQ(still.text, "-42");

    const DrawableText plain(1, 2, "Hello", 0.5);
    EXPECT_EQ(plain.colour, 0xFFFFFFFFu);
    EXPECT_EQ(plain.alignment, 0);
    EXPECT_EQ(plain.boxSize.w, 400);
    EXPECT_EQ(plain.boxSize.h, 200);
    EXPECT_EQ(plain.offsetX, &plain.zeroOffset);
    EXPECT_FALSE(plain.countUp);
}

} // namespace
