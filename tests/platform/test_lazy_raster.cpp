// Lazy raster holds the window's draws back until its pixels are read: what a
// read then shows must be exactly what drawing at once shows, however the
// textures the draws used changed in between, and drawing into a texture (a
// screen layer's capture) must still fill pixels at once.
#include "platform/Draw2D.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "platform/PlatformState.h"
#include "platform/ScreenLayer.h"
#include "platform/s3eExt.h"
#include "support/Pixels.h"
#include "support/platform_env.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 320, kHeight = 200;
constexpr uint32_t kWhite = 0xffffffff, kRed = 0xff0000ff, kBlue = 0xffff0000;

class LazyRaster : public ::testing::Test {
protected:
    testsupport::PlatformEnv env{true, "", kWidth, kHeight};
    bool haveFont = false;

    void SetUp() override
    {
        ASSERT_TRUE(gfx::isInitialised());
        writePng("gradient.png", 200, 160, [](int x, int y) {
            const uint32_t a = x < 30 ? 120u : 255u;
            const uint32_t b = ((x / 20 + y / 20) % 2) ? 220u : 30u;
            return a << 24 | b << 16 | static_cast<uint32_t>(y + 60) << 8 | static_cast<uint32_t>(x);
        });
        writePng("halves.png", 180, 120, [](int x, int) { return x < 90 ? kRed : kBlue; });
        writePng("rings.png", 64, 64, [](int x, int y) {
            return 0xff000000u | static_cast<uint32_t>(((x - 32) * (x - 32) + (y - 32) * (y - 32)) % 251) << 8 |
                   static_cast<uint32_t>(x * 4);
        });
        const std::string system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        haveFont = std::filesystem::exists(system);
        if (haveFont) {
            std::filesystem::create_directories(env.dataRoot() + "/fonts");
            std::filesystem::copy_file(system, env.dataRoot() + "/fonts/test.ttf");
        }
    }

    void TearDown() override { gfx::setLazyRaster(false); }

    void writePng(const std::string& name, int w, int h, const std::function<uint32_t(int, int)>& at)
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = at(x, y);
        ASSERT_EQ(IMG_SavePNG(s, (env.dataRoot() + "/" + name).c_str()), 0);
        SDL_FreeSurface(s);
    }

    static void quad(const gfx::Texture& t, int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint32_t colour)
    {
        const int16_t xy[8] = {x0, y0, x0, y1, x1, y1, x1, y0};
        const int16_t uv[8] = {0, 0, 0, 4096, 4096, 4096, 4096, 0};
        const uint32_t colours[4] = {colour, colour, colour, colour};
        gfx::drawQuads(t, xy, uv, colours, 1);
    }

    static std::vector<uint32_t> frame() { return testsupport::expectFrame(kWidth, kHeight).rgba; }

    // The window's pixels as they are, without rasterising anything held back.
    static std::vector<uint32_t> windowAsItIs()
    {
        SDL_Surface* surface = SDL_GetWindowSurface(gfx::window());
        std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
        EXPECT_NE(surface, nullptr);
        if (surface)
            SDL_ConvertPixels(kWidth, kHeight, surface->format->format, surface->pixels, surface->pitch,
                              SDL_PIXELFORMAT_ABGR8888, pixels.data(), kWidth * 4);
        return pixels;
    }

    // Pixels differing between two frames of the same size.
    static int differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b)
    {
        int n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            n += a[i] != b[i];
        return n;
    }

    // draw once drawing at once and once held back; both reads must agree.
    void expectSameFrame(const std::function<void()>& draw)
    {
        draw();
        const std::vector<uint32_t> atOnce = frame();

        draw2d::surfaceClear(0xffff00ff);
        const std::vector<uint32_t> before = frame();
        gfx::setLazyRaster(true);
        draw();
        gfx::flush();
        EXPECT_EQ(windowAsItIs(), before) << "nothing filled before the read";
        const std::vector<uint32_t> held = frame();
        gfx::setLazyRaster(false);
        EXPECT_EQ(differing(held, atOnce), 0);
    }
};

