// Trophy pictures, the egg picture and the map-pack pictures.

#include "Canvas.h"
#include "Creature.h"
#include "Icons.h"
#include "Painters.h"
#include "Scenery.h"

#include <cmath>
#include <string>

namespace images {

namespace {

// Paints a soft halo with a radial gradient from radius 1 to r. The colour starts at 0.75 alpha in
// the middle and fades to fully transparent at r. The pattern can be destroyed right after the
// fill because the fill has already used it.
void glowDisc(cairo_t* cr, double cx, double cy, double r, uint32_t c)
{
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 1, cx, cy, r);
    addStop(p, 0, c, 0.75);
    addStop(p, 1, c, 0.0);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void sparkle(cairo_t* cr, double x, double y, double r)
{
    starPath(cr, x, y, r, r * 0.25, 4);
    setColour(cr, colour::white, 0.95);
    cairo_fill(cr);
}

void acorn(cairo_t* cr, double cx, double cy)
{
    // The nut spans cy - 10 to cy + 22, the same range as its gradient, so the full light-to-dark
    // shading lands on it.
    ellipsePath(cr, cx, cy + 6, 13, 16);
    fillVertical(cr, cy - 10, 0xfff27a, cy + 22, 0xe0a020, colour::ink, 2.0);
    cairo_new_path(cr);
    // The cap is two curves meeting at the sides, an arched top and a shallow underside. It is
    // painted after the nut so it covers the nut's top.
    cairo_move_to(cr, cx - 16, cy - 2);
    cairo_curve_to(cr, cx - 16, cy - 18, cx + 16, cy - 18, cx + 16, cy - 2);
    cairo_curve_to(cr, cx + 8, cy + 2, cx - 8, cy + 2, cx - 16, cy - 2);
    cairo_close_path(cr);
    fillVertical(cr, cy - 18, 0xd8a040, cy, 0x9a6a20, colour::ink, 2.0);
    // Five ridges sit at x offsets -10, -5, 0, 5 and 10, each slanting two units to the right.
    for (int i = -2; i <= 2; ++i)
        strokeLine(cr, cx + i * 5, cy - 12, cx + i * 5 + 2, cy - 2, 0x7a4a10, 1.0);
    // The stem is stroked twice on the same line, wide in ink and then narrower in brown, which
    // leaves a brown stalk with a dark rim.
    strokeLine(cr, cx, cy - 14, cx + 3, cy - 21, colour::ink, 3.5);
    strokeLine(cr, cx, cy - 14, cx + 3, cy - 21, 0x8a5a30, 2.0);
    highlight(cr, cx - 5, cy + 2, 3, 6, 0.6);
}

void crystalMushroom(cairo_t* cr, double cx, double cy)
{
    // The stem comes first, from cy - 2 to cy + 20, so the cap painted next hides its top.
    roundedRectPath(cr, cx - 6, cy - 2, 12, 22, 5);
    fillVertical(cr, cy, 0xe0fbff, cy + 20, 0x9adcf0, 0x2a5a8a, 1.8);
    cairo_new_path(cr);
    // The cap is a dome closed by a straight base at cy + 2. It is shaded along a diagonal from
    // pale cyan over blue to violet.
    cairo_move_to(cr, cx - 22, cy + 2);
    cairo_curve_to(cr, cx - 22, cy - 26, cx + 22, cy - 26, cx + 22, cy + 2);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - 22, cy - 20, cx + 22, cy);
    addStop(p, 0, 0xc8f6ff, 0.95);
    addStop(p, 0.5, 0x6ad0ff, 0.9);
    addStop(p, 1, 0xb07cf0, 0.9);
    cairo_set_source(cr, p);
    // fill_preserve keeps the dome path so it can still be outlined after the gradient is
    // released.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, 0x2a5a8a);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    strokeLine(cr, cx - 10, cy - 1, cx - 4, cy - 16, colour::white, 1.2, 0.8);
    strokeLine(cr, cx + 4, cy - 17, cx + 12, cy - 2, colour::white, 1.2, 0.8);
    sparkle(cr, cx - 14, cy - 20, 5);
    sparkle(cr, cx + 17, cy - 14, 4);
}

void feather(cairo_t* cr, double cx, double cy)
{
    // Everything until the restore is drawn in a frame turned 0.6 radians around the feather's
    // centre, so the shapes below are written upright about the local y axis.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, 0.6);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, -26);
    cairo_curve_to(cr, 14, -14, 12, 10, 0, 22);
    cairo_curve_to(cr, -12, 10, -14, -14, 0, -26);
    cairo_close_path(cr);
    fillVertical(cr, -26, 0xffffff, 22, 0xaab4c8, 0x3a4258, 2.0);
    // Barbs leave the shaft every 6 units in mirrored pairs and shorten away from the middle: they
    // reach 9 units across at i = 0 and 6 at i = ±3.
    for (int i = -3; i <= 3; ++i) {
        strokeLine(cr, 0, i * 6, 9 - std::abs(i), i * 6 - 5, 0x8a94aa, 0.9);
        strokeLine(cr, 0, i * 6, -9 + std::abs(i), i * 6 - 5, 0x8a94aa, 0.9);
    }
    // The shaft runs past the vane's tip at y = 22 down to 28, leaving a bare quill.
    strokeLine(cr, 0, -24, 0, 28, 0x3a4258, 2.0);
    cairo_restore(cr);
    // After the restore, the sparkle is placed unrotated in the caller's units.
    sparkle(cr, cx + 14, cy - 18, 5);
}

void bone(cairo_t* cr, double cx, double cy)
{
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, -0.6);
    cairo_new_path(cr);
    // A bar and four circles of radius 6 at x = ±17, y = ±5 are all built into one path.
    cairo_rectangle(cr, -16, -4.5, 32, 9);
    for (double s : {-1.0, 1.0}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, s * 17, -5, 6, 0, 2 * kPi);
        cairo_new_sub_path(cr);
        cairo_arc(cr, s * 17, 5, 6, 0, 2 * kPi);
    }
    // With the winding rule, overlapping parts fill solid instead of leaving holes where the
    // sub-paths cross.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // This draws the outline of the whole union. The copied path is stroked thick in ink first,
    // then the same path is filled on top. The fill covers the inner half of every stroke,
    // including the lines where the circles and bar overlap, and leaves only the outer rim
    // visible. Doing the two steps the other way round would show those inner lines.
    cairo_path_t* path = cairo_copy_path(cr);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 3.5);
    cairo_stroke(cr);
    cairo_append_path(cr, path);
    fillVertical(cr, -10, 0xfbf1d8, 10, 0xd8c49a);
    cairo_path_destroy(path);
    strokeLine(cr, -8, 1, 4, -1, 0xb8a078, 1.0);
    // The restore also puts back the fill rule and line width set above.
    cairo_restore(cr);
}

