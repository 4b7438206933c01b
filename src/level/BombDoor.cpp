/*
 * A Box drawn with its own tiles, marked destroyedByExplosion so a bomb's blast removes it. A
 * switch removes it as well.
 */
#include "level/BombDoor.h"

#include <algorithm>

const BoxTiles BombDoor::kBombDoorTiles = {
    {105, 4}, {189, 4}, {105, 87}, {189, 87},
    {{122, 4}, {155, 4}}, {{122, 87}, {155, 87}},
    {{105, 20}, {105, 53}}, {{189, 20}, {189, 53}},
    {{122, 20}, {122, 53}, {155, 20}, {155, 53}},
};

BombDoor::BombDoor(int32_t x, int32_t y, int32_t width, int32_t height) : Box(x, y, width, height, kBombDoorTiles)
{
    destroyedByExplosion = true;
    // Unlike Box, the body keeps the given size, only cut to ±kMaxSize; the y + 2 is clamped so it
    // cannot overflow.
    const int32_t bodyY = static_cast<int32_t>(std::clamp<int64_t>(int64_t{y} + 2, INT32_MIN, INT32_MAX));
    setBody(std::make_unique<CollisionBox>(x, bodyY, std::clamp(width, -kMaxSize, kMaxSize),
                                           std::clamp(height, -kMaxSize, kMaxSize)));
}

void BombDoor::draw(const DrawContext& ctx)
{
    // The block's tiles start at the door's own top, one pixel lower than a ground
    // box's.
    position.y += 1.0;
    Box::draw(ctx);
    position.y -= 1.0;
}

void BombDoor::switchAction(int32_t /*value*/)
{
    // Any switch value removes the door.
    remove = true;
}
