// Head-up images (folder "overlay") and the overlay screens' backdrop panel.
// The head-up marks sit over the level, so they are translucent.

#include "Canvas.h"
#include "Icons.h"
#include "Painters.h"

#include <cmath>

namespace images {

namespace {

// Fills a translucent disc with a radial gradient whose inner circle sits 0.3r above centre, so
// the top reads lighter. fill_preserve keeps the same circle for the white rim stroke. The pattern
// can be destroyed once it is set as the source, because cairo holds its own reference.
void glassDisc(cairo_t* cr, double cx, double cy, double r)
{
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy - r * 0.3, r * 0.2, cx, cy, r);
    addStop(p, 0, 0x3a4a7a, 0.45);
    addStop(p, 1, 0x1a1a3a, 0.6);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, colour::white, 0.85);
    cairo_set_line_width(cr, 3.0);
    cairo_stroke(cr);
}

// Draws a pill with end radius (w-6)/2, then three chevrons at 0.28, 0.50 and 0.72 of the height.
// Their opacity rises 0.55, 0.70, 0.85 down the column. dir flips the chevrons: with left true,
// dir is -1 and each tip lands at w/2-6, pointing left.
void tallArrow(cairo_t* cr, double w, double h, bool left)
{
    roundedRectPath(cr, 3, 3, w - 6, h - 6, (w - 6) / 2);
    setColour(cr, 0x1a1a3a, 0.35);
    cairo_fill_preserve(cr);
    setColour(cr, colour::white, 0.7);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    for (int i = 0; i < 3; ++i) {
        const double cy = h * (0.28 + i * 0.22);
        const double dir = left ? -1 : 1;
        cairo_new_path(cr);
        cairo_move_to(cr, w / 2 - dir * 6, cy - 10);
        cairo_line_to(cr, w / 2 + dir * 6, cy);
        cairo_line_to(cr, w / 2 - dir * 6, cy + 10);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        setColour(cr, colour::white, 0.55 + i * 0.15);
        cairo_set_line_width(cr, 4.0);
        cairo_stroke(cr);
    }
}

void panel(cairo_t* cr, double w, double h)
{
    // Draws a shadow copy of the rounded rectangle 3 px lower (top at y 5 against 2) before the
    // gradient face, so a dark strip shows under the bottom edge.
    roundedRectPath(cr, 3, 5, w - 6, h - 7, 22);
    setColour(cr, 0x1a1030, 0.35);
    cairo_fill(cr);
    roundedRectPath(cr, 3, 2, w - 6, h - 8, 22);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
    addStop(p, 0, 0xfffaf0);
    addStop(p, 1, 0xf6e2b8);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, 0x8a5a30);
    cairo_set_line_width(cr, 5.0);
    cairo_stroke(cr);
    roundedRectPath(cr, 11, 10, w - 22, h - 24, 15);
    setColour(cr, 0xd8b47a, 0.9);
    cairo_set_line_width(cr, 1.6);
    // Clears any dash pattern left on the context so the inner border is a solid line.
    cairo_set_dash(cr, nullptr, 0, 0);
    cairo_stroke(cr);
    // A row of small studs along the top.
    for (double x = 40; x < w - 30; x += 26) {
        cairo_new_path(cr);
        cairo_arc(cr, x, 6, 2.2, 0, 2 * kPi);
        fillOutline(cr, colour::gold, 0x8a5a30, 1.0);
    }
}

}  // namespace