// One frame of everything the game draws with: fills in each alpha mode, tinted
// quads, two large stretched pictures (both through the one scratch texture),
// the same cached text in two colours, a quad over the text.
TEST_F(LazyRaster, AFrameReadsBackAsDrawnAtOnce)
{
    gfx::Texture gradient, halves, rings;
    ASSERT_TRUE(gradient.loadFromFile("gradient.png"));
    ASSERT_TRUE(halves.loadFromFile("halves.png"));
    ASSERT_TRUE(rings.loadFromFile("rings.png"));
    std::unique_ptr<font::Font> f;
    if (haveFont) {
        f = std::make_unique<font::Font>("./fonts/test.ttf", 24);
        ASSERT_TRUE(f->isLoaded());
    }
    font::setCurrentFont(f.get());

    uint64_t submissions = 0, stretches = 0;
    const auto draw = [&] {
        const uint64_t submittedBefore = gfx::submissionCount(), stretchedBefore = gfx::ownStretchCount();
        draw2d::surfaceClear(0xff203040);
        draw2d::setColour(0x80ff2010);
        draw2d::fillRect(10, 10, 100, 60);
        quad(gradient, -20, -10, 340, 210, kWhite);
        quad(halves, 40, 30, 300, 190, 0xc080ffff);
        draw2d::setAlphaMode(draw2d::ALPHA_ADD);
        draw2d::setColour(0x60204080);
        draw2d::fillRect(50, 40, 120, 80);
        quad(rings, 200, 20, 264, 84, 0xa0ffffff);
        draw2d::setAlphaMode(draw2d::ALPHA_NORMAL);
        font::setColour(kRed);
        font::drawText("MMMM", 0, 0, 320, 100, font::ALIGN_LEFT, font::ALIGN_TOP);
        font::setColour(kBlue);
        font::drawText("MMMM", 0, 100, 320, 100, font::ALIGN_RIGHT, font::ALIGN_BOTTOM);
        quad(rings, 280, 150, 312, 182, kWhite);
        submissions = gfx::submissionCount() - submittedBefore;
        stretches = gfx::ownStretchCount() - stretchedBefore;
    };
    draw();
    const uint64_t submittedAtOnce = submissions, stretchedAtOnce = stretches;
    EXPECT_EQ(stretchedAtOnce, 2u);
    expectSameFrame(draw);
    EXPECT_EQ(submissions, submittedAtOnce) << "held back, every quad is still submitted";
    EXPECT_EQ(stretches, stretchedAtOnce);
    font::setCurrentFont(nullptr);
}

// Between a draw and the read, the texture it used is destroyed or decoded
// again at another size, and the text cache goes with its font: the read still
// shows what was drawn (and, under the address sanitizer, reads no freed texture).
TEST_F(LazyRaster, TexturesGoneOrDecodedAgainBeforeTheReadStillShow)
{
    expectSameFrame([this] {
        draw2d::surfaceClear(0xff203040);
        gfx::Texture rings;
        ASSERT_TRUE(rings.loadFromFile("rings.png"));
        quad(rings, 10, 10, 26, 26, kWhite);   // a quarter: kept at a quarter of its size
        EXPECT_EQ(rings.reduction(), 4);
        quad(rings, 40, 10, 168, 138, kWhite);   // twice: decoded again at full size
        EXPECT_EQ(rings.reduction(), 1);
        {
            gfx::Texture gradient;
            ASSERT_TRUE(gradient.loadFromFile("gradient.png"));
            quad(gradient, 150, 20, 470, 260, 0xe0ffffff);   // stretched
            gfx::Texture halves;
            ASSERT_TRUE(halves.loadFromFile("halves.png"));
            quad(halves, 180, 120, 240, 160, kWhite);
        }
        ASSERT_TRUE(rings.loadFromFile("halves.png"));   // another picture in the same texture
        quad(rings, 0, 150, 90, 200, kWhite);
        if (haveFont) {
            font::Font f("./fonts/test.ttf", 24);
            font::setCurrentFont(&f);
            font::setColour(kWhite);
            font::drawText("Gone", 0, 60, 160, 40, font::ALIGN_CENTRE, font::ALIGN_MIDDLE);
            font::setCurrentFont(nullptr);
        }
    });
}

