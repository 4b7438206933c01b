#pragma once
// The sprite batch: textured quads of one texture are gathered in fixed arrays and
// submitted together, one quad list per flush. A change of texture or a full
// batch flushes first. Queuing never allocates.
#include <cstdint>

#include "core/Geometry.h"
#include "platform/Draw2D.h"
#include "platform/Graphics.h"

constexpr int kSpriteBatchCapacity = 250;

// One queued quad. Vertex order: texture corners (uL,vT), (uL,vB), (uR,vB), (uR,vT);
// texture coordinates with 4096 = the texture's full width or height.
struct SpriteQuad {
    int16_t xy[8];
    int16_t uv[8];
    uint32_t colours[4];
};

// Everything a quad depends on besides its rectangles.
struct SpriteQuadState {
    uint16_t textureWidth = 0;
    uint16_t textureHeight = 0;
    int32_t assetScale = 1;
    int imageTransform = 0;        // 1 mirror x, 2 mirror y, 4 swap axes
    draw2d::Matrix transform;      // 4.12 matrix and pixel translation
    uint32_t colour = 0xFFFFFFFF;
};

// The quad that drawImageRegion queues: destination corners mapped through the
// image transform and the 2D transform, source rectangle (in "1024/" pixels)
// scaled by the asset scale and divided by the texture size.
SpriteQuad computeSpriteQuad(const SpriteQuadState& state, Point16 destPos, Size16 destSize,
                             Point16 srcPos, Size16 srcSize);

// The quad drawImageRegion would queue for these rectangles now (in the 2D
// state in force).
SpriteQuad placedSpriteQuad(const gfx::Texture& texture, Point16 destPos, Size16 destSize, Point16 srcPos,
                            Size16 srcSize);

// Queues one quad of texture. Destination in pixels before the 2D transform, source
// in "1024/"-set pixels. A null texture or one without pixels queues nothing.
void drawImageRegion(const gfx::Texture* texture, Point16 destPos, Size16 destSize,
                     Point16 srcPos, Size16 srcSize);
// drawImageRegion with the same size for destination and source.
void drawImageRegionUnscaled(const gfx::Texture* texture, Point16 destPos, Point16 srcPos, Size16 size);

// Submits the queued quads and empties the batch; nothing when it is empty.
void flushSprites();

// The batch as it stands (for tests).
int queuedSpriteCount();
const gfx::Texture* queuedSpriteTexture();
SpriteQuad queuedSprite(int index);   // zeros outside the batch