// Picks a drawing from sheet.param. A param that matches no branch leaves the sheet blank.
void paintOverlay(cairo_t* cr, const SheetSpec& sheet)
{
    const double w = sheet.width;
    const double h = sheet.height;
    const std::string& p = sheet.param;
    if (p == "left" || p == "right" || p == "up") {
        glassDisc(cr, w / 2, h / 2, w / 2 - 3);
        // Cairo's y axis points down, so -π/2 aims the arrow up, π left and 0 right.
        const double angle = p == "left" ? kPi : p == "right" ? 0 : -kPi / 2;
        // Grouping lets the arrow's fill and outline composite once at 0.9 alpha, so their overlap
        // does not show through twice.
        cairo_push_group(cr);
        arrowSymbol(cr, w / 2, h / 2, w * 0.52, angle);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.9);
    } else if (p == "arrowleft" || p == "arrowright") {
        tallArrow(cr, w, h, p == "arrowleft");
    } else if (p == "finger") {
        // Only the upper half shows at the screen's bottom edge.
        cairo_push_group(cr);
        fingerSymbol(cr, w / 2, 3, 44);
        for (double dir : {-1.0, 1.0}) {
            cairo_new_path(cr);
            // Both arcs of radius 24 around (w/2, 30) lie in the π..2π range, which is the upper
            // half in cairo. The left arc runs 1.08π to 1.38π and the right 1.62π to 1.92π.
            cairo_arc(cr, w / 2, 30, 24, dir < 0 ? kPi * 1.08 : kPi * 1.62, dir < 0 ? kPi * 1.38 : kPi * 1.92);
            setColour(cr, colour::white);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            // Each arrowhead goes on the outer end of its arc: 1.08π on the left, 1.92π on the
            // right.
            const double a = dir < 0 ? kPi * 1.08 : kPi * 1.92;
            const double tx = w / 2 + std::cos(a) * 24;
            const double ty = 30 + std::sin(a) * 24;
            const double t[] = {tx, ty + 6, tx - dir * 5, ty - 3, tx + dir * 5, ty - 2};
            polygonPath(cr, t, 3);
            setColour(cr, colour::white);
            cairo_fill(cr);
        }
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.85);
    } else if (p == "play_leftright") {
        roundedRectPath(cr, 3, 3, w - 6, h - 6, 18);
        setColour(cr, 0x1a1a3a, 0.4);
        cairo_fill_preserve(cr);
        setColour(cr, colour::white, 0.8);
        cairo_set_line_width(cr, 2.0);
        cairo_stroke(cr);
        // A direction pad with its left and right arms lit.
        const double cx = w / 2;
        const double cy = h / 2;
        const double arm = 13;
        cairo_new_path(cr);
        // Draws the pad's cross as two rectangles filled together. The vertical bar is shortened
        // by 12 and shifted 6 down, so with arm 13 it spans cy-22.6 to cy+22.6, while the
        // horizontal bar spans ±28.6.
        cairo_rectangle(cr, cx - arm * 2.2, cy - arm / 2, arm * 4.4, arm);
        cairo_rectangle(cr, cx - arm / 2, cy - arm * 2.2 + 6, arm, arm * 4.4 - 12);
        setColour(cr, 0x30304a, 0.9);
        cairo_fill(cr);
        for (double dir : {-1.0, 1.0})
            arrowSymbol(cr, cx + dir * arm * 1.5, cy, 17, dir < 0 ? kPi : 0);
        for (double dir : {-1.0, 1.0}) {
            // Places the outer triangles 44 to 56 px either side of centre, so they fit only when
            // w is at least about 112.
            const double t[] = {w / 2 + dir * 44, cy - 9, w / 2 + dir * 56, cy, w / 2 + dir * 44, cy + 9};
            polygonPath(cr, t, 3);
            setColour(cr, colour::white, 0.8);
            cairo_fill(cr);
        }
    } else if (p == "play_jump") {
        // The radius is 2.5 px under half the smaller side, which leaves room for the button's
        // outline and lower shadow rim.
        roundButton(cr, w / 2, h / 2, std::min(w, h) / 2 - 2.5, 0x43c25a);
        drawText(cr, "A", w / 2, h / 2 + 8, 22, colour::white, colour::ink, 3.5);
    } else if (p == "menu") {
        panel(cr, w, h);
    }
}

}  // namespace images
