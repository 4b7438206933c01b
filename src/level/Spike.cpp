/*
 * A spike strip whose collision body spans its full width and 32 pixels of height; a touch kills
 * the creature unless its kind resists spikes, and a linked switch removes the strip.
 */
#include "level/Spike.h"

#include <algorithm>

#include "level/TiledDrawing.h"
#include "level/Quorble.h"
#include "level/QuorbleType.h"
#include "platform/Draw2D.h"

Spike::Spike(int32_t x, int32_t y, int32_t width)
    : Entity("environment", "world", 1, 750, 67, kPieceWidth, kHeight, 0.0), width(width)
{
    solid = false;
    fixedBody = true;
    setBody(std::make_unique<CollisionBox>(0, 0, width, kHeight));
    setPosition(x, y);
}

void Spike::touch(Quorble& creature)
{
    // Resistance counts only on an unmirrored strip; a strip flipped on either axis kills every
    // kind.
    if (creature.type->resistantToSpikes && !flipX && !flipY) return;
    creature.die();
}

void Spike::draw(const DrawContext& ctx)
{
    const Point16 source = currentFrameSource();
    const int32_t x = truncateToInt(position.x);
    const int32_t y = truncateToInt(position.y);
    // One row of pieces; the last piece may reach past the strip's width.
    const tiles::Grid grid{tiles::coveringCount(width, kPieceWidth), 1, kPieceWidth, 0};
    tiles::drawGrid(Vector2(x, y), grid, [&](const Vector2& at) {
        drawAt(ctx, at.toPoint(), source, frameSize);
        draw2d::setImageTransform(0);
    });
}

void Spike::switchAction(int32_t /*value*/)
{
    remove = true;
}
