#pragma once
// A zone of the level that creatures pass through, drawn as a grid of one
// animated 32-pixel tile of the environment sheet, and removed by a switch
// linked to it: the base of the slime patch and the no-jump zone. Its body is
// its size padded to whole tiles.
#include <cstdint>

#include "level/Entity.h"
#include "level/TiledDrawing.h"

class TiledZone : public Entity {
public:
    // Any value of a linked switch removes the zone.
    void switchAction(int32_t value) override;

    int32_t width;
    int32_t height;

protected:
    static constexpr int kTile = 32;

    // The zone at (x, y) whose five-frame tile row starts at sourceY in the sheet.
    TiledZone(int32_t x, int32_t y, int32_t width, int32_t height, int sourceY);
    // The grid of tiles that covers the zone.
    tiles::Grid grid() const;
};
