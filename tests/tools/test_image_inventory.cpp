// Walks the image inventory against the generated data root: every sheet the
// game can load exists in the three asset sets at 1, 2 and 4 times the size,
// every rectangle lies inside its sheet and no drawn rectangle is empty.

#include "Inventory.h"
#include "support/platform_env.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using images::ImageRect;
using images::SheetSpec;

namespace {

std::string dataRoot()
{
    return testsupport::shippedDataRoot();
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Loads a PNG as 8-bit RGBA, or null.
Surface loadRgba(const std::string& path)
{
    Surface raw(IMG_Load(path.c_str()));
    if (!raw)
        return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// True when some pixel of the rectangle (in the loaded image's pixels) is not
// fully transparent.
bool anyVisible(const SDL_Surface* s, int x, int y, int w, int h)
{
    const auto* pixels = static_cast<const uint8_t*>(s->pixels);
    for (int row = y; row < y + h; ++row) {
        const uint8_t* p = pixels + row * s->pitch + x * 4;
        for (int col = 0; col < w; ++col)
            if (p[col * 4 + 3] != 0)
                return true;
    }
    return false;
}

class ImageInventory : public ::testing::Test {
protected:
    static void SetUpTestSuite() { sheets_ = images::imageInventory(dataRoot()); }
    static void TearDownTestSuite() { sheets_.clear(); }

    static const SheetSpec* find(const std::string& prefix, const std::string& name)
    {
        for (const SheetSpec& s : sheets_)
            if (s.prefix == prefix && s.name == name)
                return &s;
        return nullptr;
    }

    static std::vector<SheetSpec> sheets_;
};

std::vector<SheetSpec> ImageInventory::sheets_;

TEST_F(ImageInventory, EveryRectangleLiesInsideItsSheet)
{
    ASSERT_FALSE(sheets_.empty());
    for (const SheetSpec& s : sheets_) {
        EXPECT_GT(s.width, 0) << s.name;
        EXPECT_GT(s.height, 0) << s.name;
        EXPECT_FALSE(s.rects.empty()) << s.name;
        for (const ImageRect& r : s.rects) {
            SCOPED_TRACE(s.name + " " + r.name);
            EXPECT_GE(r.x, 0);
            EXPECT_GE(r.y, 0);
            EXPECT_GT(r.w, 0);
            EXPECT_GT(r.h, 0);
            EXPECT_GE(r.frames, 1);
            EXPECT_LE(r.right(), s.width);
            EXPECT_LE(r.bottom(), s.height);
        }
    }
}

TEST_F(ImageInventory, EverySheetExistsInAllSetsAndNoDrawnFrameIsEmpty)
{
    for (const SheetSpec& s : sheets_) {
        for (int scale : images::kScales) {
            const std::string path = dataRoot() + "/" + s.file(scale);
            SCOPED_TRACE(path);
            Surface img = loadRgba(path);
            ASSERT_TRUE(img) << IMG_GetError();
            EXPECT_EQ(img->w, s.width * scale);
            EXPECT_EQ(img->h, s.height * scale);
            if (img->w != s.width * scale || img->h != s.height * scale)
                continue;
            for (const ImageRect& r : s.rects)
                for (int i = 0; i < r.frames; ++i)
                    EXPECT_TRUE(anyVisible(img.get(), r.frameX(i) * scale, r.y * scale,
                                           r.w * scale, r.h * scale))
                        << r.name << " frame " << i << " is fully transparent";
        }
    }
}

// Pictures that are meant to show the same pixels: one is a crop or another
// use of the other (the left sign is the bomb, the right sign and the wall
// are cut from the ground tiles, the default creature records from the plain
// creature's row, and so on).
bool sharedOnPurpose(const std::string& sheet, const std::string& a, const std::string& b)
{
    auto pair = [&](const std::string& x, const std::string& y) {
        return (a == x && b == y) || (a == y && b == x);
    };
    auto oneStartsWith = [&](const std::string& x, const std::string& prefix) {
        return (a == x && b.rfind(prefix, 0) == 0) || (b == x && a.rfind(prefix, 0) == 0);
    };
    if (sheet == "world/environment.png")
        return pair("sign_left", "bomb") || pair("layer_mid", "menu_front_hill") ||
               pair("wall", "sign_right") ||
               oneStartsWith("wall", "box_") || oneStartsWith("sign_right", "box_");
    if (sheet == "quorbles/quorbles.png")
        return a.rfind("default_", 0) == 0 || b.rfind("default_", 0) == 0;
    return pair("level", "page") || pair("button", "map_select") || pair("button", "share");
}

// Where two different pictures share pixels of a sheet, those pixels stay
// clear, so neither picture shows a piece of the other.
TEST_F(ImageInventory, PicturesThatTouchKeepTheSharedPixelsClear)
{
    int checked = 0;
    for (const SheetSpec& s : sheets_) {
        struct Frame {
            std::string name;
            int x, y, w, h;
        };
        std::vector<Frame> frames;
        for (const ImageRect& r : s.rects)
            for (int i = 0; i < r.frames; ++i)
                frames.push_back({r.name, r.frameX(i), r.y, r.w, r.h});
        std::vector<std::pair<size_t, size_t>> overlaps;
        for (size_t a = 0; a < frames.size(); ++a)
            for (size_t b = a + 1; b < frames.size(); ++b) {
                const Frame& A = frames[a];
                const Frame& B = frames[b];
                const bool touch = std::max(A.x, B.x) < std::min(A.x + A.w, B.x + B.w) &&
                                   std::max(A.y, B.y) < std::min(A.y + A.h, B.y + B.h);
                if (touch && !sharedOnPurpose(s.name, A.name, B.name))
                    overlaps.push_back({a, b});
            }
        if (overlaps.empty())
            continue;
        for (int scale : images::kScales) {
            Surface img = loadRgba(dataRoot() + "/" + s.file(scale));
            ASSERT_TRUE(img) << s.file(scale);
            for (auto [a, b] : overlaps) {
                const Frame& A = frames[a];
                const Frame& B = frames[b];
                const int x0 = std::max(A.x, B.x);
                const int y0 = std::max(A.y, B.y);
                const int x1 = std::min(A.x + A.w, B.x + B.w);
                const int y1 = std::min(A.y + A.h, B.y + B.h);
                EXPECT_FALSE(anyVisible(img.get(), x0 * scale, y0 * scale, (x1 - x0) * scale,
                                        (y1 - y0) * scale))
                    << s.file(scale) << ": " << A.name << " and " << B.name << " share visible pixels";
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 0);
}

// Mean difference of all four channels between two pixel columns of a
// picture (image pixels), 0 to 255.
double columnDifference(const SDL_Surface* s, int xa, int xb, int y, int h)
{
    const auto* pixels = static_cast<const uint8_t*>(s->pixels);
    double sum = 0;
    for (int row = y; row < y + h; ++row)
        for (int c = 0; c < 4; ++c)
            sum += std::abs(int(pixels[row * s->pitch + xa * 4 + c]) -
                            int(pixels[row * s->pitch + xb * 4 + c]));
    return sum / (4.0 * h);
}

// Pictures the game repeats side by side: the last column runs on into the
// first, so no seam shows where two copies meet.
TEST_F(ImageInventory, TiledPicturesJoinWithoutSeams)
{
    struct Case {
        const char* rect;
        int period;  // the drawn width at which the game repeats it
    };
    const Case cases[] = {
        {"layer_back", 510}, {"layer_mid", 510}, {"layer_front", 510},
        {"menu_front_hill", 492}, {"sky", 69}, {"water_back", 256}, {"water_front", 256},
        {"spike", 64}, {"box_top_a", 32}, {"box_top_b", 32}, {"box_interior_0", 32},
    };
    const SheetSpec* env = find("gfx/", "world/environment.png");
    ASSERT_TRUE(env);
    for (int scale : images::kScales) {
        Surface img = loadRgba(dataRoot() + "/" + env->file(scale));
        ASSERT_TRUE(img);
        for (const Case& c : cases) {
            const ImageRect& r = env->rect(c.rect);
            const int first = r.x * scale;
            const int last = (r.x + c.period) * scale - 1;
            // Neighbouring columns inside the picture set the yardstick.
            const double inside =
                std::max(columnDifference(img.get(), first, first + 1, r.y * scale, r.h * scale),
                         columnDifference(img.get(), last - 1, last, r.y * scale, r.h * scale));
            const double seam = columnDifference(img.get(), last, first, r.y * scale, r.h * scale);
            EXPECT_LE(seam, inside + 4.0) << c.rect << " at scale " << scale;
        }
    }
}

// Mean difference of all four channels between two pixel rows of a picture
// (image pixels), 0 to 255.
double rowDifference(const SDL_Surface* s, int ya, int yb, int x, int w)
{
    const auto* pixels = static_cast<const uint8_t*>(s->pixels);
    double sum = 0;
    for (int col = x; col < x + w; ++col)
        for (int c = 0; c < 4; ++c)
            sum += std::abs(int(pixels[ya * s->pitch + col * 4 + c]) - int(pixels[yb * s->pitch + col * 4 + c]));
    return sum / (4.0 * w);
}

// The background strips the level repeats across the screen, scaled up, are
// framed by their own continuation: the pixel column left of each holds its
// last column and the one right of it its first (the sky also has its top row
// above it and its bottom row below), so a renderer that filters across the
// strip's edge blends in the strip itself, not the transparent gap around it,
// and no line shows where two copies meet.
TEST_F(ImageInventory, RepeatedBackgroundStripsContinuePastTheirEdges)
{
    struct Case {
        const char* rect;
        bool rows;   // the top and bottom edges show on screen too
    };
    const Case cases[] = {{"sky", true}, {"layer_back", false}, {"layer_mid", false}, {"layer_front", false}};
    const SheetSpec* env = find("gfx/", "world/environment.png");
    ASSERT_TRUE(env);
    for (int scale : images::kScales) {
        Surface img = loadRgba(dataRoot() + "/" + env->file(scale));
        ASSERT_TRUE(img);
        for (const Case& c : cases) {
            const ImageRect& r = env->rect(c.rect);
            const int x0 = r.x * scale, x1 = r.right() * scale;     // x1 exclusive
            const int y0 = r.y * scale, y1 = r.bottom() * scale;
            EXPECT_LE(columnDifference(img.get(), x0 - 1, x1 - 1, y0, y1 - y0), 1.0)
                << c.rect << " at scale " << scale << ": left of it";
            EXPECT_LE(columnDifference(img.get(), x1, x0, y0, y1 - y0), 1.0)
                << c.rect << " at scale " << scale << ": right of it";
            if (!c.rows)
                continue;
            EXPECT_LE(rowDifference(img.get(), y0 - 1, y0, x0, x1 - x0), 1.0)
                << c.rect << " at scale " << scale << ": above it";
            EXPECT_LE(rowDifference(img.get(), y1, y1 - 1, x0, x1 - x0), 1.0)
                << c.rect << " at scale " << scale << ": below it";
        }
    }
}

// The sheet names the game's code asks for, written out here on their own so
// that a slip in the shared table is caught.
TEST_F(ImageInventory, HoldsEverySheetTheGameNames)
{
    const std::vector<std::string> gfx = {
        "splash_bg.png", "splash_fg.png", "bouble.png",
        "world/environment.png", "world/clouds.png", "quorbles/quorbles.png",
        "overlay/left.png", "overlay/right.png", "overlay/up.png", "overlay/arrowleft.png",
        "overlay/arrowright.png", "overlay/finger.png", "overlay/play_leftright.png",
        "overlay/play_jump.png", "overlay/menu.png",
        "menu/menubutton.png", "menu/selected.png", "menu/optionbuttons.png", "menu/screenmode.png", "menu/yes.png",
        "menu/no.png", "menu/later.png", "menu/startbutton.png", "menu/guide.png",
        "menu/options.png", "menu/archievements.png", "menu/introbutton.png", "menu/ogg.png",
        "menu/facebook.png", "menu/quit.png", "menu/twitter.png", "menu/back.png", "menu/square.png",
        "menu/square_free.png", "menu/square_locked.png", "menu/star_full.png",
        "menu/star_half.png", "menu/star_full_white.png", "menu/play.png", "menu/info.png",
        "menu/exit.png", "menu/replay.png", "menu/next.png", "menu/add.png", "menu/background.png",
        "menu/foreground.png", "menu/arcade_give_up.png",
        "intro/01.png", "intro/02.png", "intro/03.png", "intro/04.png", "intro/05.png",
        "intro/06.png", "intro/07.png", "intro/08.png", "intro/skip.png",
        "world/trophy/trophy.png.png",
    };
    for (const std::string& name : gfx)
        EXPECT_TRUE(find("gfx/", name)) << name;
    EXPECT_TRUE(find("gfx/world/egg/", "0.png"));
}

// A few rectangles the game draws, checked against the table by value.
TEST_F(ImageInventory, KeyRectanglesMatchWhatTheGameDraws)
{
    struct Case {
        const char* sheet;
        const char* rect;
        ImageRect want;
    };
    const Case cases[] = {
        {"world/environment.png", "bomb", {"", 817, 103, 32, 32, 1}},
        {"world/environment.png", "sign_left", {"", 817, 103, 32, 32, 1}},
        {"world/environment.png", "sign_right", {"", 1, 1, 32, 32, 1}},
        {"world/environment.png", "goal", {"", 864, 1, 128, 252, 1}},
        {"world/environment.png", "portal", {"", 374, 1, 33, 64, 4}},
        {"world/environment.png", "watersplash", {"", 491, 274, 64, 64, 5}},
        {"world/environment.png", "box_interior_1", {"", 17, 50, 32, 32, 1}},
        {"world/environment.png", "movingbox_tl", {"", 0, 106, 16, 16, 1}},
        {"world/environment.png", "bombdoor_br", {"", 189, 87, 16, 16, 1}},
        {"world/environment.png", "layer_back", {"", 1, 725, 510, 299, 1}},
        {"world/clouds.png", "cloud_2", {"", 0, 171, 165, 82, 1}},
        {"quorbles/quorbles.png", "default_die", {"", 320, 448, 64, 64, 3}},
        {"menu/optionbuttons.png", "music", {"", 384, 0, 64, 64, 2}},
        {"menu/optionbuttons.png", "check", {"", 192, 0, 64, 64, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.sheet) + " " + c.rect);
        const SheetSpec* s = find("gfx/", c.sheet);
        ASSERT_TRUE(s);
        ASSERT_TRUE(s->hasRect(c.rect));
        const ImageRect& r = s->rect(c.rect);
        EXPECT_EQ(r.x, c.want.x);
        EXPECT_EQ(r.y, c.want.y);
        EXPECT_EQ(r.w, c.want.w);
        EXPECT_EQ(r.h, c.want.h);
        EXPECT_EQ(r.frames, c.want.frames);
    }
}

// Reads the six animation records of a kind file the way the game does:
// defaults first, then every "Animations" child overwrites its record.
std::map<std::string, ImageRect> kindAnimations(const std::string& file)
{
    std::map<std::string, ImageRect> rec = {
        {"Stand", {"Stand", 0, 0, 32, 64, 1}},   {"Walk", {"Walk", 0, 0, 32, 64, 2}},
        {"Jump", {"Jump", 32, 0, 32, 64, 1}},    {"Die", {"Die", 320, 448, 64, 64, 3}},
        {"Fall", {"Fall", 0, 0, 32, 64, 2}},     {"Swim", {"Swim", 0, 0, 32, 64, 2}},
    };
    TiXmlBase::SetCondenseWhiteSpace(false);
    TiXmlDocument doc;
    if (!doc.LoadFile(file.c_str()))
        return {};
    std::vector<const TiXmlNode*> stack = {&doc};
    while (!stack.empty()) {
        const TiXmlNode* n = stack.back();
        stack.pop_back();
        for (const TiXmlNode* c = n->FirstChild(); c; c = c->NextSibling())
            stack.push_back(c);
        const TiXmlElement* e = n->ToElement();
        if (!e || std::string(e->Value()) != "Animations")
            continue;
        for (const TiXmlElement* a = e->FirstChildElement(); a; a = a->NextSiblingElement()) {
            std::string key = a->Value();
            if (!rec.count(key))
                key = "Stand";
            ImageRect& r = rec[key];
            a->QueryIntAttribute("frames", &r.frames);
            a->QueryIntAttribute("x_offset", &r.x);
            a->QueryIntAttribute("y_offset", &r.y);
            a->QueryIntAttribute("width", &r.w);
            a->QueryIntAttribute("height", &r.h);
        }
    }
    return rec;
}

// Every frame a shipped creature kind asks for shows a picture in every set.
TEST_F(ImageInventory, ShippedCreatureKindsPointAtDrawnFrames)
{
    const fs::path kinds = fs::path(dataRoot()) / "xml" / "quorbles";
    if (!fs::is_directory(kinds))
        GTEST_SKIP() << "no creature kinds shipped";
    const SheetSpec* sheet = find("gfx/", "quorbles/quorbles.png");
    ASSERT_TRUE(sheet);
    for (int scale : images::kScales) {
        Surface img = loadRgba(dataRoot() + "/" + sheet->file(scale));
        ASSERT_TRUE(img);
        for (const auto& entry : fs::directory_iterator(kinds)) {
            if (entry.path().extension() != ".xml")
                continue;
            for (const auto& [name, r] : kindAnimations(entry.path().string())) {
                SCOPED_TRACE(entry.path().filename().string() + " " + name);
                ASSERT_GE(r.frames, 1);
                ASSERT_GE(r.x, 0);
                ASSERT_GE(r.y, 0);
                ASSERT_LE(r.right(), sheet->width);
                ASSERT_LE(r.bottom(), sheet->height);
                for (int i = 0; i < r.frames; ++i)
                    EXPECT_TRUE(anyVisible(img.get(), r.frameX(i) * scale, r.y * scale,
                                           r.w * scale, r.h * scale))
                        << "frame " << i;
            }
        }
    }
}

// Trophy pictures are found by the path the game builds from each record's
// image value: "gfx/" + set + "world/trophy/" + image + ".png".
TEST_F(ImageInventory, EveryShippedTrophyHasItsPicture)
{
    const std::string defs = dataRoot() + "/xml/entities/trophies.xml";
    std::vector<std::string> names = images::trophyImageNames(defs);
    names.push_back("trophy.png");
    for (const std::string& image : names)
        for (int scale : images::kScales) {
            const std::string path =
                dataRoot() + "/gfx/" + images::setFolder(scale) + "world/trophy/" + image + ".png";
            Surface img = loadRgba(path);
            ASSERT_TRUE(img) << path;
            EXPECT_GE(img->w, 65 * scale) << path;
            EXPECT_GE(img->h, 65 * scale) << path;
        }
}

// Pack pictures: "xml/" + pack path + set + "mappack.png".
TEST_F(ImageInventory, EveryBuiltInPackHasItsPicture)
{
    const std::vector<std::string> packs =
        images::mapPackPaths(dataRoot() + "/xml/maps/mappacks_korvane.xml");
    if (packs.empty())
        GTEST_SKIP() << "no built-in pack list shipped";
    for (const std::string& pack : packs)
        for (int scale : images::kScales) {
            const std::string path =
                dataRoot() + "/xml/" + pack + images::setFolder(scale) + "mappack.png";
            Surface img = loadRgba(path);
            ASSERT_TRUE(img) << path;
            EXPECT_EQ(img->w, 150 * scale) << path;
            EXPECT_EQ(img->h, 150 * scale) << path;
        }
}

}  // namespace
