#pragma once
// Decodes a PNG row by row into 32-bit pixels, each block of reduction x
// reduction pixels averaged into one, straight into the caller's memory: a sheet
// drawn at half its size is kept at half its size without ever being held whole.
#include <cstdint>
#include <string>

namespace gfx {

// The pixels of the PNG file at realPath, which must be width x height and not
// interlaced, reduced by 1, 2 or 4 (each side rounded up), written as bytes
// B, G, R, A (bgra) or R, G, B, A to out, pitch bytes a row. False when the file
// is anything else or broken; out may then hold part of the picture.
bool decodePngRows(const std::string& realPath, uint32_t width, uint32_t height, int reduction, bool bgra,
                   uint8_t* out, int pitch);

// Each side of a picture reduced by reduction, rounded up.
inline uint32_t reducedSide(uint32_t side, int reduction)
{
    return (side + static_cast<uint32_t>(reduction) - 1) / static_cast<uint32_t>(reduction);
}

} // namespace gfx
