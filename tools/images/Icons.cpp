/*
 * Builds the icons as cairo vector drawings, each from a centre and size so that every coordinate
 * scales with the icon. Each routine builds a path and hands it to the Canvas helpers
 * (fillOutline, fillVertical, strokeLine) or to the local outlinedStroke, so most shapes end up as
 * a white or coloured body with an ink border. Some icons are built from others: exitSymbol draws
 * an arrowSymbol, speakerSymbol draws a crossSymbol, and the overlay sheets call roundButton,
 * arrowSymbol and fingerSymbol. Routines that change the transform (arrowSymbol, fingerSymbol)
 * wrap it in save/restore, so callers keep their own coordinates.
 */
#include "Icons.h"

#include "Canvas.h"

#include <cmath>

namespace images {

namespace {

// Strokes the current path thick in ink, then thinner in white: an outlined line.
void outlinedStroke(cairo_t* cr, double width, uint32_t fill = colour::white)
{
    // The ink pass is 1.6 times the width and is stroked with preserve, so the white pass reuses
    // the path. With width 10, the ink stroke is 16 wide and leaves a 3 px rim on each side.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, width + width * 0.6);
    cairo_stroke_preserve(cr);
    setColour(cr, fill);
    cairo_set_line_width(cr, width);
    cairo_stroke(cr);
}

}  // namespace

// Draws a darkened disc shifted 0.06r down, then the face at 0.94r on top. The gap leaves a shadow
// crescent that shows mostly at the bottom. The outline is at least 1.2 wide: r = 20 gives 1.4.
void roundButton(cairo_t* cr, double cx, double cy, double r, uint32_t face)
{
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + r * 0.06, r, 0, 2 * kPi);
    setColour(cr, darker(face, 0.45));
    cairo_fill(cr);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 0.94, 0, 2 * kPi);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, cy - r, 0, cy + r);
    addStop(p, 0, lighter(face, 0.35));
    addStop(p, 1, darker(face, 0.12));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, std::max(1.2, r * 0.07));
    cairo_stroke(cr);
    ellipsePath(cr, cx - r * 0.2, cy - r * 0.5, r * 0.5, r * 0.22);
    setColour(cr, colour::white, 0.45);
    cairo_fill(cr);
}

// Draws a shadow rectangle that ends at y+h and a face that ends at y+0.93h, leaving a 0.07h dark
// lip under the button. The outline width is 5% of the smaller side, with a floor of 1.2.
void squareButton(cairo_t* cr, double x, double y, double w, double h, double radius, uint32_t face)
{
    roundedRectPath(cr, x, y + h * 0.05, w, h * 0.95, radius);
    setColour(cr, darker(face, 0.45));
    cairo_fill(cr);
    roundedRectPath(cr, x, y, w, h * 0.93, radius);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    addStop(p, 0, lighter(face, 0.35));
    addStop(p, 1, darker(face, 0.1));
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, std::max(1.2, std::min(w, h) * 0.05));
    cairo_stroke(cr);
    roundedRectPath(cr, x + w * 0.12, y + h * 0.08, w * 0.76, h * 0.2, radius * 0.5);
    setColour(cr, colour::white, 0.35);
    cairo_fill(cr);
}

void playSymbol(cairo_t* cr, double cx, double cy, double s)
{
    // Puts the triangle's tip at +0.5s and its back at -0.35s, so it sits a little right of cx.
    const double t[] = {cx - s * 0.35, cy - s * 0.45, cx + s * 0.5, cy, cx - s * 0.35, cy + s * 0.45};
    polygonPath(cr, t, 3);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    fillOutline(cr, colour::white, colour::ink, s * 0.1);
}

// Defines the arrow pointing along +x in a local frame, then rotates it by angle (0 right, π
// left). The shaft is 0.32s thick and runs from -0.5s to 0.05s; the head widens to ±0.45s and ends
// at a tip at 0.55s.
void arrowSymbol(cairo_t* cr, double cx, double cy, double s, double angle)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    const double a[] = {-s * 0.5, -s * 0.16, s * 0.05, -s * 0.16, s * 0.05, -s * 0.45, s * 0.55, 0,
                        s * 0.05, s * 0.45, s * 0.05, s * 0.16, -s * 0.5, s * 0.16};
    polygonPath(cr, a, 7);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    fillOutline(cr, colour::white, colour::ink, s * 0.08);
    cairo_restore(cr);
}

