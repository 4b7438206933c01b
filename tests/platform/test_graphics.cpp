#include "platform/Draw2D.h"
#include "platform/Font.h"
#include "platform/Graphics.h"
#include "platform/ImageHeader.h"
#include "platform/Platform.h"
#include "support/Pixels.h"
#include "support/platform_env.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kBlack = 0xff000000, kRed = 0xff0000ff, kBlue = 0xffff0000, kWhite = 0xffffffff;

class Drawing : public ::testing::Test {
protected:
    testsupport::PlatformEnv env{true};

    void SetUp() override
    {
        ASSERT_TRUE(gfx::isInitialised());
        draw2d::surfaceClear(kBlack);
    }

    std::vector<uint32_t> frame() { return testsupport::expectFrame(320, 200).rgba; }

    uint32_t pixel(int x, int y) { return frame()[static_cast<size_t>(y) * 320 + x]; }

    // A w x h PNG in the data root: left half red, right half blue.
    void writeHalvesPng(const std::string& name, int w, int h)
    {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = x < w / 2 ? kRed : kBlue;
        ASSERT_EQ(IMG_SavePNG(s, (env.dataRoot() + "/" + name).c_str()), 0);
        SDL_FreeSurface(s);
    }

    // What SDL itself draws of one quad (vertices as drawQuads takes them) in one
    // colour over a frame cleared to ground; alpha mode 1 halves the colour's
    // alpha, 2 adds.
    std::vector<uint32_t> sdlDrawn(const gfx::Texture& t, const int16_t* xy, const int16_t* uv, uint32_t colour,
                                   int alphaMode, uint32_t ground)
    {
        draw2d::surfaceClear(ground);
        SDL_Vertex vertices[4];
        Uint8 alpha = static_cast<Uint8>(colour >> 24);
        if (alphaMode == 1)
            alpha = static_cast<Uint8>(alpha / 2);
        for (int i = 0; i < 4; ++i)
            vertices[i] = SDL_Vertex{SDL_FPoint{static_cast<float>(xy[2 * i]), static_cast<float>(xy[2 * i + 1])},
                                     SDL_Color{static_cast<Uint8>(colour), static_cast<Uint8>(colour >> 8),
                                               static_cast<Uint8>(colour >> 16), alpha},
                                     SDL_FPoint{uv[2 * i] / 4096.0f, uv[2 * i + 1] / 4096.0f}};
        const int indices[6] = {0, 1, 2, 0, 2, 3};
        SDL_SetTextureBlendMode(t.handle(), alphaMode == 2 ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
        EXPECT_EQ(SDL_RenderGeometry(gfx::renderer(), t.handle(), vertices, 4, indices, 6), 0);
        return frame();
    }

    // The largest difference of any colour channel between two frames, and where.
    static int largestDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, size_t& where)
    {
        int largest = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            for (int shift = 0; shift < 24; shift += 8) {
                const int d =
                    std::abs(static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF));
                if (d > largest) {
                    largest = d;
                    where = i;
                }
            }
        return largest;
    }

    // One quad over (x0,y0)-(x1,y1), vertices in the fixed corner order
    // (uL,vT) (uL,vB) (uR,vB) (uR,vT), with the image transform's mirrors applied
    // to the screen corners the way the sprite batcher does.
    static void drawWholeTexture(const gfx::Texture& t, int16_t x0, int16_t y0, int16_t x1, int16_t y1, int transform)
    {
        if (transform & draw2d::IMAGE_FLIP_X)
            std::swap(x0, x1);
        if (transform & draw2d::IMAGE_FLIP_Y)
            std::swap(y0, y1);
        const int16_t xy[8] = {x0, y0, x0, y1, x1, y1, x1, y0};
        const int16_t uv[8] = {0, 0, 0, 4096, 4096, 4096, 4096, 0};
        const uint32_t colours[4] = {kWhite, kWhite, kWhite, kWhite};
        gfx::drawQuads(t, xy, uv, colours, 1);
    }
};

TEST_F(Drawing, FillRectGoesThroughTheScaledMatrix)
{
    draw2d::Matrix m = draw2d::Matrix::scaled(2.0);
    m.tx = 10;
    m.ty = 3;
    draw2d::setTransform(m);
    draw2d::setColour(kRed);
    draw2d::fillRect(5, 5, 10, 10);   // -> x 10..30 + 10, y 10..30 + 3

    struct Probe { int x, y; uint32_t colour; };
    const Probe probes[] = {
        {20, 13, kRed}, {39, 32, kRed}, {30, 20, kRed},
        {19, 20, kBlack}, {40, 20, kBlack}, {30, 12, kBlack}, {30, 33, kBlack},
    };
    const std::vector<uint32_t> pixels = frame();
    for (const Probe& p : probes)
        EXPECT_EQ(pixels[static_cast<size_t>(p.y) * 320 + p.x], p.colour) << p.x << "," << p.y;
}

TEST_F(Drawing, MatrixScaledTruncatesTheFactor)
{
    const draw2d::Matrix m = draw2d::Matrix::scaled(1.5);
    EXPECT_EQ(m.m00, 6144);
    EXPECT_EQ(m.m11, 6144);
    EXPECT_EQ(m.m01, 0);
    EXPECT_EQ(m.m10, 0);
    EXPECT_EQ(draw2d::Matrix::scaled(0.00001).m00, 0);
}

TEST_F(Drawing, AlphaModesBlendFills)
{
    struct Case { int mode; int red; };
    // background red 0x40, fill red 0x80 at full alpha
    const Case cases[] = {{draw2d::ALPHA_NORMAL, 0x80}, {draw2d::ALPHA_HALF, 0x60}, {draw2d::ALPHA_ADD, 0xc0}};
    for (const Case& c : cases) {
        draw2d::surfaceClear(0xff000040);
        draw2d::setAlphaMode(c.mode);
        draw2d::setColour(0xff000080);
        draw2d::fillRect(0, 0, 20, 20);
        draw2d::fillRect(30, 0, 20, 20);            // same batch
        draw2d::fillArc(100, 100, 20, 20, 0, 6.3);  // not a rectangle
        const std::vector<uint32_t> pixels = frame();
        for (int x : {10, 40, 100})
            EXPECT_NEAR(static_cast<int>(pixels[(x == 100 ? 100 : 10) * 320 + x] & 0xff), c.red, 2)
                << "mode " << c.mode << " x " << x;
    }
    draw2d::setAlphaMode(draw2d::ALPHA_NORMAL);
}

TEST_F(Drawing, FillArcCoversTheCircle)
{
    draw2d::setColour(kBlue);
    draw2d::fillArc(100, 100, 20, 20, 0.0, 2 * M_PI);
    const std::vector<uint32_t> pixels = frame();
    auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * 320 + x]; };
    EXPECT_EQ(at(100, 100), kBlue);
    EXPECT_EQ(at(117, 100), kBlue);
    EXPECT_EQ(at(100, 83), kBlue);
    EXPECT_EQ(at(123, 100), kBlack);
    EXPECT_EQ(at(116, 116), kBlack);
}