void clover(cairo_t* cr, double cx, double cy)
{
    // The stem comes first so the leaves cover its top. It is ink under a thinner green, giving a
    // green stem with a dark rim.
    strokeLine(cr, cx, cy + 2, cx + 6, cy + 24, colour::ink, 4.0);
    strokeLine(cr, cx, cy + 2, cx + 6, cy + 24, 0x3f9f3a, 2.2);
    for (int i = 0; i < 4; ++i) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        // The four leaves point diagonally, at 45, 135, 225 and 315 degrees.
        cairo_rotate(cr, i * kPi / 2 + kPi / 4);
        cairo_new_path(cr);
        cairo_move_to(cr, 0, 0);
        cairo_curve_to(cr, -14, -6, -10, -22, 0, -14);
        cairo_curve_to(cr, 10, -22, 14, -6, 0, 0);
        cairo_close_path(cr);
        // Cairo keeps the path where it was built, so the leaf stays rotated after the restore.
        // The gradient of fillVertical, however, is set in the unrotated frame, so all four leaves
        // share one top-to-bottom shading from cy - 20 to cy + 20.
        cairo_restore(cr);
        fillVertical(cr, cy - 20, 0x8ae86a, cy + 20, 0x3f9f3a, colour::ink, 1.8);
    }
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 2.5, 0, 2 * kPi);
    setColour(cr, 0x2f7a2a);
    cairo_fill(cr);
}