void checkSymbol(cairo_t* cr, double cx, double cy, double s, uint32_t fill)
{
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.4, cy);
    cairo_line_to(cr, cx - s * 0.1, cy + s * 0.3);
    cairo_line_to(cr, cx + s * 0.45, cy - s * 0.35);
    outlinedStroke(cr, s * 0.18, fill);
}

// The second move_to starts a separate stroke, so both diagonals are outlined in one pass and
// their crossing shows no seam.
void crossSymbol(cairo_t* cr, double cx, double cy, double s)
{
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.32, cy - s * 0.32);
    cairo_line_to(cr, cx + s * 0.32, cy + s * 0.32);
    cairo_move_to(cr, cx + s * 0.32, cy - s * 0.32);
    cairo_line_to(cr, cx - s * 0.32, cy + s * 0.32);
    outlinedStroke(cr, s * 0.17);
}

void pauseSymbol(cairo_t* cr, double cx, double cy, double s)
{
    for (double dx : {-0.18, 0.18}) {
        // Centres each bar 0.18s either side of cx with width 0.2s, which leaves a 0.16s gap
        // between the bars.
        roundedRectPath(cr, cx + dx * s - s * 0.1, cy - s * 0.35, s * 0.2, s * 0.7, s * 0.06);
        fillOutline(cr, colour::white, colour::ink, s * 0.07);
    }
}

void replaySymbol(cairo_t* cr, double cx, double cy, double s)
{
    cairo_new_path(cr);
    // Sweeps 1.7π, from -0.35π to 1.35π, leaving a 0.3π gap at the upper right. The arrowhead is
    // drawn at the arc's start point.
    cairo_arc(cr, cx, cy, s * 0.32, -kPi * 0.35, kPi * 1.35);
    outlinedStroke(cr, s * 0.13);
    const double a = -kPi * 0.35;
    const double tx = cx + std::cos(a) * s * 0.32;
    const double ty = cy + std::sin(a) * s * 0.32;
    const double t[] = {tx - s * 0.2, ty - s * 0.12, tx + s * 0.12, ty - s * 0.2, tx + s * 0.06, ty + s * 0.16};
    polygonPath(cr, t, 3);
    fillOutline(cr, colour::white, colour::ink, s * 0.06);
}

void nextSymbol(cairo_t* cr, double cx, double cy, double s)
{
    for (double dx : {-0.2, 0.18}) {
        const double t[] = {cx + dx * s - s * 0.2, cy - s * 0.33, cx + dx * s + s * 0.22, cy,
                            cx + dx * s - s * 0.2, cy + s * 0.33};
        polygonPath(cr, t, 3);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        fillOutline(cr, colour::white, colour::ink, s * 0.08);
    }
}

void plusSymbol(cairo_t* cr, double cx, double cy, double s)
{
    // Two crossed bars, one outlined shape.
    const double a = s * 0.12, b = s * 0.4;
    // a is half the bar thickness and b half the bar length. The twelve vertices trace the cross's
    // outline clockwise, so the ink border runs only around its outside.
    const double plus[] = {cx - a, cy - b, cx + a, cy - b, cx + a, cy - a, cx + b, cy - a, cx + b, cy + a, cx + a, cy + a,
                           cx + a, cy + b, cx - a, cy + b, cx - a, cy + a, cx - b, cy + a, cx - b, cy - a, cx - a, cy - a};
    polygonPath(cr, plus, 12);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    fillOutline(cr, colour::white, colour::ink, s * 0.08);
}

void infoSymbol(cairo_t* cr, double cx, double cy, double s)
{
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy - s * 0.3, s * 0.1, 0, 2 * kPi);
    fillOutline(cr, colour::white, colour::ink, s * 0.06);
    roundedRectPath(cr, cx - s * 0.09, cy - s * 0.12, s * 0.18, s * 0.5, s * 0.05);
    fillOutline(cr, colour::white, colour::ink, s * 0.06);
}