TEST_F(Drawing, TexturedQuadAndItsMirror)
{
    writeHalvesPng("halves.png", 4, 4);
    gfx::Texture t;
    ASSERT_TRUE(t.loadFromFile("halves.png"));
    EXPECT_EQ(t.getWidth(), 4);
    EXPECT_EQ(t.getHeight(), 4);

    struct Case { int transform; uint32_t left, right; };
    const Case cases[] = {{0, kRed, kBlue}, {draw2d::IMAGE_FLIP_X, kBlue, kRed}};
    for (const Case& c : cases) {
        draw2d::surfaceClear(kBlack);
        const uint64_t before = gfx::submissionCount();
        drawWholeTexture(t, 100, 50, 140, 70, c.transform);
        EXPECT_EQ(gfx::submissionCount(), before + 1);
        EXPECT_EQ(pixel(104, 60), c.left) << "transform " << c.transform;
        EXPECT_EQ(pixel(136, 60), c.right) << "transform " << c.transform;
        EXPECT_EQ(pixel(98, 60), kBlack);
    }
}

TEST_F(Drawing, QuadColoursTintTheTexture)
{
    writeHalvesPng("halves.png", 4, 4);
    gfx::Texture t;
    ASSERT_TRUE(t.loadFromFile("halves.png"));
    const int16_t xy[8] = {0, 0, 0, 20, 20, 20, 20, 0};
    const int16_t uv[8] = {0, 0, 0, 4096, 2048, 4096, 2048, 0};   // the red half only
    const uint32_t half[4] = {0xff808080, 0xff808080, 0xff808080, 0xff808080};
    gfx::drawQuads(t, xy, uv, half, 1);
    EXPECT_NEAR(static_cast<int>(pixel(10, 10) & 0xff), 0x80, 2);
}

TEST_F(Drawing, MissingTextureDrawsNothing)
{
    gfx::Texture t;
    EXPECT_FALSE(t.loadFromFile("gfx/1024/none.png"));
    EXPECT_EQ(t.getWidth(), 0);
    EXPECT_EQ(t.getHeight(), 0);
    const uint64_t before = gfx::submissionCount();
    drawWholeTexture(t, 0, 0, 320, 200, 0);
    EXPECT_EQ(gfx::submissionCount(), before);
    for (uint32_t p : frame())
        ASSERT_EQ(p, kBlack);
}

// Images are PNG or JPEG files; a file in any other image format, whatever its
// name, is not decoded and gives an empty texture.
TEST_F(Drawing, OnlyPngAndJpegFilesBecomeTextures)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, 0xffffffff);
    ASSERT_EQ(IMG_SavePNG(s, (env.dataRoot() + "/png.png").c_str()), 0);
    ASSERT_EQ(IMG_SaveJPG(s, (env.dataRoot() + "/jpeg.png").c_str(), 90), 0);
    ASSERT_EQ(SDL_SaveBMP(s, (env.dataRoot() + "/bitmap.png").c_str()), 0);
    SDL_FreeSurface(s);
    testsupport::writeFile(env.dataRoot() + "/vector.png",
                           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><rect width=\"8\" height=\"8\"/></svg>");
    const struct { const char* file; bool loads; } cases[] = {
        {"png.png", true}, {"jpeg.png", true}, {"bitmap.png", false}, {"vector.png", false},
    };
    for (const auto& c : cases) {
        gfx::Texture t;
        EXPECT_EQ(t.loadFromFile(c.file), c.loads) << c.file;
        EXPECT_EQ(t.getWidth(), c.loads ? 8 : 0) << c.file;
    }
}

// The largest single block SDL is asked for while a picture is loaded: a decoder
// sizes its surface by what the file declares.
class LargestSdlBlock {
public:
    LargestSdlBlock()
    {
        SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
        self_ = this;
        SDL_SetMemoryFunctions(
            [](size_t n) { return self_->seen(n), self_->malloc_(n); },
            [](size_t n, size_t m) { return self_->seen(n * m), self_->calloc_(n, m); },
            [](void* p, size_t n) { return self_->seen(n), self_->realloc_(p, n); },
            [](void* p) { self_->free_(p); });
    }
    ~LargestSdlBlock()
    {
        SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_);
        self_ = nullptr;
    }
    size_t largest() const { return largest_; }

private:
    void seen(size_t n) { largest_ = std::max(largest_, n); }
    static inline LargestSdlBlock* self_ = nullptr;
    SDL_malloc_func malloc_ = nullptr;
    SDL_calloc_func calloc_ = nullptr;
    SDL_realloc_func realloc_ = nullptr;
    SDL_free_func free_ = nullptr;
    size_t largest_ = 0;
};

// A picture that declares more than 4096 pixels on a side is never handed to the
// decoder: a few hundred bytes declaring 15000x15000 took 900 MB before a single
// row was read. It loads as an empty texture, like a damaged file; the largest
// sheets of the game, 4096 a side, still load.
TEST_F(Drawing, PicturesDeclaringMoreThan4096ASideAreRefusedBeforeDecoding)
{
    for (const char* bomb : {"bomb_30000.png", "bomb_15000.png", "bomb_30000.jpg", "bomb_15000.jpg"})
        testsupport::writeFile(env.dataRoot() + "/" + bomb,
                               testsupport::readFile(testsupport::testDataRoot() + "/images/" + bomb));
    writeHalvesPng("wide_4097.png", 4097, 1);
    writeHalvesPng("tall_4097.png", 1, 4097);
    writeHalvesPng("wide_4096.png", 4096, 1);
    writeHalvesPng("tall_4096.png", 1, 4096);
    const struct { const char* file; int width, height; } cases[] = {
        {"bomb_30000.png", 0, 0}, {"bomb_15000.png", 0, 0}, {"bomb_30000.jpg", 0, 0}, {"bomb_15000.jpg", 0, 0},
        {"wide_4097.png", 0, 0},  {"tall_4097.png", 0, 0},  {"wide_4096.png", 4096, 1}, {"tall_4096.png", 1, 4096},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_FALSE(testsupport::readFile(env.dataRoot() + "/" + c.file).empty());
        LargestSdlBlock blocks;
        gfx::Texture t;
        EXPECT_EQ(t.loadFromFile(c.file), c.width > 0);
        EXPECT_EQ(t.getWidth(), c.width);
        EXPECT_EQ(t.getHeight(), c.height);
        EXPECT_LT(blocks.largest(), size_t(1) << 24);
    }
}

