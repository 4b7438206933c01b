#include "screens/MenuBackground.h"

#include <algorithm>
#include <cmath>

#include "core/DrawScale.h"
#include "core/Geometry.h"
#include "core/Random.h"
#include "core/SpriteBatcher.h"
#include "core/TextureCache.h"
#include "level/Box.h"
#include "level/Quorble.h"
#include "level/QuorbleType.h"
#include "platform/Graphics.h"

namespace {
constexpr int kCloudWidth = 168;
constexpr int kCloudHeight = 82;
constexpr double kTileRightEdge = 600.0;   // hills are tiled up to here
constexpr int32_t kGroundTile = 64;

// The scale at which the 480 x 320 unit scene covers the whole window.
double coverScale(int32_t longSide, int32_t shortSide)
{
    if (longSide <= 0)
        return 1.0;
    return std::max(longSide / 480.0, shortSide / 320.0);
}

// A new cloud speed in units per tick: never 0, so no cloud stops for good.
double cloudSpeed()
{
    return (crtRand() % 50 + 20) / 100.0;
}

// x returns to 0 after one drawn width of scrolling.
void scrollHill(Drawable& hill, double step)
{
    hill.position.x -= step;
    const int32_t width = hill.drawSize.w;
    const int32_t x = truncateToInt(hill.position.x);
    if (std::fabs(hill.position.x) > 1.0 && width != 0 && x % width == 0)
        hill.position.x = 0.0;
}
}

MenuBackground::MenuBackground(const int32_t& shortSidePx, const int32_t& longSidePx, int32_t packPercent,
                               QuorbleType* kind)
    : shortSide(&shortSidePx),
      longSide(&longSidePx),
      backdrop("background", "menu", 1, 0, 0, 480, 320, 1.0),
      foreground("foreground", "menu", 1, 0, 0, 480, 315, 1.0),
      backHill("environment", "world", 1, 1, 725, 510, 299, 0.0),
      frontHill("environment", "world", 1, 513, 687, 492, 191, 0.0),
      clouds{Drawable("clouds", "world", 1, 0, 0, kCloudWidth, kCloudHeight, 0.0),
             Drawable("clouds", "world", 1, 0, 0, kCloudWidth, kCloudHeight, 0.0)},
      scale(coverScale(longSidePx, shortSidePx))
{
    rays.count = 32;
    ground = std::make_unique<Box>(-64, truncateToInt(groundTop()), 700, 400);

    const int32_t count = packPercent / 200;
    for (int32_t i = 0; i < count; ++i) {
        auto creature = std::make_unique<Quorble>();
        if (kind)
            creature->setType(kind);
        const int32_t r = crtRand();
        const int32_t across = *longSide > 0 ? r % *longSide : 0;
        creature->setPosition(across / scale, groundLine());
        creatures.push_back(std::move(creature));
    }

    backHill.position.x = 0.0;
    frontHill.position.x = 0.0;
    placeHills();

    // Clouds live in scene units like everything else the scene moves.
    const int32_t across = truncateToInt(width());
    for (Drawable& cloud : clouds) {
        const int32_t kx = kitRand();
        const int32_t ky = kitRand();
        cloud.position = Vector2(kx % (across + 100) - 150, ky % 150 - 50);
        cloud.speed = cloudSpeed();
    }
}

MenuBackground::~MenuBackground() = default;

void MenuBackground::placeHills()
{
    // A square screen of 720 pixels shows more sky: its hills sit lower.
    const double hillBase = (*shortSide == 720 && *longSide == 720) ? 500.0 : 420.0;
    backHill.position.y = hillBase - 299.0;
    frontHill.position.y = hillBase - 191.0;
}

void MenuBackground::layOutAgain()
{
    const double oldScale = scale;
    const double oldLine = groundLine();
    scale = coverScale(*longSide, *shortSide);
    const double line = groundLine();
    for (auto& creature : creatures) {
        // The same spot across the window, the same height above the ground.
        creature->setPosition(creature->position.x * oldScale / scale, creature->position.y - oldLine + line);
    }
    ground->setPosition(ground->position.x, truncateToInt(groundTop()));
    placeHills();
}