void duck(cairo_t* cr, double cx, double cy)
{
    // Body, head, beak, eye, wing and highlight are painted in that order, each over the one
    // before. The body ellipse covers cy - 2 to cy + 22 and the head circle cy - 19 to cy + 3,
    // matching their gradients.
    ellipsePath(cr, cx - 2, cy + 10, 20, 12);
    fillVertical(cr, cy, 0xfff27a, cy + 22, 0xf0c020, colour::ink, 2.0);
    cairo_new_path(cr);
    cairo_arc(cr, cx + 6, cy - 8, 11, 0, 2 * kPi);
    fillVertical(cr, cy - 19, 0xfff27a, cy + 3, 0xf0c020, colour::ink, 2.0);
    cairo_new_path(cr);
    cairo_move_to(cr, cx + 15, cy - 9);
    cairo_curve_to(cr, cx + 24, cy - 10, cx + 26, cy - 4, cx + 15, cy - 3);
    cairo_close_path(cr);
    fillOutline(cr, 0xff8a2e, colour::ink, 1.6);
    cairo_new_path(cr);
    cairo_arc(cr, cx + 9, cy - 11, 2.2, 0, 2 * kPi);
    setColour(cr, colour::ink);
    cairo_fill(cr);
    cairo_new_path(cr);
    // The wing is only a stroked curve on the body, not a filled shape.
    cairo_move_to(cr, cx - 12, cy + 6);
    cairo_curve_to(cr, cx - 6, cy + 2, cx + 2, cy + 6, cx - 2, cy + 12);
    setColour(cr, 0xd8a010);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    highlight(cr, cx + 2, cy - 13, 3, 2, 0.7);
}

void pebble(cairo_t* cr, double cx, double cy)
{
    ellipsePath(cr, cx, cy, 22, 17);
    // The gradient's inner circle sits up and left of centre, so the stone is lit from the upper
    // left and darkens toward its rim.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 6, cy - 6, 2, cx, cy, 24);
    addStop(p, 0, 0x5a4aa8);
    addStop(p, 1, 0x141438);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    // A fixed seed gives the same nine sparkles on every run. Their centres stay within ±15 by ±10
    // of the middle, which is inside the 22 by 17 ellipse: even the corner (15, 10) gives (15/22)²
    // + (10/17)² ≈ 0.81 < 1.
    Rng rng(8);
    for (int i = 0; i < 9; ++i) {
        const double x = cx + rng.uniform(-15, 15);
        const double y = cy + rng.uniform(-10, 10);
        sparkle(cr, x, y, rng.uniform(1.5, 3.5));
    }
    highlight(cr, cx - 9, cy - 9, 6, 3, 0.35);
}

void errorCup(cairo_t* cr, double cx, double cy)
{
    // Draws a grey cup with a zigzag crack down its front and a red, ink-outlined question mark to
    // its upper right.
    cupSymbol(cr, cx, cy + 4, 50, 0xaab4c8);
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 2, cy - 15);
    cairo_line_to(cr, cx + 3, cy - 8);
    cairo_line_to(cr, cx - 1, cy - 3);
    cairo_line_to(cr, cx + 4, cy + 3);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    drawText(cr, "?", cx + 17, cy - 8, 18, colour::red, colour::ink, 3);
}

}  // namespace