TEST(ImageHeader, ReadsTheSizeAPictureDeclares)
{
    const std::string png = std::string("\x89PNG\r\n\x1a\n", 8);
    const std::string ihdr640x480 = std::string("\0\0\0\x0dIHDR\0\0\x02\x80\0\0\x01\xe0\x08\x06\0\0\0", 21);
    const std::string soi = "\xff\xd8";
    const std::string app0 = std::string("\xff\xe0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 18);
    const std::string dht = std::string("\xff\xc4\0\x14\0\x01", 6) + std::string(15, '\0') + std::string("\0", 1);
    const std::string sof0 = std::string("\xff\xc0\0\x0b\x08\x01\xe0\x02\x80\x01\x01\x11\0", 13);   // 640x480
    const std::string sof2 = std::string("\xff\xc2\0\x0b\x08\x75\x30\x3a\x98\x01\x01\x11\0", 13);   // 15000x30000
    const std::string sos = std::string("\xff\xda\0\x08\x01\x01\0\0\x3f\0", 10);
    const struct { const char* name; std::string bytes; bool declares; uint32_t width, height; } cases[] = {
        {"png", png + ihdr640x480, true, 640, 480},
        {"png cut in its header", png + ihdr640x480.substr(0, 12), false, 0, 0},
        {"png whose first chunk is not IHDR", png + std::string("\0\0\0\x0dIDAT", 8) + ihdr640x480.substr(8), false, 0, 0},
        {"png signature only", png, false, 0, 0},
        {"jpeg after other segments", soi + app0 + dht + sof0 + sos, true, 640, 480},
        {"progressive jpeg", soi + sof2, true, 15000, 30000},
        {"jpeg with fill bytes before a marker", soi + "\xff\xff" + sof0.substr(1), true, 640, 480},
        {"jpeg whose scan comes before a frame", soi + app0 + sos + sof0, false, 0, 0},
        {"jpeg cut in a segment", soi + app0.substr(0, 10), false, 0, 0},
        {"jpeg with a segment length under 2", soi + std::string("\xff\xe0\0\x01", 4) + sof0, false, 0, 0},
        {"bitmap", "BM\x36\0\0\0", false, 0, 0},
        {"empty", "", false, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        size_t at = 0;
        const auto size = gfx::readDeclaredImageSize([&](uint8_t* buffer, size_t count) {
            const size_t n = std::min(count, c.bytes.size() - at);
            std::memcpy(buffer, c.bytes.data() + at, n);
            at += n;
            return n;
        });
        ASSERT_EQ(size.has_value(), c.declares);
        if (size) {
            EXPECT_EQ(size->width, c.width);
            EXPECT_EQ(size->height, c.height);
        }
    }
    const struct { uint32_t width, height; bool allowed; } limits[] = {
        {4096, 4096, true}, {1, 1, true}, {4097, 1, false}, {1, 4097, false}, {0, 16, false}, {16, 0, false},
        {30000, 30000, false},
    };
    for (const auto& l : limits)
        EXPECT_EQ(gfx::imageSizeAllowed({l.width, l.height}), l.allowed) << l.width << "x" << l.height;
}

TEST_F(Drawing, PendingFillsComeBeforeQuadsAndPresent)
{
    writeHalvesPng("halves.png", 4, 4);
    gfx::Texture t;
    ASSERT_TRUE(t.loadFromFile("halves.png"));
    draw2d::setColour(kWhite);
    draw2d::fillRect(0, 0, 320, 200);
    drawWholeTexture(t, 100, 50, 140, 70, 0);
    draw2d::fillRect(0, 0, 0, 0);

    int presents = 0;
    uint32_t seen = 0;
    platform::setPresentHook([&] {
        ++presents;
        seen = pixel(104, 60);
    });
    draw2d::surfaceShow();
    platform::setPresentHook(nullptr);
    EXPECT_EQ(presents, 1);
    EXPECT_EQ(seen, kRed) << "the texture lies over the earlier fill";
    EXPECT_EQ(pixel(5, 5), kWhite);
}

TEST_F(Drawing, ClearDropsFillsQueuedBeforeIt)
{
    draw2d::setColour(kWhite);
    draw2d::fillRect(0, 0, 50, 50);
    draw2d::surfaceClear(kBlack);
    EXPECT_EQ(pixel(10, 10), kBlack);
}

TEST_F(Drawing, SaveFramePngWritesTheFrame)
{
    draw2d::setColour(kRed);
    draw2d::fillRect(0, 0, 10, 10);
    const std::string path = env.userRoot() + "/frame.png";
    ASSERT_TRUE(platform::saveFramePng(path));
    SDL_Surface* s = IMG_Load(path.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 320);
    EXPECT_EQ(s->h, 200);
    SDL_FreeSurface(s);
}

TEST(ImageTransform, CombineIsTheCompositionOfFlipsAndSwap)
{
    struct Case { int a, b, result; };
    const Case cases[] = {
        {0, 5, 5}, {5, 0, 5}, {1, 1, 0}, {1, 2, 3}, {2, 1, 3}, {3, 3, 0}, {4, 4, 0},
        {5, 5, 3},   // two clockwise quarter turns make a half turn
        {6, 6, 3},
        {5, 3, 6},   // a clockwise quarter turn then a half turn is a counter-clockwise quarter turn
        {1, 4, 6},   // mirror then transpose
        {4, 1, 5},   // transpose then mirror: clockwise quarter turn
        {5, 6, 0},   // clockwise then counter-clockwise
    };
    for (const Case& c : cases) {
        EXPECT_EQ(draw2d::combineImageTransform(c.a, c.b), c.result) << c.a << " then " << c.b;
    }
    for (int a = 0; a < 8; ++a) {
        EXPECT_EQ(draw2d::combineImageTransform(a, 0), a);
        int inverse = -1;
        for (int b = 0; b < 8; ++b)
            if (draw2d::combineImageTransform(a, b) == 0)
                inverse = b;
        EXPECT_NE(inverse, -1) << a;
    }
}

class Text : public Drawing {};

TEST_F(Text, MissingFontDrawsNothing)
{
    font::Font missing("fonts/none.ttf", 24);
    EXPECT_FALSE(missing.isLoaded());
    font::setCurrentFont(&missing);
    font::drawText("Hello", 0, 0, 320, 200, font::ALIGN_CENTRE, font::ALIGN_MIDDLE);
    EXPECT_EQ(font::textWidth("Hello"), 0);
    EXPECT_EQ(draw2d::stringWidth("Hello"), 0);
    for (uint32_t p : frame())
        ASSERT_EQ(p, kBlack);
    font::setCurrentFont(nullptr);
}

TEST_F(Text, DrawsAlignedInTheBoxAtTheColourAndScale)
{
    const std::string system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(system))
        GTEST_SKIP() << "no DejaVu font installed";
    std::filesystem::create_directories(env.dataRoot() + "/fonts");
    std::filesystem::copy_file(system, env.dataRoot() + "/fonts/test.ttf");
    font::Font f("./fonts/test.ttf", 24);
    ASSERT_TRUE(f.isLoaded());
    font::setCurrentFont(&f);

    const int32_t width = font::textWidth("MMMM");
    EXPECT_GT(width, 40);
    font::setScale(8192);
    EXPECT_NEAR(font::textWidth("MMMM"), 2 * width, 4);
    font::setScale(4096);

    // The 2D transform does not move text.
    draw2d::Matrix m = draw2d::Matrix::scaled(3.0);
    m.tx = 100;
    draw2d::setTransform(m);
    font::setColour(kRed);
    font::drawText("MMMM", 0, 0, 320, 100, font::ALIGN_RIGHT, font::ALIGN_TOP);

    const std::vector<uint32_t> pixels = frame();
    int minX = 320, maxX = -1, reds = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const uint32_t p = pixels[static_cast<size_t>(y) * 320 + x];
            if (p == kBlack)
                continue;
            ASSERT_LT(y, 100) << "text stays in its box";
            EXPECT_EQ((p >> 8) & 0xffff, 0u) << "only red is drawn";
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            ++reds;
        }
    }
    EXPECT_GT(reds, 100);
    EXPECT_GE(maxX, 300) << "right-aligned";
    EXPECT_GT(minX, 320 - width - 4);

    // Drawing the same text again comes from the cache and looks the same.
    draw2d::surfaceClear(kBlack);
    font::drawText("MMMM", 0, 0, 320, 100, font::ALIGN_RIGHT, font::ALIGN_TOP);
    EXPECT_EQ(frame(), pixels);
    font::setCurrentFont(nullptr);
}

