// The blitter's row kernels: the loops that blend, add, mix and modulate whole
// rows of pixels, with SSE2 vectors (and AVX2 ones where the processor has
// them). They are kept apart from the blitter's geometry (clipping, spans,
// taps, triangles) so the vector code can be read and compared on its own;
// only Blitter.cpp includes this header.
#pragma once

#include "platform/Blitter.h"

#include <cstdint>

namespace blit {

inline uint32_t alphaOf(uint32_t pixel)
{
    return pixel >> 24;
}

// The first pass of a stretch: the upper and lower source rows mixed down (the lower's share of 256) over the columns
// [from, to), into out at the same columns.
void mixDown(const uint32_t* upper, const uint32_t* lower, uint32_t down, int from, int to, uint32_t* out);
// The second pass: each of count target pixels mixes its two columns by its tap (shares: the
// tap's weight in each of the four byte lanes), modulated by factors when given.
void mixAcross(const uint32_t* columns, const Scratch::Tap* across, const uint16_t* shares, int count, uint32_t* out,
               const uint8_t* factors);
#if defined(__SSE2__)
// The same eight pixels at a time, for processors with AVX2 (only called
// with the AVX2 kernel set). firsts and seconds are the taps' columns; the
// columns [0, available) may be read.
void mixDownAvx2(const uint32_t* upper, const uint32_t* lower, uint32_t down, int from, int to, uint32_t* out);
void mixAcrossAvx2(const uint32_t* columns, int available, const Scratch::Tap* across, const int32_t* firsts,
                   const int32_t* seconds, const uint16_t* shares, int count, uint32_t* out, const uint8_t* factors);
#endif
// One row of a stretch pixel by pixel: the same sums as mixDown then mixAcross.
void stretchRowByPixel(const uint32_t* upper, const uint32_t* lower, uint32_t down, const Scratch::Tap* across,
                       int count, uint32_t* out, const uint8_t* factors);
// Each byte times its factor, divided by 255 and rounded down.
void modulateRowDown(uint32_t* out, const uint32_t* in, int count, const uint8_t* factors);

} // namespace blit
