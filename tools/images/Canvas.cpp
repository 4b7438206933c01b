/*
 * Small cairo helpers shared by the image tools. Colours are 0xRRGGBB integers split into 0 to 1
 * channels for cairo. The path builders only add a closed sub-path, so each is followed by one of
 * the fill or stroke helpers that paint the context's current path and source. Rng and hashName
 * give repeatable pseudo-random values, so a name always draws the same way. extendRepeatedEdges
 * works on the finished pixels of an image surface, copying a picture's edge into the free units
 * around it on its sheet.
 */
#include "Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace images {

namespace {
// Takes the byte at the given bit shift and scales it to 0..1; shift 16 is red, 8 green, 0 blue.
double channel(uint32_t c, int shift) { return double((c >> shift) & 0xff) / 255.0; }
}  // namespace

// Blends each of the three channels separately and drops any byte above them; e.g. mixing 0x000000
// and 0xffffff at t 0.5 gives 127.5 per channel, rounded to 128, so 0x808080. The clamp keeps a t
// outside 0..1 from spilling into the next channel.
uint32_t mix(uint32_t a, uint32_t b, double t)
{
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const double v = channel(a, shift) * (1.0 - t) + channel(b, shift) * t;
        out |= uint32_t(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)) << shift;
    }
    return out;
}

// t is how far to move towards white (or black below); 0 returns the colour as it is.
uint32_t lighter(uint32_t c, double t) { return mix(c, 0xffffff, t); }
uint32_t darker(uint32_t c, double t) { return mix(c, 0x000000, t); }

void setColour(cairo_t* cr, uint32_t rgb, double alpha)
{
    cairo_set_source_rgba(cr, channel(rgb, 16), channel(rgb, 8), channel(rgb, 0), alpha);
}

void addStop(cairo_pattern_t* p, double offset, uint32_t rgb, double alpha)
{
    cairo_pattern_add_color_stop_rgba(p, offset, channel(rgb, 16), channel(rgb, 8),
                                      channel(rgb, 0), alpha);
}

// The scale is undone by cairo_restore before any stroke, so a later outline has an even width;
// the path itself keeps the ellipse shape. A new sub-path keeps the arc from joining the previous
// point.
void ellipsePath(cairo_t* cr, double cx, double cy, double rx, double ry)
{
    cairo_new_sub_path(cr);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_scale(cr, rx, ry);
    cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr);
    cairo_close_path(cr);
}

