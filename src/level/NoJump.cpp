/*
 * A tiled zone that sets a touching creature's noJump flag; its drawing repeats the current
 * animation frame on every tile of its grid, then resets the image transform.
 */
#include "level/NoJump.h"

#include "level/Quorble.h"
#include "platform/Draw2D.h"

NoJump::NoJump(int32_t x, int32_t y, int32_t width, int32_t height) : TiledZone(x, y, width, height, 253) {}

void NoJump::touch(Quorble& creature)
{
    creature.noJump = true;
}

void NoJump::draw(const DrawContext& ctx)
{
    const Point16 source = currentFrameSource();
    const Size16 tile{kTile, kTile};
    tiles::drawGrid(position, grid(), [&](const Vector2& at) { drawAt(ctx, at.toPoint(), source, tile); });
    draw2d::setImageTransform(0);
}
