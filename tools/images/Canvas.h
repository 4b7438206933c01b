// Small drawing helpers on top of cairo shared by all the painters. Every
// painter draws in pixels of the 1024 set; the generator scales the context
// for the larger sets, so all sizes here are in those units.
#pragma once

#include "Inventory.h"

#include <cairo.h>

#include <cstdint>
#include <string>

namespace images {

inline constexpr double kPi = 3.14159265358979323846;

// Colours are 0xRRGGBB.
namespace colour {
inline constexpr uint32_t ink = 0x2a1f3d;        // outlines
inline constexpr uint32_t white = 0xffffff;
inline constexpr uint32_t black = 0x000000;
inline constexpr uint32_t grass = 0x6fd64b;
inline constexpr uint32_t grassDark = 0x3c9f34;
inline constexpr uint32_t earth = 0xbe7f48;
inline constexpr uint32_t earthDark = 0x8c5630;
inline constexpr uint32_t pebble = 0xe2c096;
inline constexpr uint32_t skyTop = 0x4fb8f0;
inline constexpr uint32_t skyBottom = 0xcafff3;  // the game's clear colour
inline constexpr uint32_t water = 0x1058a8;      // the water fill colour
inline constexpr uint32_t gold = 0xffc93c;
inline constexpr uint32_t red = 0xf0433a;
inline constexpr uint32_t orange = 0xff9d2e;
inline constexpr uint32_t green = 0x4cc94c;
inline constexpr uint32_t blue = 0x3d8bf2;
inline constexpr uint32_t purple = 0x9b5de5;
inline constexpr uint32_t panel = 0xfff4dc;
inline constexpr uint32_t wood = 0xc98b4f;
}  // namespace colour

uint32_t mix(uint32_t a, uint32_t b, double t);
uint32_t lighter(uint32_t c, double t = 0.35);
uint32_t darker(uint32_t c, double t = 0.3);

void setColour(cairo_t* cr, uint32_t rgb, double alpha = 1.0);
void addStop(cairo_pattern_t* p, double offset, uint32_t rgb, double alpha = 1.0);

// Paths (they start a new sub-path and leave the path for fill or stroke).
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry);
void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r);
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation = -kPi / 2);
void polygonPath(cairo_t* cr, const double* xy, int points);

// Fills the current path and strokes it with an outline of the given width;
// the path is consumed.
void fillOutline(cairo_t* cr, uint32_t fill, uint32_t outline = colour::ink, double width = 1.5,
                 double alpha = 1.0);
// Fills the current path with a vertical gradient from `top` to `bottom`
// over y0..y1, then outlines it when width > 0; the path is consumed.
void fillVertical(cairo_t* cr, double y0, uint32_t top, double y1, uint32_t bottom,
                  uint32_t outline = colour::ink, double width = 0.0);
void strokeLine(cairo_t* cr, double x0, double y0, double x1, double y1, uint32_t rgb,
                double width, double alpha = 1.0);
// A soft white highlight: a translucent ellipse.
void highlight(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha = 0.45);

// Text in a bold sans face, centred on cx with its baseline at y, outlined.
void drawText(cairo_t* cr, const std::string& text, double cx, double y, double size,
              uint32_t fill, uint32_t outline = colour::ink, double outlineWidth = 0.0);

// A deterministic generator for scattered details.
class Rng {
public:
    explicit Rng(uint32_t seed) : state_(seed ? seed : 1u) {}
    uint32_t next();
    double uniform(double lo, double hi);
    int range(int lo, int hiInclusive);

private:
    uint32_t state_;
};

uint32_t hashName(const std::string& s);

// Runs `paint(w, h)` with the context clipped to frame `frame` of `r` and the
// origin moved to the frame's corner.
template <class Paint>
void inFrame(cairo_t* cr, const ImageRect& r, int frame, Paint paint)
{
    cairo_save(cr);
    cairo_rectangle(cr, r.frameX(frame), r.y, r.w, r.h);
    cairo_clip(cr);
    cairo_translate(cr, r.frameX(frame), r.y);
    cairo_new_path(cr);
    paint(double(r.w), double(r.h));
    cairo_restore(cr);
}

// Runs `paint(w, h)` once per frame, passing the frame number.
template <class Paint>
void eachFrame(cairo_t* cr, const ImageRect& r, Paint paint)
{
    for (int i = 0; i < r.frames; ++i)
        inFrame(cr, r, i, [&](double w, double h) { paint(i, w, h); });
}

// Clears a rectangle to full transparency.
void clearRect(cairo_t* cr, double x, double y, double w, double h);

// For a picture the game draws repeated side by side, scaled up: copies its
// edges one unit outward into the unused border around it. The column left of
// it repeats its last column and the column right of it its first, as the next
// copy continues it; with `rows`, the row above repeats its top row and the row
// below its bottom row. A renderer that filters across the picture's edge then
// blends in the picture's own continuation instead of the transparent gap, and
// no line shows where two copies meet. Pixels of other pictures of the sheet
// are left alone. Works on the finished painting of the context's target.
void extendRepeatedEdges(cairo_t* cr, const SheetSpec& sheet, const ImageRect& r, bool rows);

}  // namespace images