void roundedRectPath(cairo_t* cr, double x, double y, double w, double h, double r)
{
    // The radius is capped at half the shorter side; e.g. w 40, h 20, r 15 gives r 10, a fully
    // round end.
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    // Corners go clockwise in cairo's y-down space: top right, bottom right, bottom left, top
    // left.
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// Makes 2 * points vertices that alternate outer and inner radius, pi / points apart; five points
// give ten vertices 36 degrees apart, and rotation 0 puts the first outer tip on the +x axis.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points,
              double rotation)
{
    cairo_new_sub_path(cr);
    for (int i = 0; i < 2 * points; ++i) {
        const double a = rotation + i * kPi / points;
        const double r = (i % 2 == 0) ? outer : inner;
        cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
}

// xy holds points pairs of x then y, so it needs 2 * points values.
void polygonPath(cairo_t* cr, const double* xy, int points)
{
    cairo_new_sub_path(cr);
    for (int i = 0; i < points; ++i)
        cairo_line_to(cr, xy[2 * i], xy[2 * i + 1]);
    cairo_close_path(cr);
}

// Width 0 or less only fills; otherwise the path is kept for the stroke, and the outline uses the
// same alpha as the fill.
void fillOutline(cairo_t* cr, uint32_t fill, uint32_t outline, double width, double alpha)
{
    setColour(cr, fill, alpha);
    if (width > 0) {
        cairo_fill_preserve(cr);
        setColour(cr, outline, alpha);
        cairo_set_line_width(cr, width);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
}

// The gradient runs from y0 at the top colour to y1 at the bottom colour in user units, whatever
// the path's own extent.
void fillVertical(cairo_t* cr, double y0, uint32_t top, double y1, uint32_t bottom,
                  uint32_t outline, double width)
{
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y1);
    addStop(p, 0, top);
    addStop(p, 1, bottom);
    cairo_set_source(cr, p);
    if (width > 0) {
        cairo_fill_preserve(cr);
        setColour(cr, outline);
        cairo_set_line_width(cr, width);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
    } else {
        cairo_fill(cr);
    }
    // The pattern is released only after the fill and stroke have used it.
    cairo_pattern_destroy(p);
}

void strokeLine(cairo_t* cr, double x0, double y0, double x1, double y1, uint32_t rgb,
                double width, double alpha)
{
    // Clears any pending path so only this segment is stroked.
    cairo_new_path(cr);
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    setColour(cr, rgb, alpha);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
}

void highlight(cairo_t* cr, double cx, double cy, double rx, double ry, double alpha)
{
    ellipsePath(cr, cx, cy, rx, ry);
    setColour(cr, colour::white, alpha);
    cairo_fill(cr);
}

// cx is the horizontal centre of the inked text and y its baseline; subtracting x_bearing centres
// the glyphs rather than the advance box. The outline is stroked before the fill, so the fill
// covers its inner half.
void drawText(cairo_t* cr, const std::string& text, double cx, double y, double size,
              uint32_t fill, uint32_t outline, double outlineWidth)
{
    cairo_save(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, text.c_str(), &ext);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, y);
    cairo_text_path(cr, text.c_str());
    if (outlineWidth > 0) {
        setColour(cr, outline);
        cairo_set_line_width(cr, outlineWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColour(cr, fill);
    cairo_fill(cr);
    cairo_restore(cr);
}

uint32_t Rng::next()
{
    // A 32-bit linear congruential step; the low 8 bits are dropped because their cycles are
    // short, leaving a 24-bit result.
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
}

double Rng::uniform(double lo, double hi)
{
    // Uses 16 bits of the draw, so both lo and hi can be returned.
    return lo + (hi - lo) * (double(next() & 0xffff) / 65535.0);
}

int Rng::range(int lo, int hiInclusive)
{
    // Both ends are included; e.g. range(1, 6) is 1 plus next() % 6.
    return lo + int(next() % uint32_t(hiInclusive - lo + 1));
}

// 32-bit FNV-1a over the bytes, so the same name always gives the same seed.
uint32_t hashName(const std::string& s)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

void clearRect(cairo_t* cr, double x, double y, double w, double h)
{
    cairo_save(cr);
    // The clear operator makes the rectangle fully transparent; cairo_restore puts the previous
    // operator back.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
    cairo_restore(cr);
}

// Only image surfaces have pixels to copy. The surface is flushed before raw access and marked
// dirty after. One unit spans s pixels, read from the x scale of the current matrix; at 4 pixels
// per unit, unit 10 covers pixel columns 40 to 43.
void extendRepeatedEdges(cairo_t* cr, const SheetSpec& sheet, const ImageRect& r, bool rows)
{
    cairo_surface_t* target = cairo_get_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE)
        return;
    cairo_surface_flush(target);
    unsigned char* data = cairo_image_surface_get_data(target);
    const int stride = cairo_image_surface_get_stride(target);
    const int width = cairo_image_surface_get_width(target);
    const int height = cairo_image_surface_get_height(target);
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const int s = int(std::lround(m.xx));   // pixels per unit of the 1024 set
    if (!data || s < 1)
        return;

    // Whether the unit (x, y) of the sheet belongs to a picture other than r.
    auto taken = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= sheet.width || y >= sheet.height)
            return true;
        for (const ImageRect& q : sheet.rects) {
            if (q.name == r.name)
                continue;
            for (int i = 0; i < q.frames; ++i)
                if (x >= q.frameX(i) && x < q.frameX(i) + q.w && y >= q.y && y < q.bottom())
                    return true;
        }
        return false;
    };
    auto pixel = [&](int x, int y) -> uint32_t& {
        // Four bytes per pixel, rows stride bytes apart.
        return *reinterpret_cast<uint32_t*>(data + std::ptrdiff_t(y) * stride + std::ptrdiff_t(x) * 4);
    };
    // Copies the unit-wide column of pixels starting at pixel column `from` to
    // the unit-wide column at the unit `toUnit`, over the rows of unit row uy.
    auto copyColumn = [&](int from, int toUnit, int uy) {
        for (int py = uy * s; py < uy * s + s && py < height; ++py)
            for (int dx = 0; dx < s && toUnit * s + dx < width; ++dx)
                pixel(toUnit * s + dx, py) = pixel(from + dx, py);
    };
    // The free unit left of the picture gets a copy of its last column, and the one to its right
    // gets its first column, as if the picture repeated sideways.
    const int left = r.x - 1;
    const int right = r.right();
    for (int uy = r.y; uy < r.bottom(); ++uy) {
        if (!taken(left, uy))
            copyColumn((r.right() - 1) * s, left, uy);
        if (!taken(right, uy))
            copyColumn(r.x * s, right, uy);
    }
    // The row above gets the picture's first pixel row and the row below its last pixel row,
    // across left to right, so the corner units are filled too.
    if (rows) {
        const int top = r.y - 1;
        const int bottom = r.bottom();
        for (int ux = left; ux <= right; ++ux) {
            for (int dx = 0; dx < s; ++dx) {
                const int px = ux * s + dx;
                if (px < 0 || px >= width)
                    continue;
                if (!taken(ux, top))
                    for (int py = top * s; py < top * s + s; ++py)
                        pixel(px, py) = pixel(px, r.y * s);
                if (!taken(ux, bottom) && bottom * s + s <= height)
                    for (int py = bottom * s; py < bottom * s + s; ++py)
                        pixel(px, py) = pixel(px, bottom * s - 1);
            }
        }
    }
    cairo_surface_mark_dirty(target);
}

}  // namespace images