void exitSymbol(cairo_t* cr, double cx, double cy, double s)
{
    // An open door with an arrow leaving it.
    roundedRectPath(cr, cx - s * 0.4, cy - s * 0.4, s * 0.42, s * 0.8, s * 0.04);
    fillOutline(cr, 0x6a3e1c, colour::ink, s * 0.06);
    const double door[] = {cx - s * 0.4, cy - s * 0.4, cx - s * 0.12, cy - s * 0.3,
                           cx - s * 0.12, cy + s * 0.48, cx - s * 0.4, cy + s * 0.4};
    polygonPath(cr, door, 4);
    fillOutline(cr, 0xc98b4f, colour::ink, s * 0.06);
    arrowSymbol(cr, cx + s * 0.2, cy, s * 0.55, 0);
}

void powerSymbol(cairo_t* cr, double cx, double cy, double s)
{
    // A ring open at the top with a bar through the gap; ring and bar are one
    // path, so the bar's outline does not cut into the ring.
    cairo_new_path(cr);
    // The arc runs from -π/2+0.65 to 1.5π-0.65, which leaves a 1.3-radian gap centred on the top.
    // new_sub_path stops cairo from joining the arc's end to the bar with a line.
    cairo_arc(cr, cx, cy + s * 0.05, s * 0.3, -kPi / 2 + 0.65, 1.5 * kPi - 0.65);
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx, cy - s * 0.36);
    cairo_line_to(cr, cx, cy + s * 0.02);
    outlinedStroke(cr, s * 0.12);
}

void clockSymbol(cairo_t* cr, double cx, double cy, double s)
{
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, s * 0.38, 0, 2 * kPi);
    fillOutline(cr, colour::white, colour::ink, s * 0.08);
    strokeLine(cr, cx, cy, cx, cy - s * 0.26, colour::ink, s * 0.07);
    strokeLine(cr, cx, cy, cx + s * 0.18, cy + s * 0.06, colour::ink, s * 0.07);
}

void gearSymbol(cairo_t* cr, double cx, double cy, double s)
{
    cairo_new_path(cr);
    const int teeth = 8;
    // Sixteen arcs of π/8 each alternate between radius 0.42s and 0.32s. Cairo joins each arc to
    // the previous endpoint with a straight line, which forms the radial sides of the eight teeth.
    for (int i = 0; i < teeth * 2; ++i) {
        const double a0 = i * kPi / teeth;
        const double r = (i % 2 == 0) ? s * 0.42 : s * 0.32;
        cairo_arc(cr, cx, cy, r, a0, a0 + kPi / teeth);
    }
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    // Draws the hole counter-clockwise, against the clockwise teeth, so the default winding fill
    // leaves it empty.
    cairo_arc_negative(cr, cx, cy, s * 0.13, 2 * kPi, 0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    fillOutline(cr, colour::white, colour::ink, s * 0.07);
}

void questionSymbol(cairo_t* cr, double cx, double cy, double s)
{
    cairo_new_path(cr);
    // Sweeps 1.25π clockwise from 1.05π, curling over the top, then drops a straight line to the
    // stem at cy+0.12s. The dot is drawn separately below it.
    cairo_arc(cr, cx, cy - s * 0.15, s * 0.2, kPi * 1.05, kPi * 2.3);
    cairo_line_to(cr, cx, cy + s * 0.12);
    outlinedStroke(cr, s * 0.13);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + s * 0.33, s * 0.08, 0, 2 * kPi);
    fillOutline(cr, colour::white, colour::ink, s * 0.05);
}

