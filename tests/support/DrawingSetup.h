#pragma once
// What drawing tests and benchmarks share: temporary roots with the graphics and
// 2D layers started, sprite sheets made on the fly, and pixels read back from the
// renderer. Colours are 0xAABBGGRR like everywhere in the game.
#include <cstdint>
#include <functional>
#include <string>

#include "core/DrawContext.h"
#include "support/TempGameRoots.h"

// Starts the graphics and 2D layers on fresh roots with a 960 by 640 window,
// identity transform, opaque white, the "1024/" set, interface scale 1 and an empty
// texture cache. At the end the
// sprite batch is flushed and the texture cache cleared.
class DrawingSetup {
public:
    DrawingSetup();
    ~DrawingSetup();
    DrawingSetup(const DrawingSetup&) = delete;
    DrawingSetup& operator=(const DrawingSetup&) = delete;

    // Writes a sheet under the data root at gamePath (e.g. "gfx/1024/world/a.png").
    void writeSheet(const std::string& gamePath, int width, int height,
                    const std::function<uint32_t(int x, int y)>& colourAt) const;
    void writeSolid(const std::string& gamePath, int width, int height, uint32_t colour) const;
    // Clears the frame to opaque black.
    void clearScreen() const;

    TempGameRoots roots;
};

// Writes a PNG of the given size to a real file path (folders created), each pixel
// coloured by colourAt(x, y).
void writeSheetPng(const std::string& realPath, int width, int height,
                   const std::function<uint32_t(int x, int y)>& colourAt);
// A PNG of one colour.
void writeSolidPng(const std::string& realPath, int width, int height, uint32_t colour);

// One pixel of what the renderer has drawn so far (0xAABBGGRR), 0 when unreadable.
uint32_t readScreenPixel(int x, int y);

// What a frame hands its drawing outside any layer: the 2D layer's transform
// as it stands, at the interface scale, with nothing reported.
DrawContext drawContextAsNow();
