// The scene behind the menu pages: how many creatures stand there, how they
// hop, and how the ground, clouds and hills move.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/DrawScale.h"
#include "core/Random.h"
#include "core/SpriteBatcher.h"
#include "level/Box.h"
#include "level/Quorble.h"
#include "level/QuorbleType.h"
#include "platform/Draw2D.h"
#include "platform/Graphics.h"
#include "platform/Platform.h"
#include "screens/MenuBackground.h"
#include "support/DrawingSetup.h"
#include "support/WidgetGame.h"
#include "support/platform_env.h"

namespace {

TEST(MenuBackground, OneCreatureForEveryTwoPercentOfThePacks)
{
    WidgetGame wg;
    const int32_t shortSide = 640, longSide = 960;
    const struct {
        int32_t percent;
        size_t creatures;
    } cases[] = {{0, 0}, {199, 0}, {200, 1}, {5000, 25}, {10000, 50}, {-400, 0}};
    for (const auto& c : cases) {
        MenuBackground scene(shortSide, longSide, c.percent, nullptr);
        EXPECT_EQ(scene.creatures.size(), c.creatures) << c.percent;
        for (const auto& creature : scene.creatures) {
            EXPECT_EQ(creature->position.y, 320.0 - 84.0) << "on the ground line";
            EXPECT_GE(creature->position.x, 0.0);
            EXPECT_LT(creature->position.x, 480.0);
        }
    }
}

TEST(MenuBackground, ATapMakesGroundedCreaturesHopButNotThoseInTheAir)
{
    WidgetGame wg;
    const int32_t shortSide = 640, longSide = 960;
    QuorbleType kind;
    kind.jumpHeight = 20.0;
    MenuBackground scene(shortSide, longSide, 400, &kind);
    ASSERT_EQ(scene.creatures.size(), 2u);
    Quorble& first = *scene.creatures[0];
    const double x = first.position.x;

    scene.update(true);
    EXPECT_LT(first.position.y, scene.groundLine()) << "off the ground";
    const double vy = first.velocity.y;
    EXPECT_LT(vy, -(20.0 + 0.0) + kind.fallSpeed + 0.001);
    EXPECT_GT(vy, -(20.0 + 1.0) + kind.fallSpeed - 0.001);

    scene.update(true);   // still in the air: no second boost
    EXPECT_DOUBLE_EQ(first.velocity.y, vy + kind.fallSpeed);
    for (int i = 0; i < 60; ++i)
        scene.update(false);
    EXPECT_EQ(first.position.y, scene.groundLine()) << "landed again";
    EXPECT_EQ(first.velocity.y, 0.0);
    EXPECT_EQ(first.position.x, x) << "creatures never walk";
    EXPECT_EQ(first.velocity.x, 12.0) << "but face right";
}

TEST(MenuBackground, GroundCloudsAndHillsScroll)
{
    WidgetGame wg;
    const int32_t shortSide = 640, longSide = 960;
    MenuBackground scene(shortSide, longSide, 0, nullptr);
    EXPECT_EQ(scene.ground->position.x, -64.0);
    for (int i = 0; i < 63; ++i) {
        scene.update(false);
        EXPECT_EQ(scene.ground->position.x, -65.0 - i);
    }
    scene.update(false);
    EXPECT_EQ(scene.ground->position.x, -64.0) << "one tile on, it jumps back";

    // A cloud past the right edge comes back at the left, at a new height and a
    // speed that keeps it moving.
    Drawable& cloud = scene.clouds[0];
    cloud.position.x = scene.width() + cloud.drawSize.w - 0.01;
    cloud.speed = 0.5;
    scene.update(false);
    EXPECT_EQ(cloud.position.x, -cloud.drawSize.w);
    EXPECT_GE(cloud.position.y, -50.0);
    EXPECT_LT(cloud.position.y, 100.0);
    EXPECT_GE(cloud.speed, 0.2);
    EXPECT_LT(cloud.speed, 0.7);

    // A hill that has scrolled one drawn width starts again at 0.
    scene.frontHill.position.x = -(scene.frontHill.drawSize.w - 0.1);
    scene.update(false);
    EXPECT_EQ(scene.frontHill.position.x, 0.0);
    EXPECT_EQ(scene.rays.angle, 64 + 1 + 1);
}

// Clouds move in scene units, so they must wrap at the window's width in those
// units: wrapping at its width in pixels kept them off screen most of the time
// on large windows. Every wrap leaves them moving.
TEST(MenuBackground, CloudsWrapAtTheWindowEdgeInTheUnitsTheyMoveIn)
{
    WidgetGame wg;
    const struct {
        int32_t w, h;
        double unitsAcross;   // the window's width in scene units
    } cases[] = {{480, 320, 480.0}, {960, 640, 480.0}, {1920, 1080, 480.0}, {1280, 1024, 400.0}, {2560, 1080, 480.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        MenuBackground scene(c.h, c.w, 0, nullptr);
        EXPECT_NEAR(scene.width(), c.unitsAcross, 0.1);
        EXPECT_LE(scene.height(), 320.0 + 1e-9) << "the 480 x 320 backdrop covers the window";
        EXPECT_LE(scene.width(), 480.0 + 1e-9) << "the 480 x 320 backdrop covers the window";
        for (int round = 0; round < 50; ++round) {
            for (Drawable& cloud : scene.clouds) {
                cloud.position.x = c.unitsAcross + cloud.drawSize.w + 0.01;
                cloud.speed = 0.0;
            }
            scene.update(false);
            for (const Drawable& cloud : scene.clouds) {
                EXPECT_LE(cloud.position.x, 0.0) << "wrapped back to the left edge";
                EXPECT_GT(cloud.speed, 0.0) << "a wrap never stops a cloud";
            }
        }
        // Just inside the right edge a cloud keeps going.
        Drawable& cloud = scene.clouds[0];
        cloud.position.x = c.unitsAcross;
        cloud.speed = 0.5;
        scene.update(false);
        EXPECT_DOUBLE_EQ(cloud.position.x, c.unitsAcross + 0.5);
    }
}

TEST(MenuBackground, HillsSitLowerOnlyOnASquareScreenOf720)
{
    WidgetGame wg;
    const struct {
        int32_t shortSide, longSide;
        double backHillY;
    } cases[] = {{320, 480, 121.0}, {720, 720, 201.0}, {720, 1280, 121.0}, {640, 640, 121.0}};
    for (const auto& c : cases) {
        MenuBackground scene(c.shortSide, c.longSide, 0, nullptr);
        EXPECT_EQ(scene.backHill.position.y, c.backHillY) << c.longSide << "x" << c.shortSide;
        EXPECT_EQ(scene.frontHill.position.y, c.backHillY + 108.0);
    }
}

} // namespace

namespace {

// The egg page's picture is named from the data folder's top ("/gfx/world/egg/0.png").
TEST(MenuPictures, APathFromTheDataFolderTopFindsItsPicture)
{
    WidgetGame wg;
    wg.startGraphics();
    writeSolidPng(wg.roots.dataRoot + "/gfx/world/egg/1024/0.png", 32, 32, 0xFF00FFFF);
    Drawable egg("/gfx/world/egg/0.png", 1, 0, 0, 32, 32, 1.0);
    ASSERT_NE(egg.texture, nullptr);
    EXPECT_EQ(egg.texture->getWidth(), 32);
}

} // namespace

namespace {

// The sky is kept as a picture of the screen with the rays blended into a copy
// of it. Every frame must look exactly like drawing the backdrop and filling the
// rays, at any turn of the rays, and also after the window changes size under
// the same scene (the kept picture is then taken again).
TEST(MenuSky, LooksLikeTheBackdropWithTheRaysFilledOverIt)
{
    WidgetGame wg;
    wg.startGraphics();
    const std::filesystem::path art =
        std::filesystem::path(testsupport::shippedDataRoot()) / "gfx/1024/menu/background.png";
    const std::filesystem::path copy = std::filesystem::path(wg.roots.dataRoot) / "gfx/1024/menu/background.png";
    std::filesystem::create_directories(copy.parent_path());
    std::filesystem::copy_file(art, copy);

    int32_t shortSide = 640, longSide = 960;
    MenuBackground scene(shortSide, longSide, 0, nullptr);
    const struct {
        int w, h;
        int32_t angle;
    } cases[] = {{960, 640, 0},     {960, 640, 37},   {960, 540, 500}, {480, 320, 1000},
                 {1280, 720, 2222}, {720, 720, 3000}, {960, 640, 4095}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " turned " + std::to_string(c.angle));
        SDL_SetWindowSize(gfx::window(), c.w, c.h);
        shortSide = std::min(c.w, c.h);
        longSide = std::max(c.w, c.h);
        scene.scale = longSide / 480.0;
        scene.rays.angle = c.angle;
        DrawScaleScope scope(drawContextAsNow(), scene.scale, draw2d::Matrix::scaled(scene.scale));

        std::vector<uint32_t> drawn, kept;
        int w = 0, h = 0;
        wg.clearScreen(0xFF402010);
        scene.backdrop.draw(scope.context());
        flushSprites();
        gfx::flush();
        scene.rays.draw(scope.context());
        ASSERT_TRUE(platform::readFrame(drawn, w, h));
        ASSERT_EQ(w, c.w);
        ASSERT_EQ(h, c.h);

        wg.clearScreen(0xFF402010);
        scene.drawSky(scope.context());
        ASSERT_TRUE(platform::readFrame(kept, w, h));
        ASSERT_EQ(kept.size(), drawn.size());
        int differing = 0;
        for (size_t i = 0; i < kept.size(); ++i)
            differing += kept[i] != drawn[i];
        EXPECT_EQ(differing, 0);
        EXPECT_NE(drawn[static_cast<size_t>(w) * (h / 4) + w / 2], 0xFF402010u) << "the backdrop was drawn";
    }
}

} // namespace
