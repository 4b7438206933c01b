/*
 * Builds the level's solid blocks. The size is padded to whole tiles, the body is placed 2 px
 * below the top, and the block is drawn from a nine-slice tile set. The corners, edges and
 * interior are drawn in that order, and one counter runs through all of them to alternate between
 * tile variants.
 */
#include "level/Box.h"

#include <algorithm>

const BoxTiles Box::kGroundTiles = {
    {0, 1}, {84, 1}, {0, 84}, {84, 84},
    {{17, 1}, {50, 1}}, {{17, 84}, {50, 84}},
    {{0, 17}, {0, 50}}, {{84, 17}, {84, 50}},
    {{17, 17}, {17, 50}, {50, 17}, {50, 50}},
};

int32_t Box::padToTile(int32_t size)
{
    int64_t padded = size;
    // Truncating division rounds up for positive sizes, as 70 becomes 96. A negative size rises
    // towards zero, as -10 becomes 32.
    if (padded % kTile != 0) padded = (padded / kTile + 1) * kTile;
    return static_cast<int32_t>(std::clamp<int64_t>(padded, -kMaxSize, kMaxSize));
}

Box::Box(int32_t x, int32_t y, int32_t width, int32_t height) : Box(x, y, width, height, kGroundTiles) {}

Box::Box(int32_t x, int32_t y, int32_t width, int32_t height, const BoxTiles& tileSet)
    : Entity("environment", "world", 1, 0, 0, kTile, kTile, 0.0), tiles(&tileSet)
{
    const int32_t w = padToTile(width);
    const int32_t h = padToTile(height);
    position = Vector2(x, y);
    const int32_t bodyY = static_cast<int32_t>(std::clamp<int64_t>(int64_t{y} + 2, INT32_MIN, INT32_MAX));
    // The body is 2 px shorter than the padded height, to match its lower top.
    setBody(std::make_unique<CollisionBox>(x, bodyY, w, h - 2));
    fixedBody = true;
}

void Box::draw(const DrawContext& ctx)
{
    if (!body) return;
    const Vector2 size = body->getSize();
    const int64_t W = truncateToInt(size.x);
    const int64_t H = truncateToInt(size.y);
    const int64_t X = truncateToInt(position.x);
    // Tiles start one pixel above the position.
    const int64_t Y = int64_t{truncateToInt(position.y)} - 1;
    const Size16 corner{16, 16};
    const Size16 horizontal{32, 16};
    const Size16 vertical{16, 32};
    const Size16 interior{32, 32};
    auto at = [](int64_t px, int64_t py) {
        return Point16{toScreenCoordinate(static_cast<double>(px)), toScreenCoordinate(static_cast<double>(py))};
    };

    uint32_t counter = 0;
    drawAt(ctx, at(X, Y), tiles->topLeft, corner);
    drawAt(ctx, at(X, Y + H - 16), tiles->bottomLeft, corner);

    int64_t count = 0;
    // Example: width 64 gives one 32-px top piece at X + 16 and puts the right corners at X + 48.
    for (int64_t i = 0; i < W - 32; i += 32, ++count) {
        drawAt(ctx, at(X + 16 + i, Y), tiles->top[counter % 2], horizontal);
        drawAt(ctx, at(X + 16 + i, Y + H - 16), tiles->bottom[counter % 2], horizontal);
        ++counter;
    }
    const int64_t rightX = X + 16 + 32 * count;
    drawAt(ctx, at(rightX, Y), tiles->topRight, corner);
    drawAt(ctx, at(rightX, Y + H - 16), tiles->bottomRight, corner);

    for (int64_t j = 0; j < H - 32; j += 32) {
        drawAt(ctx, at(X, Y + 16 + j), tiles->left[counter % 2], vertical);
        ++counter;
        // The counter advances between the left and right pieces, so the two sides of a row take
        // different variants.
        drawAt(ctx, at(X + W - 16, Y + 16 + j), tiles->right[counter % 2], vertical);
        ++counter;
    }

    for (int64_t i = 16; i < W - 32; i += 32) {
        for (int64_t y = int64_t{Y} + 16; y < Y + H - 16; y += 32) {
            drawAt(ctx, at(X + i, y), tiles->interior[counter % 4], interior);
            ++counter;
        }
    }
}