// Text is drawn by the platform's blitter and shows what SDL shows of the same
// rendered line within a few levels: in any colour, translucent, stretched or
// narrowed across, on two lines, cut by the window's edges.
TEST_F(Text, MatchesSdlsOwnDrawing)
{
    const std::string system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!std::filesystem::exists(system))
        GTEST_SKIP() << "no DejaVu font installed";
    std::filesystem::create_directories(env.dataRoot() + "/fonts");
    std::filesystem::copy_file(system, env.dataRoot() + "/fonts/test.ttf");
    font::Font f("./fonts/test.ttf", 22);
    ASSERT_TRUE(f.isLoaded());
    font::setCurrentFont(&f);

    const struct {
        const char* name;
        const char* text;
        int x, y;
        int32_t scaleX, scaleY;
        uint32_t colour;
    } cases[] = {
        {"white", "Quorble, level 12!", 10, 20, 4096, 4096, kWhite},
        {"red", "Quorble, level 12!", 10, 20, 4096, 4096, kRed},
        {"tinted and translucent", "Quorble, level 12!", 30, 60, 4096, 4096, 0x80C06020},
        {"larger", "Quorble", 30, 60, 6144, 6144, 0xFF40C0FF},
        {"stretched across", "Quorble, level 12!", 5, 90, 6144, 4096, 0xFFFFC040},
        {"narrowed", "Quorble, level 12!", 5, 90, 3000, 4096, kWhite},
        {"two lines", "Two\nlines", 100, 100, 4096, 4096, 0xE0FFFFFF},
        {"past the left and top edges", "Quorble, level 12!", -30, -8, 4096, 4096, kWhite},
        {"past the right and bottom edges", "Quorble, level 12!", 250, 185, 4096, 4096, kWhite},
    };
    constexpr uint32_t kGround = 0xff406080;
    for (const auto& c : cases) {
        font::setScale(c.scaleX, c.scaleY);
        font::setColour(c.colour);
        draw2d::surfaceClear(kGround);
        font::drawText(c.text, c.x, c.y, 0, 0, font::ALIGN_LEFT, font::ALIGN_TOP);
        const std::vector<uint32_t> shown = frame();
        EXPECT_NE(shown, std::vector<uint32_t>(shown.size(), kGround)) << c.name << ": nothing drawn";

        // SDL's own drawing of the same line: white glyphs, tinted by the
        // texture's colour, copied at the same place and size.
        auto* ttf = static_cast<TTF_Font*>(f.handle());
        ASSERT_EQ(TTF_SetFontSize(ttf, font::pixelSize()), 0);
        TTF_SetFontWrappedAlign(ttf, TTF_WRAPPED_ALIGN_LEFT);
        SDL_Surface* line = TTF_RenderUTF8_Blended_Wrapped(ttf, c.text, SDL_Color{255, 255, 255, 255}, 0);
        ASSERT_NE(line, nullptr);
        SDL_Texture* texture = SDL_CreateTextureFromSurface(gfx::renderer(), line);
        ASSERT_NE(texture, nullptr);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        SDL_SetTextureColorMod(texture, static_cast<Uint8>(c.colour), static_cast<Uint8>(c.colour >> 8),
                               static_cast<Uint8>(c.colour >> 16));
        SDL_SetTextureAlphaMod(texture, static_cast<Uint8>(c.colour >> 24));
        const SDL_Rect dst{c.x, c.y, static_cast<int>(std::lround(line->w * static_cast<double>(c.scaleX) / c.scaleY)),
                           line->h};
        draw2d::surfaceClear(kGround);
        EXPECT_EQ(SDL_RenderCopy(gfx::renderer(), texture, nullptr, &dst), 0);
        const std::vector<uint32_t> expected = frame();
        SDL_DestroyTexture(texture);
        SDL_FreeSurface(line);

        size_t where = 0;
        EXPECT_LE(largestDifference(shown, expected, where), 4)
            << c.name << ": at (" << where % 320 << ", " << where / 320 << ")";
    }
    font::setScale(4096);
    font::setColour(kWhite);
    font::setCurrentFont(nullptr);
}

} // namespace

// The renderer decision: a forced choice by name, and the OpenGL renderer
// strings that mean a rasteriser on the processor.
TEST(RendererChoice, OverrideAndSoftwareRasterisers)
{
    const struct { const char* value; std::optional<gfx::RendererKind> kind; } overrides[] = {
        {"software", gfx::RendererKind::Software}, {"SOFTWARE", gfx::RendererKind::Software},
        {"opengl", gfx::RendererKind::Accelerated}, {"OpenGL", gfx::RendererKind::Accelerated},
        {"", std::nullopt}, {nullptr, std::nullopt}, {"vulkan", std::nullopt}, {"soft", std::nullopt},
    };
    for (const auto& c : overrides)
        EXPECT_EQ(gfx::rendererOverride(c.value), c.kind) << (c.value ? c.value : "(none)");

    const struct { const char* name; bool software; } strings[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer (swrast)", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"", false},
    };
    for (const auto& c : strings)
        EXPECT_EQ(gfx::isSoftwareRasteriser(c.name), c.software) << c.name;
}

// The dummy driver draws in software; textures take the screen's channel order
// (with alpha), so SDL blends them with its fast blitter.
TEST_F(Drawing, TexturesAreKeptInTheScreensChannelOrder)
{
    EXPECT_EQ(gfx::rendererKind(), gfx::RendererKind::Software);
    writeHalvesPng("halves.png", 4, 4);
    gfx::Texture t;
    ASSERT_TRUE(t.loadFromFile("halves.png"));
    ASSERT_TRUE(t.upload());
    Uint32 format = 0;
    ASSERT_EQ(SDL_QueryTexture(t.handle(), &format, nullptr, nullptr, nullptr), 0);
    const Uint32 screen = SDL_GetWindowPixelFormat(gfx::window());
    Uint32 screenMasks[4] = {}, textureMasks[4] = {};
    int bpp = 0;
    ASSERT_TRUE(SDL_PixelFormatEnumToMasks(screen, &bpp, &screenMasks[0], &screenMasks[1], &screenMasks[2], &screenMasks[3]));
    ASSERT_TRUE(SDL_PixelFormatEnumToMasks(format, &bpp, &textureMasks[0], &textureMasks[1], &textureMasks[2], &textureMasks[3]));
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(textureMasks[c], screenMasks[c]) << "channel " << c;
    EXPECT_NE(textureMasks[3], 0u) << "the texture keeps its alpha";
}