void cupSymbol(cairo_t* cr, double cx, double cy, double s, uint32_t metal)
{
    // Handles, bowl, stem and base.
    for (double side : {-1.0, 1.0}) {
        cairo_new_path(cr);
        // Each handle is a half circle on the outer side: -π/2 to π/2 for the right handle and π/2
        // to 3π/2 for the left. Both are drawn before the bowl, so the bowl covers their inner
        // ends.
        cairo_arc(cr, cx + side * s * 0.3, cy - s * 0.2, s * 0.14, side > 0 ? -kPi / 2 : kPi / 2,
                  side > 0 ? kPi / 2 : 3 * kPi / 2);
        setColour(cr, colour::ink);
        cairo_set_line_width(cr, s * 0.11);
        cairo_stroke_preserve(cr);
        setColour(cr, metal);
        cairo_set_line_width(cr, s * 0.05);
        cairo_stroke(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.32, cy - s * 0.38);
    cairo_line_to(cr, cx + s * 0.32, cy - s * 0.38);
    cairo_curve_to(cr, cx + s * 0.32, cy + s * 0.05, cx + s * 0.15, cy + s * 0.12, cx, cy + s * 0.12);
    cairo_curve_to(cr, cx - s * 0.15, cy + s * 0.12, cx - s * 0.32, cy + s * 0.05, cx - s * 0.32, cy - s * 0.38);
    cairo_close_path(cr);
    // The gradient runs from the rim at cy-0.38s, lightened, down to the bowl's bottom at
    // cy+0.12s, slightly darkened.
    fillVertical(cr, cy - s * 0.38, lighter(metal, 0.4), cy + s * 0.12, darker(metal, 0.15), colour::ink, s * 0.05);
    roundedRectPath(cr, cx - s * 0.06, cy + s * 0.1, s * 0.12, s * 0.16, s * 0.02);
    fillOutline(cr, metal, colour::ink, s * 0.04);
    roundedRectPath(cr, cx - s * 0.24, cy + s * 0.25, s * 0.48, s * 0.14, s * 0.04);
    fillOutline(cr, darker(metal, 0.1), colour::ink, s * 0.05);
    highlight(cr, cx - s * 0.15, cy - s * 0.22, s * 0.05, s * 0.12, 0.6);
}

void speakerSymbol(cairo_t* cr, double cx, double cy, double s, bool muted)
{
    const double body[] = {cx - s * 0.38, cy - s * 0.13, cx - s * 0.2, cy - s * 0.13, cx, cy - s * 0.33,
                           cx, cy + s * 0.33, cx - s * 0.2, cy + s * 0.13, cx - s * 0.38, cy + s * 0.13};
    polygonPath(cr, body, 6);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    fillOutline(cr, colour::white, colour::ink, s * 0.07);
    // A muted speaker shows the cross in place of the sound waves and returns before drawing the
    // arcs.
    if (muted) {
        crossSymbol(cr, cx + s * 0.25, cy, s * 0.5);
        return;
    }
    for (double r : {0.17, 0.3}) {
        cairo_new_path(cr);
        cairo_arc(cr, cx + s * 0.05, cy, s * r, -kPi / 4, kPi / 4);
        outlinedStroke(cr, s * 0.07);
    }
}

void noteSymbol(cairo_t* cr, double cx, double cy, double s, bool muted)
{
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.12, cy + s * 0.22);
    cairo_line_to(cr, cx - s * 0.12, cy - s * 0.3);
    cairo_line_to(cr, cx + s * 0.25, cy - s * 0.38);
    cairo_line_to(cr, cx + s * 0.25, cy + s * 0.12);
    outlinedStroke(cr, s * 0.08);
    for (double x : {cx - s * 0.22, cx + s * 0.15}) {
        const double y = x < cx ? cy + s * 0.24 : cy + s * 0.14;
        ellipsePath(cr, x, y, s * 0.12, s * 0.09);
        fillOutline(cr, colour::white, colour::ink, s * 0.05);
    }
    // Draws the mute slash as a wide ink stroke with a narrower red stroke on top, so the slash is
    // outlined.
    if (muted) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - s * 0.4, cy + s * 0.4);
        cairo_line_to(cr, cx + s * 0.4, cy - s * 0.4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        setColour(cr, colour::ink);
        cairo_set_line_width(cr, s * 0.15);
        cairo_stroke_preserve(cr);
        setColour(cr, colour::red);
        cairo_set_line_width(cr, s * 0.09);
        cairo_stroke(cr);
    }
}