// Paints one trophy picture chosen by the sheet's param: the named trophies have their own
// drawings and every other name gets a cup. The glow disc of radius 29 goes first, behind every
// picture; around 32.5 it covers 3.5 to 61.5, inside the 64-unit box.
void paintTrophy(cairo_t* cr, const SheetSpec& sheet)
{
    // The level cuts (1, 1) and the trophy pages (0, 0), both 64 x 64, so the
    // picture keeps a clear margin and looks the same in both.
    const std::string& name = sheet.param;
    const double cx = 32.5;
    const double cy = 32.5;
    glowDisc(cr, cx, cy, 29, 0xfff3a0);
    // Some drawings are placed off the centre: the mushroom and the duck 2 down, the clover 3 left
    // and 4 up.
    if (name == "golden_acorn") acorn(cr, cx, cy);
    else if (name == "crystal_mushroom") crystalMushroom(cr, cx, cy + 2);
    else if (name == "silver_feather") feather(cr, cx, cy);
    else if (name == "ancient_bone") bone(cr, cx, cy);
    else if (name == "lucky_clover") clover(cr, cx - 3, cy - 4);
    else if (name == "rubber_duck") duck(cr, cx, cy + 2);
    else if (name == "starry_pebble") pebble(cr, cx, cy);
    else if (name == "error_trophy") errorCup(cr, cx, cy);
    else {
        // The default picture, and a cup in a colour of its own for any
        // other trophy name.
        const uint32_t metals[] = {colour::gold, 0xc8d0e0, 0xe0905a, 0x7fd0ff, 0xff8ac0};
        // trophy.png gets gold. Any other name takes the entry at its hash modulo 5, an index from
        // 0 to 4.
        const uint32_t metal = name == "trophy.png" ? colour::gold : metals[hashName(name) % 5];
        cupSymbol(cr, cx, cy + 3, 52, metal);
        sparkle(cr, cx + 16, cy - 18, 5);
    }
}

void paintEgg(cairo_t* cr, const SheetSpec& sheet)
{
    // The egg is built to fit the sheet's full size. Its top touches y = 2, its bottom y = h - 2,
    // its sides sit 4 units in, and it is widest at 0.64 h, below the middle.
    const double w = sheet.width;
    const double h = sheet.height;
    cairo_new_path(cr);
    cairo_move_to(cr, w / 2, 2);
    cairo_curve_to(cr, w * 0.82, 2, w - 4, h * 0.55, w - 4, h * 0.64);
    cairo_curve_to(cr, w - 4, h - 6, w * 0.7, h - 2, w / 2, h - 2);
    cairo_curve_to(cr, w * 0.3, h - 2, 4, h - 6, 4, h * 0.64);
    cairo_curve_to(cr, 4, h * 0.55, w * 0.18, 2, w / 2, 2);
    cairo_close_path(cr);
    // The outline is copied because fillVertical consumes the path. The copy is used again as the
    // clip and for the final outline, then destroyed at the end.
    cairo_path_t* shape = cairo_copy_path(cr);
    fillVertical(cr, 2, 0xfff6e0, h, 0xf2d8a8);
    cairo_save(cr);
    cairo_append_path(cr, shape);
    // The clip keeps the band and the dots inside the egg. The restore lifts it before the outline
    // is stroked, so the outline's outer half is not cut off.
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, h * 0.5);
    // The band's top edge zigzags in 4-unit steps, 3 units below or above 0.5 h by the parity of x
    // / 4: x = 0 gives +3 and x = 4 gives -3. The return along 0.62 h uses the same rule from x =
    // w back to 0.
    for (double x = 0; x <= w; x += 4)
        cairo_line_to(cr, x, h * 0.5 + ((int(x) / 4) % 2 ? -3 : 3));
    cairo_line_to(cr, w, h * 0.62);
    for (double x = w; x >= 0; x -= 4)
        cairo_line_to(cr, x, h * 0.62 + ((int(x) / 4) % 2 ? -3 : 3));
    cairo_close_path(cr);
    setColour(cr, 0xff6fa8);
    cairo_fill(cr);
    // Dots are given as fractions of the width and height, so they keep their places at any sheet
    // size.
    const double dots[][2] = {{0.35, 0.28}, {0.62, 0.22}, {0.5, 0.38}, {0.3, 0.8}, {0.68, 0.78}};
    for (const auto& d : dots) {
        cairo_new_path(cr);
        cairo_arc(cr, w * d[0], h * d[1], 2.0, 0, 2 * kPi);
        setColour(cr, 0x4ab8f0);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    cairo_append_path(cr, shape);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_path_destroy(shape);
    highlight(cr, w * 0.36, h * 0.28, 2.5, 4, 0.7);
}