// A PNG's size is known from its header at once; its pixels are decoded when it
// is first drawn. Pixels that turn out unreadable draw nothing.
TEST_F(Drawing, PngPixelsAreDecodedWhenFirstDrawn)
{
    writeHalvesPng("halves.png", 4, 4);
    gfx::Texture t;
    ASSERT_TRUE(t.loadFromFile("halves.png"));
    EXPECT_EQ(t.getWidth(), 4);
    EXPECT_EQ(t.getHeight(), 4);
    EXPECT_TRUE(t.isWaiting());
    EXPECT_EQ(t.handle(), nullptr);
    drawWholeTexture(t, 100, 50, 140, 70, 0);
    EXPECT_FALSE(t.isWaiting());
    EXPECT_NE(t.handle(), nullptr);
    EXPECT_EQ(pixel(104, 60), kRed);

    // A good header over broken pixel data.
    std::string bytes = testsupport::readFile(env.dataRoot() + "/halves.png");
    ASSERT_GT(bytes.size(), 40u);
    bytes.resize(40);
    testsupport::writeFile(env.dataRoot() + "/cut.png", bytes);
    gfx::Texture cut;
    ASSERT_TRUE(cut.loadFromFile("cut.png"));
    EXPECT_EQ(cut.getWidth(), 4);
    draw2d::surfaceClear(kBlack);
    const uint64_t before = gfx::submissionCount();
    drawWholeTexture(cut, 0, 0, 320, 200, 0);
    EXPECT_EQ(gfx::submissionCount(), before);
    EXPECT_FALSE(cut.isUsable());
    for (uint32_t p : frame())
        ASSERT_EQ(p, kBlack);
}

// Textures kept across a start of the graphics (a texture cache outlives the
// renderer) draw again with the new renderer, not silently nothing.
TEST_F(Drawing, TexturesDrawAgainAfterTheGraphicsStartAgain)
{
    writeHalvesPng("halves.png", 4, 4);
    gfx::Texture t;
    ASSERT_TRUE(t.loadFromFile("halves.png"));
    drawWholeTexture(t, 100, 50, 140, 70, 0);
    EXPECT_EQ(pixel(104, 60), kRed);

    gfx::terminate();
    ASSERT_TRUE(gfx::init());
    draw2d::surfaceClear(kBlack);
    drawWholeTexture(t, 100, 50, 140, 70, 0);
    EXPECT_TRUE(t.isUsable());
    EXPECT_EQ(pixel(104, 60), kRed);
    EXPECT_EQ(pixel(130, 60), kBlue);
}

// A card shows as a DRM node or an NVIDIA device; anything else in the device
// folder is no card.
TEST(RendererChoice, GraphicsDeviceNodes)
{
    const struct { std::vector<const char*> files; bool card; } cases[] = {
        {{}, false},
        {{"null", "dri/by-path/platform-x"}, false},
        {{"dri/card0"}, true},
        {{"dri/renderD128"}, true},
        {{"nvidia0"}, true},
        {{"nvidiactl"}, false},
    };
    for (const auto& c : cases) {
        const testsupport::TempDir temp;
        const std::filesystem::path root = std::filesystem::path(temp.path()) / "devices";
        std::filesystem::create_directories(root);
        std::string list;
        for (const char* file : c.files) {
            std::filesystem::create_directories((root / file).parent_path());
            testsupport::writeFile((root / file).string(), "");
            list += std::string(file) + " ";
        }
        EXPECT_EQ(gfx::graphicsDeviceShown(root.string()), c.card) << "[" << list << "]";
    }
}

// The reduction a picture is kept at for the size it is drawn.
TEST(TextureReduction, ByDrawnScale)
{
    const struct { double scale; int reduction; } cases[] = {
        {0.0, 1}, {1.0, 1}, {0.75, 1}, {0.51, 1}, {0.5, 2}, {0.5004, 2}, {0.3, 2}, {0.25, 4}, {0.1, 4},
    };
    for (const auto& c : cases)
        EXPECT_EQ(gfx::Texture::reductionFor(c.scale), c.reduction) << c.scale;
}

// A PNG first drawn at half its size is kept at half its size, each 2x2 block
// averaged, and drawn without scaling; drawn any larger later, it is decoded again.
TEST_F(Drawing, HalfSizeDrawingKeepsBlockAverages)
{
    // 8x8: a left half of 2x2 blocks alternating two reds per column, a blue right half.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] =
                x < 4 ? (x % 2 == 0 ? 0xff000040u : 0xff0000c0u) : kBlue;
    ASSERT_EQ(IMG_SavePNG(s, (env.dataRoot() + "/blocks.png").c_str()), 0);
    SDL_FreeSurface(s);

    gfx::Texture t;
    ASSERT_TRUE(t.loadFromFile("blocks.png"));
    drawWholeTexture(t, 100, 50, 104, 54, 0);   // 8x8 drawn at 4x4
    EXPECT_EQ(t.reduction(), 2);
    EXPECT_EQ(t.getWidth(), 8) << "the size stays the picture's";
    int keptWidth = 0;
    ASSERT_EQ(SDL_QueryTexture(t.handle(), nullptr, nullptr, &keptWidth, nullptr), 0);
    EXPECT_EQ(keptWidth, 4);
    EXPECT_EQ(pixel(100, 50), 0xff000080u) << "0x40 and 0xc0 averaged";
    EXPECT_EQ(pixel(103, 53), kBlue);

    drawWholeTexture(t, 100, 50, 104, 54, 0);   // at the kept size again: kept as it is
    EXPECT_EQ(t.reduction(), 2);
    drawWholeTexture(t, 100, 50, 105, 55, 0);   // a little larger than kept: decoded again
    EXPECT_EQ(t.reduction(), 1);
    drawWholeTexture(t, 100, 50, 104, 54, 0);   // smaller again: the finer pixels stay
    EXPECT_EQ(t.reduction(), 1);
    draw2d::surfaceClear(kBlack);
    drawWholeTexture(t, 100, 50, 108, 58, 0);
    EXPECT_EQ(pixel(100, 50), 0xff000040u);
    EXPECT_EQ(pixel(101, 50), 0xff0000c0u);
}

