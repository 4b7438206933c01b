// A kept picture of the screen with fans blended over it must look exactly like
// drawing the picture and filling the same fans through the renderer: the same
// pixels covered (edge pixels included) and the same rounding of the blend.
#include "platform/Draw2D.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "platform/PlatformState.h"
#include "platform/ScreenLayer.h"
#include "support/Pixels.h"
#include "support/platform_env.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The window and frame size for every test here. Each frame holds kWidth * kHeight pixels,
// compared one by one.
constexpr int kWidth = 320, kHeight = 200;

// Rows and columns of many colours, with translucent strips over them, so the
// blend meets every byte value.
void drawPicture()
{
    // Two-row bands, each with a colour taken from y. For example, y = 2 gives c = 0x02060A. The
    // top byte is set to 0xFF and the low byte's top bit is set.
    for (int16_t y = 0; y < kHeight; y += 2) {
        const uint32_t c = static_cast<uint32_t>(y) * 0x010305u;
        draw2d::setColour(0xFF000000u | (c & 0xFFFFFFu) | 0x80u);
        draw2d::fillRect(0, y, kWidth, 2);
    }
    // The bands are flushed before the stripes are queued over them, and the stripes are flushed
    // before returning, so the picture is complete on return. This holds both when it is drawn
    // directly and when ScreenLayer::capture runs it.
    gfx::flush();
    for (int16_t x = 0; x < kWidth; x += 8) {
        // Stripes 4 pixels wide every 8 columns, with top byte 0x60. For example, x = 8 gives
        // 0x60181008.
        draw2d::setColour(0x60000000u | static_cast<uint32_t>(x) * 0x030201u);
        draw2d::fillRect(x, 0, 4, kHeight);
    }
    gfx::flush();
    // Resets the draw colour, so the last stripe's colour does not carry into later draws.
    draw2d::setColour(0xFFFFFFFF);
}

std::vector<uint32_t> frame() { return testsupport::expectFrame(kWidth, kHeight).rgba; }

// The flat list holds x, y pairs, so a fan has xy.size() / 2 points. The text names the case in
// failure traces.
struct Fan {
    const char* what;
    std::vector<int32_t> xy;
};

const Fan kFans[] = {
    {"a long thin ray from the bottom edge, mostly off screen", {160, 200, 900, -300, 700, -500, 420, -560}},
    {"the same ray turning the other way", {160, 200, 420, -560, 700, -500, 900, -300}},
    {"a diagonal shared edge through pixel centres", {100, 100, 150, 50, 150, 150, 100, 150}},
    {"flat top and upright side edges", {20, 20, 80, 20, 80, 90, 30, 120}},
    {"past the left and top edges", {-40, -30, 60, -10, 50, 70, -20, 90}},
    {"wholly off screen", {400, 10, 500, 10, 450, 90}},
    {"no area", {10, 10, 50, 50, 90, 90}},
    {"an upright rectangle", {200, 30, 260, 30, 260, 80, 200, 80}},
    {"folding back over itself, so pixels are blended twice", {100, 100, 150, 50, 190, 140, 120, 40, 60, 20}},
};

struct Paint {
    uint32_t colour;
    int alphaMode;
};

// Each paint is a colour and the alpha mode that is set just before the fan is drawn with it.
const Paint kPaints[] = {
    {0x44FFFFFF, draw2d::ALPHA_NORMAL},   // the menu's rays
    {0x9020C0F0, draw2d::ALPHA_NORMAL},
    {0xFF10E040, draw2d::ALPHA_NORMAL},
    {0x9020C0F0, draw2d::ALPHA_HALF},
    {0x9020C0F0, draw2d::ALPHA_ADD},
};

// For every paint and fan, the renderer draws the picture and fills the fan to give the expected
// frame. Then the layer shows its captured picture and blends the same fan. The two frames must
// agree in every pixel.
TEST(ScreenLayer, BlendedFansLookLikeFilledFans)
{
    testsupport::PlatformEnv env(true, "", kWidth, kHeight);
    gfx::ScreenLayer layer;
    for (const Paint& paint : kPaints) {
        for (const Fan& fan : kFans) {
            SCOPED_TRACE(std::string(fan.what) + ", colour " + std::to_string(paint.colour) + ", mode "
                         + std::to_string(paint.alphaMode));
            const int points = static_cast<int>(fan.xy.size() / 2);

            draw2d::surfaceClear(0xFF302010);
            draw2d::setAlphaMode(draw2d::ALPHA_NORMAL);
            drawPicture();
            draw2d::setAlphaMode(paint.alphaMode);
            platform::detail::queueFillFan(fan.xy.data(), points, paint.colour);
            gfx::flush();
            const std::vector<uint32_t> filled = frame();

            draw2d::surfaceClear(0xFF302010);
            draw2d::setAlphaMode(draw2d::ALPHA_NORMAL);
            // isCurrent short-circuits the capture, so the picture is captured on the first pass
            // and reused for every later paint and fan. capture runs with ALPHA_NORMAL, as
            // drawPicture did on the renderer side.
            ASSERT_TRUE(layer.isCurrent() || layer.capture(drawPicture));
            // beginFrame has to come before blendFan and drawFrame. It must succeed, or the frame
            // read back means nothing.
            ASSERT_TRUE(layer.beginFrame());
            draw2d::setAlphaMode(paint.alphaMode);
            layer.blendFan(fan.xy.data(), points, paint.colour);
            layer.drawFrame();
            const std::vector<uint32_t> blended = frame();
            // Leaves the alpha mode normal after the last case as well, since the renderer side
            // sets it only at the start of each pass.
            draw2d::setAlphaMode(draw2d::ALPHA_NORMAL);

            // Counting the differing pixels keeps a failure down to one number instead of printing
            // two whole frames.
            int differing = 0;
            for (size_t i = 0; i < filled.size(); ++i)
                differing += filled[i] != blended[i];
            EXPECT_EQ(differing, 0);
        }
    }
}