void starShape(cairo_t* cr, double cx, double cy, double r, uint32_t fill, double fillFraction)
{
    starPath(cr, cx, cy, r, r * 0.48, 5);
    // Copies the path because each fill or stroke consumes it, and the star shape is needed three
    // times: for the white base, the partial fill and the outline.
    cairo_path_t* path = cairo_copy_path(cr);
    setColour(cr, 0xffffff);
    cairo_fill(cr);
    if (fillFraction > 0) {
        cairo_save(cr);
        // Clips to the left fillFraction of the star's box, padded by 1 px. With r = 10 and
        // fraction 0.5, the clip is 11 px wide and runs from cx-11 to cx, so exactly the left half
        // is coloured.
        cairo_rectangle(cr, cx - r - 1, cy - r - 1, (2 * r + 2) * fillFraction, 2 * r + 2);
        cairo_clip(cr);
        cairo_append_path(cr, path);
        fillVertical(cr, cy - r, lighter(fill, 0.3), cy + r, fill);
        cairo_restore(cr);
    }
    // Strokes the full outline after the restore, so the ink border is never clipped and covers
    // the edge of the partial fill.
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, std::max(1.0, r * 0.16));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_path_destroy(path);
}

void padlockSymbol(cairo_t* cr, double cx, double cy, double s, uint32_t body)
{
    cairo_new_path(cr);
    // Draws the shackle as a top half-ring, stroked wide in ink and then narrower in light grey.
    // The body drawn next covers its open ends.
    cairo_arc(cr, cx, cy - s * 0.08, s * 0.22, kPi, 2 * kPi);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, s * 0.15);
    cairo_stroke_preserve(cr);
    setColour(cr, 0xd8dde6);
    cairo_set_line_width(cr, s * 0.08);
    cairo_stroke(cr);
    roundedRectPath(cr, cx - s * 0.32, cy - s * 0.08, s * 0.64, s * 0.48, s * 0.08);
    fillVertical(cr, cy - s * 0.08, lighter(body, 0.3), cy + s * 0.4, body, colour::ink, s * 0.06);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy + s * 0.12, s * 0.07, 0, 2 * kPi);
    setColour(cr, colour::ink);
    cairo_fill(cr);
}

void fingerSymbol(cairo_t* cr, double tipX, double tipY, double s)
{
    // Index finger up, the other fingers curled into the palm below.
    cairo_save(cr);
    cairo_translate(cr, tipX, tipY);
    cairo_scale(cr, s, s);
    cairo_new_path(cr);
    cairo_move_to(cr, -0.09, 0.05);
    cairo_curve_to(cr, -0.09, -0.03, 0.09, -0.03, 0.09, 0.05);
    cairo_line_to(cr, 0.09, 0.38);
    cairo_curve_to(cr, 0.2, 0.36, 0.32, 0.38, 0.34, 0.5);
    cairo_curve_to(cr, 0.36, 0.7, 0.3, 0.85, 0.12, 0.92);
    cairo_line_to(cr, -0.16, 0.92);
    cairo_curve_to(cr, -0.3, 0.8, -0.34, 0.62, -0.3, 0.5);
    cairo_curve_to(cr, -0.26, 0.42, -0.16, 0.4, -0.09, 0.44);
    cairo_close_path(cr);
    cairo_restore(cr);
    // The skin gradient spans exactly the finger's height, from tipY to tipY+s. The outline is at
    // least 1.2 wide.
    fillVertical(cr, tipY, 0xffe2c4, tipY + s, 0xf0b890, colour::ink, std::max(1.2, s * 0.05));
    // Two short lines at 0.52 and 0.66 of the height mark the curled fingers on the right side of
    // the palm.
    strokeLine(cr, tipX + s * 0.09, tipY + s * 0.52, tipX + s * 0.3, tipY + s * 0.52, colour::ink, s * 0.03);
    strokeLine(cr, tipX + s * 0.09, tipY + s * 0.66, tipX + s * 0.32, tipY + s * 0.66, colour::ink, s * 0.03);
    ellipsePath(cr, tipX, tipY + s * 0.06, s * 0.05, s * 0.035);
    setColour(cr, colour::white, 0.7);
    cairo_fill(cr);
}

}  // namespace images