// A screen layer captured in the middle of a held-back frame with fans over it:
// the fans need the picture's pixels, so it is drawn at once; the frame around
// it waits.
TEST_F(LazyRaster, ACaptureInTheMiddleOfAFrameIsDrawnAtOnce)
{
    gfx::Texture gradient;
    ASSERT_TRUE(gradient.loadFromFile("gradient.png"));
    const auto picture = [&] {
        quad(gradient, 0, 0, kWidth, kHeight, kWhite);
        draw2d::setColour(0x9020c0f0);
        draw2d::fillRect(40, 40, 200, 100);
        gfx::flush();
    };
    const std::vector<int32_t> fan{160, 100, 300, 20, 280, 180, 40, 190};
    expectSameFrame([&] {
        gfx::ScreenLayer layer;
        draw2d::surfaceClear(0xff302010);
        draw2d::setColour(0xff10e040);
        draw2d::fillRect(0, 0, 50, 50);
        ASSERT_TRUE(layer.capture(picture));
        ASSERT_TRUE(layer.beginFrame());
        layer.blendFan(fan.data(), 4, 0x80ff2010);
        layer.drawFrame();
        draw2d::setColour(0xc0ffffff);
        draw2d::fillRect(100, 150, 60, 30);
    });
}

// A screen layer's picture shown without fans waits with the frame: frames
// nobody reads fill none of it. The read shows the last picture taken, though
// the textures it drew, the layer and its texture are gone by then (and, under
// the address sanitizer, reads none of them freed).
TEST_F(LazyRaster, AHeldBackPictureShowsAtTheReadWhateverWentBefore)
{
    const char* const pictures[] = {"gradient.png", "halves.png", "rings.png"};
    expectSameFrame([&] {
        gfx::ScreenLayer layer;
        for (int i = 0; i < 3; ++i) {
            draw2d::surfaceClear(0xff302010);
            auto texture = std::make_unique<gfx::Texture>();
            ASSERT_TRUE(texture->loadFromFile(pictures[i]));
            ASSERT_TRUE(layer.capture([&] {
                quad(*texture, static_cast<int16_t>(i * 30), 0, 320, 200, kWhite);
                draw2d::setColour(0x9020c0f0);
                draw2d::fillRect(40, static_cast<int16_t>(40 + i * 20), 200, 60);
                gfx::flush();
            }));
            ASSERT_TRUE(layer.beginFrame());
            layer.drawFrame();
            texture.reset();
            draw2d::setColour(0xc0ffffff);
            draw2d::fillRect(100, 150, 60, 30);
            gfx::flush();
        }
    });
}

// The text prompt keeps the last frame shown as its backdrop: a frame held
// back is that frame, not whatever the window held before it.
TEST_F(LazyRaster, TheTextPromptsBackdropIsTheFrameHeldBack)
{
    const auto promptOverAFrame = [](bool lazy) {
        draw2d::surfaceClear(0xffff00ff);
        frame();
        gfx::setLazyRaster(lazy);
        draw2d::surfaceClear(0xff203040);
        draw2d::setColour(kRed);
        draw2d::fillRect(20, 20, 280, 160);
        gfx::swapBuffers();
        std::vector<uint32_t> shown;
        platform::setYieldHook([&shown](uint64_t) {
            if (!shown.empty())
                return;
            shown = frame();
            testsupport::pushKey(SDL_SCANCODE_ESCAPE, true);
        });
        EXPECT_EQ(s3eOSReadStringUTF8("Code", 0), nullptr);
        platform::setYieldHook(nullptr);
        testsupport::pushKey(SDL_SCANCODE_ESCAPE, false);
        gfx::setLazyRaster(false);
        return shown;
    };
    const std::vector<uint32_t> atOnce = promptOverAFrame(false);
    ASSERT_FALSE(atOnce.empty());
    EXPECT_EQ(differing(promptOverAFrame(true), atOnce), 0);
}

// The game draws at once: every start of the platform does, whatever a test
// run before it switched on.
TEST(LazyRasterSwitch, EachStartOfThePlatformDrawsAtOnce)
{
    {
        testsupport::PlatformEnv env(true, "", kWidth, kHeight);
        EXPECT_FALSE(gfx::lazyRaster());
        gfx::setLazyRaster(true);
    }
    testsupport::PlatformEnv again(true, "", kWidth, kHeight);
    EXPECT_FALSE(gfx::lazyRaster());
}

} // namespace
