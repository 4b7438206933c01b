#include "level/GreenSlime.h"

#include "core/SpriteBatcher.h"
#include "level/Box.h"
#include "level/TiledDrawing.h"
#include "level/Quorble.h"
#include "platform/Draw2D.h"

namespace {
constexpr int kTile = 32;
constexpr double kAnimationPerTick = 0.1;
} // namespace

GreenSlime::GreenSlime(int32_t x, int32_t y, int32_t width, int32_t height)
    : Entity("environment", "world", 5, 817, 319, kTile, kTile, 0.0), width(width), height(height)
{
    speed = kAnimationPerTick;
    pingPong = true;
    solid = false;
    fixedBody = true;
    setBody(std::make_unique<CollisionBox>(0, 0, Box::padToTile(width), Box::padToTile(height)));
    setPosition(x, y);
}

void GreenSlime::touch(Quorble& creature)
{
    creature.velocity.x *= 0.5;
}

void GreenSlime::draw()
{
    if (hidden || !canDraw()) return;
    const Point16 source = currentFrameSource();
    const Size16 tile{kTile, kTile};
    const tiles::Grid grid{tiles::tileCount(width, kTile), tiles::tileCount(height, kTile), kTile, kTile};
    // The whole patch is culled by its own corner.
    const Point16 corner = position.toPoint();
    tiles::drawGrid(position, grid, [&](const Vector2& at) {
        if (isOnScreen(corner, frameSize))
            drawImageRegionUnscaled(texture, Vector2(at.x + *offsetX, at.y + *offsetY).toPoint(), source, tile);
        draw2d::setImageTransform(0);
    });
}

void GreenSlime::switchAction(int32_t /*value*/)
{
    remove = true;
}