// Large pictures drawn scaled are stretched by the platform itself, only where
// they land on the screen. What shows matches SDL's own stretch within a few
// levels, wherever the picture lies, whichever part of it is drawn, and under
// any colour and blend.
TEST_F(Drawing, LargeScaledPicturesMatchSdlsOwnStretch)
{
    // 200x160: smooth gradients, hard-edged squares, a translucent band on the left.
    constexpr int kW = 200, kH = 160;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const uint32_t r = static_cast<uint32_t>(x), g = static_cast<uint32_t>(y + 60);
            const uint32_t b = ((x / 20 + y / 20) % 2) ? 220u : 30u;
            const uint32_t a = x < 30 ? 120u : 255u;
            static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = a << 24 | b << 16 | g << 8 | r;
        }
    ASSERT_EQ(IMG_SavePNG(s, (env.dataRoot() + "/stretch.png").c_str()), 0);
    SDL_FreeSurface(s);
    gfx::Texture t;
    ASSERT_TRUE(t.loadFromFile("stretch.png"));
    ASSERT_TRUE(t.upload());

    const struct {
        const char* name;
        int16_t x0, y0, x1, y1;
        int16_t u0, v0, u1, v1;
        uint32_t colour;
        int alphaMode;
    } cases[] = {
        {"enlarged, inside", 20, 10, 300, 190, 0, 0, 4096, 4096, kWhite, 0},
        {"shrunk", 100, 40, 240, 170, 0, 0, 4096, 4096, kWhite, 0},
        {"past every edge", -90, -70, 410, 290, 0, 0, 4096, 4096, kWhite, 0},
        {"past the left and top only", -37, -23, 203, 157, 0, 0, 4096, 4096, kWhite, 0},
        {"part of the picture", 10, 10, 310, 190, 1024, 512, 3072, 3584, kWhite, 0},
        {"tinted and translucent", -20, 0, 280, 220, 0, 0, 4096, 4096, 0xC080C0FF, 0},
        {"half alpha mode", 0, 0, 320, 200, 0, 0, 4096, 4096, kWhite, 1},
        {"added", 30, -10, 290, 230, 0, 0, 4096, 4096, 0xE0FFFFFF, 2},
    };
    for (const auto& c : cases) {
        const int16_t xy[8] = {c.x0, c.y0, c.x0, c.y1, c.x1, c.y1, c.x1, c.y0};
        const int16_t uv[8] = {c.u0, c.v0, c.u0, c.v1, c.u1, c.v1, c.u1, c.v0};
        const uint32_t colours[4] = {c.colour, c.colour, c.colour, c.colour};

        // SDL's own stretch of the same quad.
        const std::vector<uint32_t> expected = sdlDrawn(t, xy, uv, c.colour, c.alphaMode, 0xff406080);

        draw2d::surfaceClear(0xff406080);
        draw2d::setAlphaMode(c.alphaMode);
        const uint64_t before = gfx::ownStretchCount();
        gfx::drawQuads(t, xy, uv, colours, 1);
        draw2d::setAlphaMode(0);
        EXPECT_EQ(gfx::ownStretchCount(), before + 1) << c.name;
        const std::vector<uint32_t> shown = frame();

        size_t where = 0;
        const int largest = largestDifference(shown, expected, where);
        EXPECT_LE(largest, 4) << c.name << ": at (" << where % 320 << ", " << where / 320 << ")";
    }
}

// A sprite-like picture: a soft-edged disc on a fully transparent ground, a
// hard-edged opaque bar, and a translucent stripe; or the same fully opaque;
// mirrored as the image transform says.
static void writeSpritePng(const std::string& path, int w, int h, bool opaque, int transform = 0)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ABGR8888);
    ASSERT_NE(s, nullptr);
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column) {
            const int x = transform & draw2d::IMAGE_FLIP_X ? w - 1 - column : column;
            const int y = transform & draw2d::IMAGE_FLIP_Y ? h - 1 - row : row;
            const double dx = x - w * 0.6, dy = y - h * 0.5;
            const double edge = std::clamp(w * 0.3 - std::sqrt(dx * dx + dy * dy), 0.0, 1.0);
            uint32_t a = static_cast<uint32_t>(edge * 255.0 + 0.5);
            if (x >= 4 && x < 30 && y >= h / 4 && y < h / 4 + 6)
                a = 255;
            if (y == h - 3)
                a = 96;
            if (opaque)
                a = 255;
            const uint32_t r = static_cast<uint32_t>(x * 255 / w), g = static_cast<uint32_t>(y * 255 / h);
            const uint32_t b = ((x / 5 + y / 5) % 2) ? 230u : 20u;
            static_cast<uint32_t*>(s->pixels)[row * (s->pitch / 4) + column] = a << 24 | b << 16 | g << 8 | r;
        }
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
}

