#pragma once
// 2D layer: colour, alpha mode, image transform, the 4.12 fixed-point transform,
// filled shapes and the surface clear and show.
#include <cstdint>
#include <vector>

namespace draw2d {

// 2x2 matrix in 4.12 fixed point (4096 = 1.0) plus a translation in whole pixels.
// x' = ((x*m00 + y*m10) >> 12) + tx, y' = ((x*m01 + y*m11) >> 12) + ty.
struct Matrix {
    int32_t m00 = 4096, m01 = 0, m10 = 0, m11 = 4096;
    int32_t tx = 0, ty = 0;
    static Matrix identity() { return Matrix{}; }
    static Matrix scaled(double scale);   // identity with each element times trunc(scale*4096) >> 12
};

enum AlphaMode { ALPHA_NORMAL = 0, ALPHA_HALF = 1, ALPHA_ADD = 2 };
// Image transform bits: 1 mirror x, 2 mirror y, 4 swap axes.
enum { IMAGE_FLIP_X = 1, IMAGE_FLIP_Y = 2, IMAGE_SWAP_XY = 4 };

void init();
void terminate();

void setColour(uint32_t abgr);
uint32_t getColour();
void setAlphaMode(int mode);
int getAlphaMode();
void setImageTransform(int t);          // 0 to 7
int getImageTransform();
int combineImageTransform(int a, int b); // composition of two transforms (apply a, then b)
void setTransform(const Matrix& m);
const Matrix& getTransform();

// Filled shapes in the current transform and colour; flushed with gfx::flush.
void fillRect(int16_t x, int16_t y, int16_t w, int16_t h);
// Filled arc (pie slice) centred at (cx, cy) with radii (rx, ry), angles in radians
// from startAngle to endAngle.
void fillArc(int16_t cx, int16_t cy, int16_t rx, int16_t ry, double startAngle, double endAngle, int segments = 0);
// The points fillArc fills: the centre, then the rim from startAngle to endAngle,
// as screen pixels (x, y pairs) under the current transform. Returns how many
// points xy holds, 0 when there is nothing to fill.
int arcFan(int16_t cx, int16_t cy, int16_t rx, int16_t ry, double startAngle, double endAngle, int segments,
           std::vector<int32_t>& xy);

void surfaceClear(uint32_t abgr);       // sets the clear colour and clears
void surfaceShow();                     // graphics flush and buffer swap

int32_t stringWidth(const char* text);  // width in pixels of text in the current font

} // namespace draw2d
