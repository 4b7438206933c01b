/*
 * A tiled slime patch. touch halves the touching creature's horizontal velocity, and draw repeats
 * the current animation frame, played back and forth, across the zone's grid.
 */
#include "level/GreenSlime.h"

#include "core/SpriteBatcher.h"
#include "level/Quorble.h"
#include "platform/Draw2D.h"

GreenSlime::GreenSlime(int32_t x, int32_t y, int32_t width, int32_t height) : TiledZone(x, y, width, height, 319)
{
    pingPong = true;
}

void GreenSlime::touch(Quorble& creature)
{
    creature.velocity.x *= 0.5;
}

void GreenSlime::draw(const DrawContext& ctx)
{
    if (hidden || !canDraw()) return;
    const Point16 source = currentFrameSource();
    const Size16 tile{kTile, kTile};
    // The whole patch is culled by its own corner.
    const Point16 corner = position.toPoint();
    tiles::drawGrid(position, grid(), [&](const Vector2& at) {
        // Every tile is tested with the patch's corner and frame size, so tiles are culled
        // together by the corner alone and not each by its own place.
        if (isOnScreen(ctx, corner, frameSize))
            drawImageRegionUnscaled(texture, Vector2(at.x + ctx.scroll.x, at.y + ctx.scroll.y).toPoint(), source, tile);
        // The transform is reset after each tile so that no flip carries over to the next one.
        draw2d::setImageTransform(0);
    });
}