// The renderer side flushes after every fan, so each blends over the one before. The layer side
// blends all six fans in one frame, which must give the same pixels and so keep the same order.
TEST(ScreenLayer, OverlappingFansOfManyColoursInOneFrameBlendInTheirOrder)
{
    testsupport::PlatformEnv env(true, "", kWidth, kHeight);
    const std::vector<int32_t> first{160, 100, 300, 20, 280, 180, 40, 190};
    const std::vector<int32_t> second{150, 90, 20, 10, 290, 30, 250, 160};
    // The first and third colours are the same, so the same colour appears again after a different
    // one. XOR with 0x00FFFF00 gives each fan of the second group another colour, for example
    // 0x80FF2010 becomes 0x8000DF10.
    const uint32_t colours[] = {0x80FF2010, 0x6010F0F0, 0x80FF2010};

    draw2d::surfaceClear(0xFF302010);
    drawPicture();
    for (uint32_t colour : colours) {
        platform::detail::queueFillFan(first.data(), 4, colour);
        gfx::flush();
        platform::detail::queueFillFan(second.data(), 4, colour ^ 0x00FFFF00);
        gfx::flush();
    }
    const std::vector<uint32_t> filled = frame();

    draw2d::surfaceClear(0xFF302010);
    gfx::ScreenLayer layer;
    // A new layer has nothing captured, so it captures here without first checking isCurrent.
    ASSERT_TRUE(layer.capture(drawPicture));
    ASSERT_TRUE(layer.beginFrame());
    for (uint32_t colour : colours) {
        layer.blendFan(first.data(), 4, colour);
        layer.blendFan(second.data(), 4, colour ^ 0x00FFFF00);
    }
    layer.drawFrame();
    EXPECT_EQ(frame(), filled);
}

// Frames with and without fans in turn, over one picture and over a picture
// taken again: a frame without fans shows the picture alone, a frame with fans
// starts from the picture untouched by the fans before.
TEST(ScreenLayer, FramesWithAndWithoutFansEachShowTheirOwnFans)
{
    testsupport::PlatformEnv env(true, "", kWidth, kHeight);
    const std::vector<int32_t> fan{160, 100, 300, 20, 280, 180, 40, 190};
    const struct {
        const char* what;
        bool takenAgain;
        int fans;
    } frames[] = {
        {"the first frame, without fans", false, 0},
        {"the next, without fans", false, 0},
        {"with a fan", false, 1},
        {"without fans after one", false, 0},
        {"with two fans", false, 2},
        {"with one fan after two", false, 1},
        {"taken again, with a fan", true, 1},
        {"taken again, without fans", true, 0},
        {"with a fan after that", false, 1},
    };
    gfx::ScreenLayer layer;
    for (const auto& f : frames) {
        SCOPED_TRACE(f.what);
        draw2d::surfaceClear(0xFF302010);
        drawPicture();
        for (int i = 0; i < f.fans; ++i) {
            platform::detail::queueFillFan(fan.data(), 4, 0x80FF2010);
            gfx::flush();
        }
        const std::vector<uint32_t> filled = frame();

        draw2d::surfaceClear(0xFF302010);
        // The layer captures again when it is not current, or when the frame asks for a new
        // capture although the old picture is still current.
        ASSERT_TRUE((layer.isCurrent() && !f.takenAgain) || layer.capture(drawPicture));
        ASSERT_TRUE(layer.beginFrame());
        for (int i = 0; i < f.fans; ++i)
            layer.blendFan(fan.data(), 4, 0x80FF2010);
        layer.drawFrame();
        EXPECT_EQ(frame(), filled);
    }
}

TEST(ScreenLayer, ThePictureIsTakenAgainWhenTheScreenOrTheTransformChanges)
{
    testsupport::PlatformEnv env(true, "", kWidth, kHeight);
    gfx::ScreenLayer layer;
    EXPECT_FALSE(layer.isCurrent()) << "nothing captured yet";
    ASSERT_TRUE(layer.capture(drawPicture));
    EXPECT_TRUE(layer.isCurrent());

    // isCurrent compares against the transform at capture time. Scaling makes the layer stale, and
    // going back to identity makes it current again without a new capture.
    draw2d::setTransform(draw2d::Matrix::scaled(2.0));
    EXPECT_FALSE(layer.isCurrent()) << "another transform";
    draw2d::setTransform(draw2d::Matrix::identity());
    EXPECT_TRUE(layer.isCurrent());

    gfx::setClearColour(0xFF0000FF);
    EXPECT_FALSE(layer.isCurrent()) << "another clear colour";
    gfx::setClearColour(0xFF000000);
    // Once the clear colour is back, the layer captures again, so the size check below starts from
    // a current picture.
    ASSERT_TRUE(layer.capture(drawPicture));

    // Changing the window size alone makes the picture stale.
    SDL_SetWindowSize(gfx::window(), 200, 150);
    EXPECT_FALSE(layer.isCurrent()) << "another screen size";
}

} // namespace