double MenuBackground::height() const
{
    return *shortSide / scale;
}

double MenuBackground::width() const
{
    return *longSide / scale;
}

void MenuBackground::update(bool hop)
{
    const double line = groundLine();
    for (auto& creature : creatures) {
        creature->update();
        if (hop && creature->position.y >= line) {
            const double lift = creature->type->jumpHeight + (crtRand() % 1000) / 1000.0;
            creature->setVelocity(12.0, -lift);
            creature->setPosition(creature->position.x, creature->position.y - 0.1);
        }
        creature->moveVertical();
        double vy = creature->velocity.y;
        if (creature->position.y > line) {
            creature->setPosition(creature->position.x, line);
            vy = 0.0;
        }
        // The horizontal speed only turns the creature to the right: it is never moved by it.
        creature->setVelocity(12.0, vy);
    }

    ground->setPosition(ground->position.x - 1.0, ground->position.y);
    if (truncateToInt(ground->position.x) % kGroundTile == 0)
        ground->setPosition(-kGroundTile, ground->position.y);
    ground->update();

    for (Drawable& cloud : clouds) {
        cloud.position.x += cloud.speed;
        const double cloudWidth = cloud.drawSize.w;
        if (cloud.position.x > width() + cloudWidth) {
            cloud.position.x = -cloudWidth;
            cloud.position.y = crtRand() % 150 - 50;
            cloud.speed = cloudSpeed();
        }
    }

    scrollHill(frontHill, 0.2);
    scrollHill(backHill, 0.1);
    rays.angle += 1;
}

void MenuBackground::drawTiled(const DrawContext& ctx, Drawable& hill)
{
    const double x = hill.position.x;
    const double width = hill.drawSize.w;
    if (width <= 0.0) {
        hill.draw(ctx);
        return;
    }
    for (double at = x; at < kTileRightEdge; at += width) {
        hill.position.x = at;
        hill.draw(ctx);
    }
    hill.position.x = x;
}

void MenuBackground::drawSky(const DrawContext& ctx)
{
    flushSprites();
    const auto drawBackdrop = [this, &ctx] {
        backdrop.draw(ctx);
        flushSprites();
    };
    if ((sky_.isCurrent() || sky_.capture(drawBackdrop)) && sky_.beginFrame()) {
        rays.blendInto(sky_);
        sky_.drawFrame();
        return;
    }
    // No picture of the screen can be kept: the backdrop and the rays are drawn.
    drawBackdrop();
    gfx::flush();
    rays.draw(ctx);
}

void MenuBackground::decodeAhead(int32_t longSidePx, int32_t shortSidePx)
{
    // The pictures are drawn at the cover scale, each of their pixels a
    // 1/assetScale of a scene unit.
    const double drawn = coverScale(longSidePx, shortSidePx) / (assetScale > 0 ? assetScale : 1);
    for (const char* picture : {"world/environment.png", "menu/background.png", "menu/foreground.png",
                                "world/clouds.png"}) {
        if (const gfx::Texture* texture = getTexture(picture, "gfx/"))
            texture->decodeAhead(drawn);
    }
}

void MenuBackground::draw(const DrawContext& ctx)
{
    // The first frame's pictures decode side by side (a window that changed
    // size since start-up draws them at another size).
    decodeAhead(*longSide, *shortSide);
    DrawScaleScope scene(ctx, scale, draw2d::Matrix::scaled(scale));
    const DrawContext& at = scene.context();
    drawSky(at);
    gfx::flush();
    for (Drawable& cloud : clouds)
        cloud.draw(at);
    drawTiled(at, backHill);
    drawTiled(at, frontHill);
    for (auto& creature : creatures)
        creature->draw(at);
    ground->draw(at);
    foreground.draw(at);
}