// Every quad that is one rectangle in one colour is drawn by the platform's
// blitter, and what shows matches SDL's own drawing of the same quad within a
// few levels: opaque or mostly transparent pictures, unscaled, enlarged or
// shrunk, tinted, translucent or added, mirrored either way, cut by any window
// edge, down to a single pixel. A mirrored quad shows what SDL shows of the
// mirrored picture (SDL's own unscaled mirror lands a pixel off).
TEST_F(Drawing, RectanglesMatchSdlsOwnDrawing)
{
    constexpr int kW = 64, kH = 48;
    // The pictures by opacity and mirror: [opaque][transform].
    gfx::Texture pictures[2][4];
    for (int opaque = 0; opaque < 2; ++opaque)
        for (int transform = 0; transform < 4; ++transform) {
            const std::string name = "sprite" + std::to_string(opaque) + std::to_string(transform) + ".png";
            writeSpritePng(env.dataRoot() + "/" + name, kW, kH, opaque == 1, transform);
            ASSERT_TRUE(pictures[opaque][transform].loadFromFile(name));
            ASSERT_TRUE(pictures[opaque][transform].upload());
            EXPECT_EQ(pictures[opaque][transform].isOpaque(), opaque == 1);
        }

    const struct {
        const char* name;
        bool opaque;
        int16_t x0, y0, x1, y1;
        int16_t u0, v0, u1, v1;
        int transform;
        uint32_t colour;
        int alphaMode;
    } cases[] = {
        {"opaque, unscaled", true, 10, 20, 74, 68, 0, 0, 4096, 4096, 0, kWhite, 0},
        {"mostly transparent, unscaled", false, 10, 20, 74, 68, 0, 0, 4096, 4096, 0, kWhite, 0},
        {"part of the picture", false, 100, 30, 132, 54, 1024, 1024, 3072, 3072, 0, kWhite, 0},
        {"enlarged", false, 5, 5, 300, 190, 0, 0, 4096, 4096, 0, kWhite, 0},
        {"opaque, enlarged", true, 5, 5, 300, 190, 0, 0, 4096, 4096, 0, kWhite, 0},
        {"shrunk", false, 50, 50, 90, 71, 0, 0, 4096, 4096, 0, kWhite, 0},
        {"tinted", false, 10, 20, 74, 68, 0, 0, 4096, 4096, 0, 0xFF40C0FF, 0},
        {"tinted and translucent, enlarged", false, 10, 20, 170, 140, 0, 0, 4096, 4096, 0, 0xA0FF8040, 0},
        {"opaque, translucent", true, 10, 20, 74, 68, 0, 0, 4096, 4096, 0, 0x80FFFFFF, 0},
        {"half alpha mode", false, 10, 20, 74, 68, 0, 0, 4096, 4096, 0, kWhite, 1},
        {"added", false, 10, 20, 74, 68, 0, 0, 4096, 4096, 0, 0xE0FFFFFF, 2},
        {"added, enlarged", false, 10, 20, 150, 120, 0, 0, 4096, 4096, 0, kWhite, 2},
        {"mirrored across", false, 10, 20, 74, 68, 0, 0, 4096, 4096, draw2d::IMAGE_FLIP_X, kWhite, 0},
        {"mirrored down", false, 10, 20, 74, 68, 0, 0, 4096, 4096, draw2d::IMAGE_FLIP_Y, kWhite, 0},
        {"mirrored both ways, enlarged", false, 10, 20, 150, 130, 0, 0, 4096, 4096,
         draw2d::IMAGE_FLIP_X | draw2d::IMAGE_FLIP_Y, kWhite, 0},
        {"past the left and top edges", false, -30, -20, 34, 28, 0, 0, 4096, 4096, 0, kWhite, 0},
        {"past the right and bottom edges", false, 290, 170, 354, 218, 0, 0, 4096, 4096, 0, kWhite, 0},
        {"mirrored past the right edge", false, 280, 20, 344, 68, 0, 0, 4096, 4096, draw2d::IMAGE_FLIP_X, kWhite, 0},
        {"enlarged past every edge", false, -100, -80, 420, 300, 0, 0, 4096, 4096, 0, kWhite, 0},
        {"one pixel", false, 40, 40, 41, 41, 2048, 2048, 2112, 2134, 0, kWhite, 0},
        {"tiny, shrunk", false, 40, 40, 43, 42, 0, 0, 4096, 4096, 0, kWhite, 0},
    };
    for (const auto& c : cases) {
        const gfx::Texture& t = pictures[c.opaque][0];
        int16_t x0 = c.x0, y0 = c.y0, x1 = c.x1, y1 = c.y1;
        if (c.transform & draw2d::IMAGE_FLIP_X)
            std::swap(x0, x1);
        if (c.transform & draw2d::IMAGE_FLIP_Y)
            std::swap(y0, y1);
        const int16_t xy[8] = {x0, y0, x0, y1, x1, y1, x1, y0};
        const int16_t uv[8] = {c.u0, c.v0, c.u0, c.v1, c.u1, c.v1, c.u1, c.v0};
        const uint32_t colours[4] = {c.colour, c.colour, c.colour, c.colour};

        // SDL's own drawing of the same quad, or of the mirrored picture unmirrored.
        const gfx::Texture& reference = pictures[c.opaque][c.transform];
        const int16_t* referenceXy = xy;
        const int16_t unmirrored[8] = {c.x0, c.y0, c.x0, c.y1, c.x1, c.y1, c.x1, c.y0};
        if (c.transform) {
            ASSERT_TRUE(c.u0 == 0 && c.v0 == 0 && c.u1 == 4096 && c.v1 == 4096) << c.name << ": the whole picture";
            referenceXy = unmirrored;
        }
        const std::vector<uint32_t> expected = sdlDrawn(reference, referenceXy, uv, c.colour, c.alphaMode, 0xff406080);

        draw2d::surfaceClear(0xff406080);
        draw2d::setAlphaMode(c.alphaMode);
        const uint64_t before = gfx::ownBlitCount();
        gfx::drawQuads(t, xy, uv, colours, 1);
        draw2d::setAlphaMode(0);
        EXPECT_EQ(gfx::ownBlitCount(), before + 1) << c.name;
        const std::vector<uint32_t> shown = frame();
        EXPECT_NE(shown, std::vector<uint32_t>(shown.size(), 0xff406080)) << c.name << ": nothing drawn";

        size_t where = 0;
        EXPECT_LE(largestDifference(shown, expected, where), 4)
            << c.name << ": at (" << where % 320 << ", " << where / 320 << ")";
    }
}

// Quads the blitter does not take (turned, or with colours that differ from
// corner to corner) go to SDL; in one batch with rectangles, each lies over
// those before it and under those after it, as if SDL had drawn them all.
TEST_F(Drawing, QuadsSdlDrawsKeepTheirPlaceAmongBlittedOnes)
{
    writeSpritePng(env.dataRoot() + "/sprite.png", 64, 48, true);
    gfx::Texture t;
    ASSERT_TRUE(t.loadFromFile("sprite.png"));
    ASSERT_TRUE(t.upload());
    // A rectangle; a quad turned by 45 degrees over it; a rectangle in a darker
    // colour over that; a rectangle with a red corner; a last rectangle.
    const int16_t xy[5 * 8] = {
        20, 20, 20, 120, 140, 120, 140, 20,
        100, 20, 40, 80, 100, 140, 160, 80,
        120, 60, 120, 150, 220, 150, 220, 60,
        200, 10, 200, 90, 300, 90, 300, 10,
        250, 100, 250, 190, 310, 190, 310, 100,
    };
    int16_t uv[5 * 8];
    for (int q = 0; q < 5; ++q) {
        const int16_t corners[8] = {0, 0, 0, 4096, 4096, 4096, 4096, 0};
        std::copy(corners, corners + 8, uv + q * 8);
    }
    const uint32_t colours[5 * 4] = {kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite,
                                     0xff808080, 0xff808080, 0xff808080, 0xff808080,
                                     kRed, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite, kWhite};
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    for (int i = 0; i < 5 * 4; ++i)
        vertices.push_back(SDL_Vertex{
            SDL_FPoint{static_cast<float>(xy[2 * i]), static_cast<float>(xy[2 * i + 1])},
            SDL_Color{static_cast<Uint8>(colours[i]), static_cast<Uint8>(colours[i] >> 8),
                      static_cast<Uint8>(colours[i] >> 16), static_cast<Uint8>(colours[i] >> 24)},
            SDL_FPoint{uv[2 * i] / 4096.0f, uv[2 * i + 1] / 4096.0f}});
    for (int q = 0; q < 5; ++q)
        for (int corner : {0, 1, 2, 0, 2, 3})
            indices.push_back(q * 4 + corner);
    draw2d::surfaceClear(kBlack);
    SDL_SetTextureBlendMode(t.handle(), SDL_BLENDMODE_BLEND);
    ASSERT_EQ(SDL_RenderGeometry(gfx::renderer(), t.handle(), vertices.data(), static_cast<int>(vertices.size()),
                                 indices.data(), static_cast<int>(indices.size())), 0);
    const std::vector<uint32_t> expected = frame();

    draw2d::surfaceClear(kBlack);
    const uint64_t before = gfx::ownBlitCount();
    gfx::drawQuads(t, xy, uv, colours, 5);
    EXPECT_EQ(gfx::ownBlitCount(), before + 3);
    size_t where = 0;
    EXPECT_LE(largestDifference(frame(), expected, where), 4) << "at (" << where % 320 << ", " << where / 320 << ")";
}

