#pragma once
// The solid block: the level's ground and walls. Its size is padded up to whole
// 32-pixel tiles, its body starts 2 px below its top, and it is drawn as a
// nine-slice of tiles from the environment sheet.
#include <cstdint>

#include "core/Geometry.h"
#include "level/Entity.h"

// Where each piece of a nine-slice block lies in the environment sheet.
struct BoxTiles {
    Point16 topLeft, topRight, bottomLeft, bottomRight;   // 16 by 16
    Point16 top[2], bottom[2];                            // 32 by 16
    Point16 left[2], right[2];                            // 16 by 32
    Point16 interior[4];                                  // 32 by 32
};

class Box : public Entity {
public:
    static constexpr int32_t kTile = 32;
    // Sizes beyond this (in either direction) are cut to it.
    static constexpr int32_t kMaxSize = 8192;
    static const BoxTiles kGroundTiles;

    Box(int32_t x, int32_t y, int32_t width, int32_t height);
    ~Box() override = default;

    void draw(const DrawContext& ctx) override;
    // A plain block never changes on its own: its tiles are fixed when it is made.
    bool isDecor() const override { return true; }

    // A size raised to the next multiple of 32 (truncating division), kept within
    // -kMaxSize..kMaxSize.
    static int32_t padToTile(int32_t size);

protected:
    // A block drawn with other tiles.
    Box(int32_t x, int32_t y, int32_t width, int32_t height, const BoxTiles& tileSet);

    const BoxTiles* tiles;
};