void paintMapPack(cairo_t* cr, const SheetSpec& sheet)
{
    struct Theme { uint32_t skyTop, skyBottom, hill, hillDark; const char* kind; };
    const Theme themes[] = {
        {0x4fb8f0, 0xcafff3, 0x78cc5c, 0x3f9a44, "quorble"},
        {0xff9a5a, 0xffe8a0, 0xe8c060, 0xb88a30, "fat"},
        {0x7ab8e8, 0xeef8ff, 0xf4f8ff, 0xb8c8e0, "quorbella"},
        {0x1a2458, 0x5a4a9a, 0x3a6a5a, 0x1a3a3a, "ghost"},
        {0x5ad0e8, 0xd0fff8, 0x40a0d0, 0x1a6aa8, "diver"},
    };
    // The theme repeats every five packs: index 5 uses the same colours and creature kind as index
    // 0.
    const Theme& t = themes[sheet.index % 5];
    const double w = sheet.width;
    const double h = sheet.height;
    roundedRectPath(cr, 3, 3, w - 6, h - 6, 20);
    // The frame path is copied for the two strokes at the end. Everything up to the matching
    // restore is clipped to its rounded inside.
    cairo_path_t* frame = cairo_copy_path(cr);
    cairo_save(cr);
    cairo_clip(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, t.skyTop, h, t.skyBottom);
    // The cloud's last argument and the hill style's last field are derived from the index, so
    // they differ from pack to pack.
    drawCloud(cr, 14, 16, 70, 30, 3 + sheet.index);
    cairo_save(cr);
    // The hill band fills the bottom 62 units.
    cairo_translate(cr, 0, h - 62);
    HillStyle hill{t.hill, t.hillDark, darker(t.hillDark, 0.3), 16, 8, 1, uint32_t(5 + sheet.index)};
    drawHillBand(cr, w, 62, hill);
    cairo_restore(cr);
    cairo_save(cr);
    // The rocket is drawn at 0.42 scale, with its origin 86 units from the left and 130 above the
    // bottom.
    cairo_translate(cr, 86, h - 130);
    cairo_scale(cr, 0.42, 0.42);
    drawRocket(cr);
    cairo_restore(cr);
    for (int i = 0; i < 3; ++i) {
        cairo_save(cr);
        // Three creatures stand at x = 16, 40 and 64, scaled to 0.7, so their 64-unit box is 44.8
        // tall and this shift puts its bottom 34 above the picture's foot. The middle one, raised
        // 3 more, is the theme's kind jumping. The outer two are quorbles walking in frame 0,
        // since i % 2 is 0 for both.
        cairo_translate(cr, 16 + i * 24, h - 34 - 64 * 0.7 + (i == 1 ? -3 : 0));
        cairo_scale(cr, 0.7, 0.7);
        drawCreature(cr, i == 1 ? t.kind : "quorble", i == 1 ? Pose::Jump : Pose::Walk, i % 2);
        cairo_restore(cr);
    }
    cairo_restore(cr);
    // The frame is stroked twice on the same path, wide brown and then narrow gold, giving a gold
    // line with a brown border. The clip was lifted by the restore above, so the strokes show on
    // both sides of the edge.
    cairo_append_path(cr, frame);
    setColour(cr, 0x8a5a30);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
    cairo_append_path(cr, frame);
    setColour(cr, colour::gold);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    cairo_path_destroy(frame);
    // The pack's number in a badge.
    cairo_new_path(cr);
    cairo_arc(cr, w - 28, 28, 20, 0, 2 * kPi);
    fillOutline(cr, colour::gold, colour::ink, 3);
    // Packs are numbered from 1, so index 0 reads "1".
    drawText(cr, std::to_string(sheet.index + 1), w - 28, 37, 26, colour::white, colour::ink, 4);
}

}  // namespace images