// Turned quads in one colour are drawn by the platform's blitter the way SDL
// draws them: the same pixels covered (an edge shared by the two triangles
// drawn once, a pixel more or less at an edge shows here as a full difference
// against the ground), each showing the same source pixel, within a few levels
// of blending; whichever way the corners turn, cut by any window edge, tinted,
// translucent or added.
TEST_F(Drawing, TurnedQuadsMatchSdlsOwnDrawing)
{
    constexpr int kW = 64, kH = 48;
    gfx::Texture pictures[2];
    for (int opaque = 0; opaque < 2; ++opaque) {
        const std::string name = "turned" + std::to_string(opaque) + ".png";
        writeSpritePng(env.dataRoot() + "/" + name, kW, kH, opaque == 1);
        ASSERT_TRUE(pictures[opaque].loadFromFile(name));
        ASSERT_TRUE(pictures[opaque].upload());
    }
    const struct {
        const char* name;
        bool opaque;
        int16_t xy[8];
        int16_t u0, v0, u1, v1;
        uint32_t colour;
        int alphaMode;
    } cases[] = {
        {"a quarter of a half turn", true, {100, 20, 40, 80, 100, 140, 160, 80}, 0, 0, 4096, 4096, kWhite, 0},
        {"turned the other way round", true, {100, 140, 160, 80, 100, 20, 40, 80}, 0, 0, 4096, 4096, kWhite, 0},
        {"a little turned, enlarged", true, {30, 20, 20, 150, 230, 165, 240, 35}, 0, 0, 4096, 4096, kWhite, 0},
        {"a little turned, shrunk", true, {50, 50, 47, 78, 91, 82, 94, 54}, 0, 0, 4096, 4096, kWhite, 0},
        {"slanted", true, {60, 30, 20, 130, 220, 130, 260, 30}, 0, 0, 4096, 4096, kWhite, 0},
        {"part of the picture", true, {100, 20, 40, 80, 100, 140, 160, 80}, 1024, 512, 3072, 3584, kWhite, 0},
        {"mostly transparent", false, {100, 10, 20, 90, 100, 170, 180, 90}, 0, 0, 4096, 4096, kWhite, 0},
        {"tinted and translucent", false, {100, 10, 20, 90, 100, 170, 180, 90}, 0, 0, 4096, 4096, 0xA0FF8040, 0},
        {"half alpha mode", false, {100, 10, 20, 90, 100, 170, 180, 90}, 0, 0, 4096, 4096, kWhite, 1},
        {"added", false, {100, 10, 20, 90, 100, 170, 180, 90}, 0, 0, 4096, 4096, 0xE0FFFFFF, 2},
        {"past the left and top edges", true, {-20, -40, -60, 50, 40, 90, 80, 0}, 0, 0, 4096, 4096, kWhite, 0},
        {"past the right and bottom edges", true, {300, 150, 260, 230, 340, 260, 380, 180}, 0, 0, 4096, 4096, kWhite, 0},
        {"tiny", true, {40, 40, 38, 44, 42, 46, 44, 42}, 0, 0, 4096, 4096, kWhite, 0},
    };
    for (const auto& c : cases) {
        const gfx::Texture& t = pictures[c.opaque];
        const int16_t uv[8] = {c.u0, c.v0, c.u0, c.v1, c.u1, c.v1, c.u1, c.v0};
        const uint32_t colours[4] = {c.colour, c.colour, c.colour, c.colour};
        const std::vector<uint32_t> expected = sdlDrawn(t, c.xy, uv, c.colour, c.alphaMode, 0xff406080);

        draw2d::surfaceClear(0xff406080);
        draw2d::setAlphaMode(c.alphaMode);
        const uint64_t before = gfx::ownTurnCount();
        gfx::drawQuads(t, c.xy, uv, colours, 1);
        draw2d::setAlphaMode(0);
        EXPECT_EQ(gfx::ownTurnCount(), before + 1) << c.name;
        const std::vector<uint32_t> shown = frame();
        EXPECT_NE(shown, std::vector<uint32_t>(shown.size(), 0xff406080)) << c.name << ": nothing drawn";

        size_t where = 0;
        EXPECT_LE(largestDifference(shown, expected, where), 4)
            << c.name << ": at (" << where % 320 << ", " << where / 320 << ")";
    }
}

// Pixels decoded ahead, off the game thread, are what the first draw shows when
// it needs the same reduction; a draw that needs another decodes afresh, and a
// texture loaded again never shows the pixels decoded for its old picture.
// Whether every pixel is opaque is known once the pixels are.
TEST_F(Drawing, PixelsDecodedAheadAreTheFirstDrawsWhenTheSizeFits)
{
    // 8x8: left half red, right half blue; the translucent one has a see-through corner.
    const auto writePicture = [&](const std::string& name, uint32_t left, uint32_t right, bool translucent) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ABGR8888);
        ASSERT_NE(s, nullptr);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                static_cast<uint32_t*>(s->pixels)[y * (s->pitch / 4) + x] = x < 4 ? left : right;
        if (translucent)
            static_cast<uint32_t*>(s->pixels)[7 * (s->pitch / 4) + 7] = 0x80ff0000;
        ASSERT_EQ(IMG_SavePNG(s, (env.dataRoot() + "/" + name).c_str()), 0);
        SDL_FreeSurface(s);
    };
    writePicture("ahead.png", kRed, kBlue, false);
    writePicture("other.png", kBlue, kRed, true);

    const struct {
        const char* name;
        double aheadScale;
        int16_t drawnSide;     // the 8x8 picture drawn this many pixels a side
        bool loadOther;        // loaded again with the other picture before drawing
        int reduction;
        uint32_t left;
        bool opaque;
    } cases[] = {
        {"ahead at half, drawn at half", 0.5, 4, false, 2, kRed, true},
        {"ahead at a quarter, drawn at a quarter", 0.25, 2, false, 4, kRed, true},
        {"ahead at half, drawn at full size", 0.5, 8, false, 1, kRed, true},
        {"ahead at full size, drawn at half", 1.0, 4, false, 2, kRed, true},
        {"ahead, then loaded with another picture", 0.5, 4, true, 2, kBlue, false},
    };
    for (const auto& c : cases) {
        gfx::Texture t;
        ASSERT_TRUE(t.loadFromFile("ahead.png"));
        EXPECT_FALSE(t.isOpaque()) << c.name << ": not known before the pixels";
        t.decodeAhead(c.aheadScale);
        EXPECT_TRUE(t.isWaiting()) << c.name;
        if (c.loadOther) {
            ASSERT_TRUE(t.loadFromFile("other.png"));
        }
        draw2d::surfaceClear(kBlack);
        drawWholeTexture(t, 100, 50, static_cast<int16_t>(100 + c.drawnSide), static_cast<int16_t>(50 + c.drawnSide), 0);
        EXPECT_EQ(t.reduction(), c.reduction) << c.name;
        int keptWidth = 0;
        ASSERT_EQ(SDL_QueryTexture(t.handle(), nullptr, nullptr, &keptWidth, nullptr), 0);
        EXPECT_EQ(keptWidth, 8 / c.reduction) << c.name;
        EXPECT_EQ(pixel(100, 50), c.left) << c.name;
        EXPECT_EQ(t.isOpaque(), c.opaque) << c.name;
    }
}
