#include "core/SpriteBatcher.h"

#include "core/TextureCache.h"

namespace {

// The batch: fixed arrays laid out as the graphics layer takes them.
const gfx::Texture* batchTexture = nullptr;   // not owned; null when empty
int quadCount = 0;
int batchAlphaMode = 0;   // the 2D alpha mode the queued quads were drawn in
int16_t positions[kSpriteBatchCapacity * 8];  // 4 vertices (x, y) per quad
int16_t texCoords[kSpriteBatchCapacity * 8];  // 4 vertices (u, v) per quad
uint32_t colours[kSpriteBatchCapacity * 4];

int16_t transformX(const draw2d::Matrix& m, int16_t x, int16_t y)
{
    // 32-bit products and sum (wrapping), arithmetic shift, then the translation.
    const int32_t sum = static_cast<int32_t>(static_cast<int64_t>(x) * m.m00 + static_cast<int64_t>(y) * m.m10);
    return static_cast<int16_t>((sum >> 12) + m.tx);
}

int16_t transformY(const draw2d::Matrix& m, int16_t x, int16_t y)
{
    const int32_t sum = static_cast<int32_t>(static_cast<int64_t>(x) * m.m01 + static_cast<int64_t>(y) * m.m11);
    return static_cast<int16_t>((sum >> 12) + m.ty);
}

int16_t texCoord(int32_t scaledPixels, uint16_t textureSize)
{
    const float value = static_cast<float>(scaledPixels) / static_cast<float>(textureSize) * 4096.0f;
    return static_cast<int16_t>(static_cast<int32_t>(value));
}

} // namespace

SpriteQuad computeSpriteQuad(const SpriteQuadState& state, Point16 destPos, Size16 destSize,
                             Point16 srcPos, Size16 srcSize)
{
    SpriteQuad quad{};
    const int16_t x0 = destPos.x;
    const int16_t x1 = static_cast<int16_t>(destPos.x + destSize.w);
    const int16_t y0 = destPos.y;
    const int16_t y1 = static_cast<int16_t>(destPos.y + destSize.h);

    // Texture corner of each vertex: (u at its end?, v at its end?).
    static constexpr bool kUEnd[4] = {false, false, true, true};
    static constexpr bool kVEnd[4] = {false, true, true, false};
    const int t = state.imageTransform;
    for (int i = 0; i < 4; ++i) {
        const bool swap = (t & draw2d::IMAGE_SWAP_XY) != 0;
        bool xEnd = swap ? kVEnd[i] : kUEnd[i];
        bool yEnd = swap ? kUEnd[i] : kVEnd[i];
        if (t & draw2d::IMAGE_FLIP_X)
            xEnd = !xEnd;
        if (t & draw2d::IMAGE_FLIP_Y)
            yEnd = !yEnd;
        const int16_t x = xEnd ? x1 : x0;
        const int16_t y = yEnd ? y1 : y0;
        quad.xy[i * 2] = transformX(state.transform, x, y);
        quad.xy[i * 2 + 1] = transformY(state.transform, x, y);
    }

    if (state.textureWidth != 0 && state.textureHeight != 0) {
        const int32_t sx = static_cast<int16_t>(state.assetScale * srcPos.x);
        const int32_t sw = static_cast<int16_t>(state.assetScale * srcSize.w);
        const int32_t sy = static_cast<int16_t>(state.assetScale * srcPos.y);
        const int32_t sh = static_cast<int16_t>(state.assetScale * srcSize.h);
        const int16_t uL = texCoord(sx, state.textureWidth);
        const int16_t uR = texCoord(sw + sx, state.textureWidth);
        const int16_t vT = texCoord(sy, state.textureHeight);
        const int16_t vB = texCoord(sh + sy, state.textureHeight);
        const int16_t uv[8] = {uL, vT, uL, vB, uR, vB, uR, vT};
        for (int i = 0; i < 8; ++i)
            quad.uv[i] = uv[i];
    }

    for (uint32_t& c : quad.colours)
        c = state.colour;
    return quad;
}

SpriteQuad placedSpriteQuad(const gfx::Texture& texture, Point16 destPos, Size16 destSize, Point16 srcPos,
                            Size16 srcSize)
{
    SpriteQuadState state;
    state.textureWidth = texture.getWidth();
    state.textureHeight = texture.getHeight();
    state.assetScale = assetScale;
    state.imageTransform = draw2d::getImageTransform();
    state.transform = draw2d::getTransform();
    state.colour = draw2d::getColour();
    return computeSpriteQuad(state, destPos, destSize, srcPos, srcSize);
}

void drawImageRegion(const gfx::Texture* texture, Point16 destPos, Size16 destSize,
                     Point16 srcPos, Size16 srcSize)
{
    // A texture that did not load has no pixels to sample (and no size to divide by).
    if (!texture || texture->getWidth() == 0 || texture->getHeight() == 0)
        return;
    // A batch is one texture in one alpha mode: a translucent or glowing sprite
    // keeps its look even when its caller resets the mode before the flush.
    const int alphaMode = draw2d::getAlphaMode();
    if ((batchTexture && (batchTexture != texture || batchAlphaMode != alphaMode))
        || quadCount >= kSpriteBatchCapacity)
        flushSprites();
    batchTexture = texture;
    batchAlphaMode = alphaMode;

    const int n = quadCount;
    const SpriteQuad quad = placedSpriteQuad(*texture, destPos, destSize, srcPos, srcSize);
    for (int i = 0; i < 8; ++i) {
        positions[n * 8 + i] = quad.xy[i];
        texCoords[n * 8 + i] = quad.uv[i];
    }
    for (int i = 0; i < 4; ++i)
        colours[n * 4 + i] = quad.colours[i];
    quadCount = n + 1;
}

void drawImageRegionUnscaled(const gfx::Texture* texture, Point16 destPos, Point16 srcPos, Size16 size)
{
    drawImageRegion(texture, destPos, size, srcPos, size);
}

void flushSprites()
{
    if (!batchTexture)
        return;
    if (quadCount > 0) {
        const int current = draw2d::getAlphaMode();
        draw2d::setAlphaMode(batchAlphaMode);
        gfx::drawQuads(*batchTexture, positions, texCoords, colours, quadCount);
        draw2d::setAlphaMode(current);
    }
    gfx::flush();
    quadCount = 0;
    batchTexture = nullptr;
}

int queuedSpriteCount()
{
    return quadCount;
}

const gfx::Texture* queuedSpriteTexture()
{
    return batchTexture;
}

SpriteQuad queuedSprite(int index)
{
    SpriteQuad quad{};
    if (index < 0 || index >= quadCount)
        return quad;
    for (int i = 0; i < 8; ++i) {
        quad.xy[i] = positions[index * 8 + i];
        quad.uv[i] = texCoords[index * 8 + i];
    }
    for (int i = 0; i < 4; ++i)
        quad.colours[i] = colours[index * 4 + i];
    return quad;
}
