// The level sheet world/environment.png: ground tiles, background layers, the
// goal, every level object and the decorations. Pictures that share pixels in
// the sheet are drawn so that each use looks right: the "right" arrow sign
// is the ground tiles' corner with an arrow set into it, the "left" sign is
// the bomb (which carries a left arrow), the "wall" decoration is the ground's
// inner tiles, and neighbours that touch keep the shared pixels clear.

#include "Canvas.h"
#include "Creature.h"
#include "Painters.h"
#include "Scenery.h"

#include <cmath>
#include <functional>
#include <string>

namespace images {

namespace {

// ---------------------------------------------------------------- tiles ----

enum class PieceKind { TL, TR, BL, BR, Top, Bottom, Left, Right, Interior };

// Colour set and kind for one tile family. paintPiece fills the body with fill and uses fillDark
// for specks, plank joints and edge shading. It chooses the body pattern, the top band and the
// hazard stripes by kind. The kind also enters each piece's random seed, so two families never
// share a pebble or plank layout.
struct TileStyle {
    uint32_t fill;
    uint32_t fillDark;
    uint32_t edge;        // top band colour
    // The darker band colour: the grass line and blades for ground, the line under the plank rim
    // for platforms, and the stripes of the bomb wall's hazard border, whose edge colour is the
    // stripe background.
    uint32_t edgeDark;
    uint32_t detail;      // pebbles, bolts, mortar
    // Besides choosing the patterns, the kind is multiplied by 1009 in the piece seed.
    enum Kind { Ground, Platform, BombWall } kind;
};

const TileStyle kGround{colour::earth, colour::earthDark, colour::grass, colour::grassDark,
                        colour::pebble, TileStyle::Ground};
const TileStyle kPlatform{0xd99a55, 0xa86a32, 0xf2c27a, 0xc58a42, 0x7a8090, TileStyle::Platform};
// For the bomb wall, detail draws the brick mortar, and edge and edgeDark are the two alternating
// stripe colours.
const TileStyle kBombWall{0xb8584a, 0x8a3a30, 0xffd23f, 0x2a2430, 0x6e2a22, TileStyle::BombWall};

// Grass depth along a top edge; repeats every 16 units so any run of pieces joins.
double grassDepth(double u) { return 8.0 + 1.4 * std::sin(2 * kPi * u / 16.0); }

// The piece's outer outline: which sides are the block's border.
struct Sides { bool top, bottom, left, right; };

// Maps a piece kind to the sides that lie on the block's outer border. paintPiece uses it for
// pebble and stone margins, edge shading, the top band, the hazard stripes and the bolt offset.
// pieceBorder only uses it for straight pieces, because corner pieces trace their outline
// directly. Example: TL gives top and left, so a top-left corner gets grass, the left highlight
// and an outline on those two sides.
Sides sidesOf(PieceKind k)
{
    switch (k) {
    case PieceKind::TL: return {true, false, true, false};
    case PieceKind::TR: return {true, false, false, true};
    case PieceKind::BL: return {false, true, true, false};
    case PieceKind::BR: return {false, true, false, true};
    case PieceKind::Top: return {true, false, false, false};
    case PieceKind::Bottom: return {false, true, false, false};
    case PieceKind::Left: return {false, false, true, false};
    case PieceKind::Right: return {false, false, false, true};
    case PieceKind::Interior: return {false, false, false, false};
    }
    // Reached only for a value outside the enum. It yields no border sides, the same as Interior.
    return {};
}

// Path of the piece's filled area: the whole piece with the outer corner
// rounded for corner pieces.
void piecePath(cairo_t* cr, PieceKind k, double w, double h)
{
    // Corner radius. pieceBorder repeats the same 7.0, so changing only one makes the outline
    // drift off the rounded fill.
    const double r = 7.0;
    cairo_new_path(cr);
    switch (k) {
    case PieceKind::TL:
        // The inner sides run one unit past the piece (w + 1, h + 1), so the clip made from this
        // path leaves no uncovered antialiased seam where pieces meet. The outer sides sit exactly
        // on the border. For TL the path runs along the bottom, up the left side into a quarter
        // arc centred at (7, 7) from angle π to 1.5π, then along the top.
        cairo_move_to(cr, w + 1, h + 1);
        cairo_line_to(cr, 0, h + 1);
        cairo_arc(cr, r, r, r, kPi, 1.5 * kPi);
        cairo_line_to(cr, w + 1, 0);
        break;
    case PieceKind::TR:
        cairo_move_to(cr, -1, 0);
        cairo_arc(cr, w - r, r, r, 1.5 * kPi, 2 * kPi);
        cairo_line_to(cr, w, h + 1);
        cairo_line_to(cr, -1, h + 1);
        break;
    case PieceKind::BL:
        cairo_move_to(cr, w + 1, -1);
        cairo_line_to(cr, 0, -1);
        // The bottom-left arc runs from angle π down to 0.5π, with decreasing angle, so it needs
        // cairo_arc_negative; cairo_arc would sweep the long way round.
        cairo_arc_negative(cr, r, h - r, r, kPi, 0.5 * kPi);
        cairo_line_to(cr, w + 1, h);
        break;
    case PieceKind::BR:
        cairo_move_to(cr, -1, -1);
        cairo_line_to(cr, w, -1);
        cairo_arc(cr, w - r, h - r, r, 0, 0.5 * kPi);
        cairo_line_to(cr, -1, h);
        break;
    default:
        // Straight and inner pieces use a rectangle grown by one unit on every side, for the same
        // seam reason as the corners.
        cairo_rectangle(cr, -1, -1, w + 2, h + 2);
        break;
    }
    cairo_close_path(cr);
}

// Outline along the block's border sides of the piece.
void pieceBorder(cairo_t* cr, PieceKind k, double w, double h, uint32_t ink)
{
    // Read only in the default branch; corner pieces trace their two border sides and arc
    // explicitly.
    const Sides s = sidesOf(k);
    const double r = 7.0;
    const double lw = 2.0;
    setColour(cr, ink);
    cairo_set_line_width(cr, lw);
    cairo_new_path(cr);
    // Half the 2-unit line width. Insetting the stroke centre by o keeps the whole line inside the
    // piece, between 0 and 2 from the border. The arc radius r − o makes the line follow the
    // rounded fill's edge. Example: for TR the right side is stroked at x = w − 1.
    const double o = lw / 2;
    switch (k) {
    case PieceKind::TL:
        // Corner outlines start and end one unit beyond the inner sides, matching the fill path,
        // so neighbouring pieces' outlines meet without a gap.
        cairo_move_to(cr, o, h + 1);
        cairo_arc(cr, r, r, r - o, kPi, 1.5 * kPi);
        cairo_line_to(cr, w + 1, o);
        break;
    case PieceKind::TR:
        cairo_move_to(cr, -1, o);
        cairo_arc(cr, w - r, r, r - o, 1.5 * kPi, 2 * kPi);
        cairo_line_to(cr, w - o, h + 1);
        break;
    case PieceKind::BL:
        cairo_move_to(cr, o, -1);
        cairo_arc_negative(cr, r, h - r, r - o, kPi, 0.5 * kPi);
        cairo_line_to(cr, w + 1, h - o);
        break;
    case PieceKind::BR:
        cairo_move_to(cr, w - o, -1);
        cairo_arc(cr, w - r, h - r, r - o, 0, 0.5 * kPi);
        cairo_line_to(cr, -1, h - o);
        break;
    default:
        // Straight pieces stroke one segment per border side. Interior has no border sides, so the
        // stroke below draws nothing for it.
        if (s.top) { cairo_move_to(cr, -1, o); cairo_line_to(cr, w + 1, o); }
        if (s.bottom) { cairo_move_to(cr, -1, h - o); cairo_line_to(cr, w + 1, h - o); }
        if (s.left) { cairo_move_to(cr, o, -1); cairo_line_to(cr, o, h + 1); }
        if (s.right) { cairo_move_to(cr, w - o, -1); cairo_line_to(cr, w - o, h + 1); }
        break;
    }
    cairo_stroke(cr);
}

// Light stones set into the ground: the same look for the random stones of
// the tiles and for the arrow of the right sign, so the sign's pieces read as
// two more stones wherever the ground shows them.
void stoneFill(cairo_t* cr, double y0, double y1)
{
    // Round joins give the stone outlines soft corners. The join is set on cr itself and stays in
    // effect after this call.
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Every stone, random or part of the sign, is filled through this one call with the same two
    // sand colours spread over y0 to y1 and a brown outline 1.4 wide. That shared look is what
    // lets the sign's pieces pass for ground stones.
    fillVertical(cr, y0, 0xfbe8c8, y1, 0xe8c490, 0x6a4020, 1.4);
}

void randomStone(cairo_t* cr, double cx, double cy, double r, Rng& rng)
{
    // Lumps of three to seven corners, some long like bars, some wedges.
    const int n = rng.range(3, 7);
    // A random start angle, so stones with the same corner count still point different ways.
    const double turn = rng.uniform(0, 2 * kPi);
    // Horizontal stretch of up to 1.6, while the vertical radius is squeezed to 0.85, so stones
    // are wider than tall. paintPiece's x margin of r × 1.6 relies on this maximum.
    const double stretch = rng.uniform(1.0, 1.6);
    cairo_new_path(cr);
    // Corners sit at equal angle steps, each at 75 to 100% of r. cairo_line_to on a fresh path
    // with no current point acts as a move, so the first corner needs no separate call. All draws
    // come from the caller's rng and advance its sequence.
    for (int i = 0; i < n; ++i) {
        const double a = turn + i * 2 * kPi / n;
        const double rr = r * rng.uniform(0.75, 1.0);
        cairo_line_to(cr, cx + std::cos(a) * rr * stretch, cy + std::sin(a) * rr * 0.85);
    }
    cairo_close_path(cr);
    // The fill range spans cy ± r, although the stone reaches only r × 0.85 vertically.
    stoneFill(cr, cy - r, cy + r);
}

// The lumpy wedge of the right sign's arrow head, turned by `angle` around
// its middle. The inner tiles carry one each, pointing four different ways,
// so the ground shows no direction.
void wedgeStone(cairo_t* cr, double cx, double cy, double angle)
{
    // Six corner points of the wedge in its own coordinates, spanning −6.5 to 6.5 vertically. Its
    // tip at (5.6, −0.5) lies along +x, so angle 0 points right.
    const double pts[] = {-5.7, -6.5, -1.0, -4.9, 5.6, -0.5, 0.6, 4.1, -5.4, 6.5, -4.4, -0.1};
    // The path is built under a temporary translate, rotate and scale. Cairo stores path points in
    // device space, so the rotated shape survives cairo_restore. The fill below then runs in the
    // unrotated coordinates, and the sand shading goes top to bottom whichever way the wedge
    // points.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_scale(cr, 0.85, 0.85);
    polygonPath(cr, pts, 6);
    cairo_restore(cr);
    // The shading spans cy ± 6.5, the wedge's unscaled height. After the 0.85 scale the shape
    // itself covers about cy ± 5.5.
    stoneFill(cr, cy - 6.5, cy + 6.5);
}

// Which part of a piece the right sign also shows, so no random stone lands
// there: the sign's own stones sit in it.
enum class SignArea { None, Left, Top, TopLeft };

// Paints one piece of a tile family into a w × h area whose origin is the piece's top-left corner.
// The layers are: the clipped body and its pattern, then border shading, the top band, hazard
// stripes and bolts, and finally the outline outside the clip. variant picks the random layout and
// special marks. sign keeps the big random stone out of the area the right sign shares.
void paintPiece(cairo_t* cr, const TileStyle& st, PieceKind k, double w, double h, int variant,
                SignArea sign = SignArea::None)
{
    const Sides s = sidesOf(k);
    // Everything up to the cairo_restore near the end is clipped to the piece path. The clip is
    // what rounds off the corners of the body, grass and stripes.
    cairo_save(cr);
    piecePath(cr, k, w, h);
    cairo_clip(cr);
    // Body.
    cairo_new_path(cr);
    // The body is a rectangle one unit larger than the piece; the clip trims it to the rounded
    // shape.
    cairo_rectangle(cr, -1, -1, w + 2, h + 2);
    setColour(cr, st.fill);
    cairo_fill(cr);
    // The seed comes from kind, variant and family only. Example: ground top_b (Top = 4, variant
    // 1, Ground = 0) seeds 4 × 131 + 1 × 17 + 0 + 7 = 548. Every later rng call depends on the
    // draws before it, so adding or removing a draw anywhere in this function moves every random
    // feature after it.
    Rng rng(uint32_t(int(k) * 131 + variant * 17 + st.kind * 1009 + 7));

    if (st.kind == TileStyle::Ground) {
        // Pebbles kept inside the piece so they are never cut.
        const int n = k == PieceKind::Interior ? 4 : 2;
        // Inner tiles get four pebbles, every other piece two.
        for (int i = 0; i < n; ++i) {
            // x stays 5 from either side. y starts at 13 under a top border, below the grass whose
            // depth reaches 9.4. It ends 7 above a bottom border, where the dark shading lies, and
            // 5 above the bottom otherwise.
            const double px = rng.uniform(5, w - 5);
            const double py = rng.uniform(s.top ? 13 : 5, h - (s.bottom ? 7 : 5));
            ellipsePath(cr, px, py, rng.uniform(1.6, 3.0), rng.uniform(1.2, 2.2));
            fillOutline(cr, st.detail, darker(st.fill, 0.35), 0.8);
        }
        // Six small dark specks at 60% opacity, kept 2 from the sides and below y = 12 under
        // grass.
        for (int i = 0; i < 6; ++i) {
            ellipsePath(cr, rng.uniform(2, w - 2), rng.uniform(s.top ? 12 : 2, h - 2), 0.7, 0.5);
            setColour(cr, st.fillDark, 0.6);
            cairo_fill(cr);
        }
        // One bigger stone in the edges and inner tiles, whole inside the piece.
        const bool corner = !(k == PieceKind::Top || k == PieceKind::Bottom || k == PieceKind::Left ||
                              k == PieceKind::Right || k == PieceKind::Interior);
        // corner is true only for the four corner pieces, so the big stone goes into straight and
        // inner pieces alone.
        if (!corner) {
            const double r = rng.uniform(3.6, 5.0);
            // The x margin is r × 1.6, the stone's largest stretch, plus 2.5. The y margin is r
            // plus 11 under grass, or 6 above a bottom border. Together they keep the stone from
            // ever being cut by the clip. Example: r = 4 in a 32-wide piece gives x from 8.9 to
            // 23.1.
            double x0 = r * 1.6 + 2.5, x1 = w - r * 1.6 - 2.5;
            double y0 = (s.top ? 11.0 : 2.5) + r, y1 = h - (s.bottom ? 6.0 : 2.5) - r;
            // Left, Top and TopLeft push the range past 17 units from the left edge, the top edge
            // or both. The right sign's own stones sit in that area of these pieces.
            if (sign == SignArea::Left)
                x0 = std::max(x0, 17.0 + r * 1.6);
            if (sign == SignArea::Top)
                y0 = std::max(y0, 17.0 + r);
            if (sign == SignArea::TopLeft) {
                x0 = std::max(x0, 17.0 + r * 1.6);
                y0 = std::max(y0, 17.0 + r);
            }
            // When the margins leave no room, no stone is drawn and its position and shape draws
            // are skipped as well. The rng values used afterwards, such as the grass blades of
            // top_a, therefore shift.
            if (x1 > x0 && y1 > y0)
                randomStone(cr, rng.uniform(x0, x1), rng.uniform(y0, y1), r, rng);
        }
        // Inner variants 1 to 3 get a wedge here. Variant 0 gets its wedge from paintRightSign,
        // which draws the sign's arrow head there. Both arrays are indexed by variant, so variant
        // must stay within 0 to 3.
        if (k == PieceKind::Interior && variant > 0) {
            // Wedges pointing left, up and down; the first tile's, pointing
            // right, is the sign's arrow head.
            const double angles[] = {0.0, kPi, -kPi / 2, kPi / 2};
            // Angles are in cairo's y-down space: π points left, −π/2 up and π/2 down, one per
            // variant 1, 2 and 3.
            const double spots[][2] = {{0, 0}, {22.5, 11.0}, {10.5, 21.5}, {21.0, 20.5}};
            wedgeStone(cr, spots[variant][0], spots[variant][1], angles[variant]);
        }
    } else if (st.kind == TileStyle::Platform) {
        // Wooden planks, 8 units high; the joints stay inside the piece.
        for (double y = 8; y < h; y += 8)
            strokeLine(cr, -1, y, w + 1, y, st.fillDark, 1.0);
        // One joint per 8-unit plank row. The joint x is drawn even when the piece is narrower
        // than 24 and no joint is stroked, so narrow and wide pieces consume the rng in the same
        // order. Each row also gets a light knot centred at y + 4.
        for (double y = 0; y < h; y += 8) {
            const double jx = rng.uniform(6, w - 6);
            if (w >= 24)
                strokeLine(cr, jx, y + 1, jx, y + 7, st.fillDark, 1.0);
            ellipsePath(cr, rng.uniform(4, w - 4), y + 4, 1.5, 0.6);
            setColour(cr, lighter(st.fill, 0.3), 0.7);
            cairo_fill(cr);
        }
    } else {
        // Bricks with cracks: rows of 8, bricks 16 long, offset every row.
        for (double y = 0; y < h; y += 8) {
            // Mortar line along the top of each 8-unit brick row.
            strokeLine(cr, -1, y, w + 1, y, st.detail, 1.0);
            // Odd rows shift the vertical joints by 8, so the bricks stagger. Example: y = 8 is
            // row 1, which is odd, giving joints at x = 8, 24, and so on; y = 16 gives joints at
            // 0, 16, and so on.
            const double off = (int(y / 8) % 2) ? 8 : 0;
            for (double x = off; x < w; x += 16)
                strokeLine(cr, x, y, x, y + 8, st.detail, 1.0);
        }
        // Only inner bomb-wall tiles get the crack, placed at fixed fractions of the piece size.
        if (k == PieceKind::Interior) {
            cairo_new_path(cr);
            cairo_move_to(cr, w * 0.3, h * 0.2);
            cairo_line_to(cr, w * 0.45, h * 0.45);
            cairo_line_to(cr, w * 0.38, h * 0.6);
            cairo_line_to(cr, w * 0.55, h * 0.8);
            setColour(cr, 0x2a1010, 0.8);
            cairo_set_line_width(cr, 1.1);
            cairo_stroke(cr);
        }
    }

    // Shading near the block's border.
    const double shade = 5.0;
    // Bands 5 units deep. The bottom band fades from clear to fillDark at 90% opacity on the edge,
    // and the right band to 70%. The left side gets a light band fading inward instead, so blocks
    // read as lit from the top left.
    if (s.bottom) {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, h - shade, 0, h);
        addStop(p, 0, st.fillDark, 0.0);
        addStop(p, 1, st.fillDark, 0.9);
        cairo_rectangle(cr, -1, h - shade, w + 2, shade + 1);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    if (s.right) {
        cairo_pattern_t* p = cairo_pattern_create_linear(w - shade, 0, w, 0);
        addStop(p, 0, st.fillDark, 0.0);
        addStop(p, 1, st.fillDark, 0.7);
        cairo_rectangle(cr, w - shade, -1, shade + 1, h + 2);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }
    if (s.left) {
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, shade, 0);
        // The light band is strongest (70%) at the left edge and clear 5 units in, the reverse
        // direction of the dark bands.
        addStop(p, 0, lighter(st.fill, 0.2), 0.7);
        addStop(p, 1, lighter(st.fill, 0.2), 0.0);
        cairo_rectangle(cr, -1, -1, shade + 1, h + 2);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
    }

    // Only pieces with a top border get a band: grass for ground and a plank rim for platforms.
    // The bomb wall's top border is covered by its stripes instead.
    if (s.top) {
        if (st.kind == TileStyle::Ground) {
            // Grass band with a wavy lower edge.
            cairo_new_path(cr);
            // The grass area runs along the top edge and comes back along the wave from right to
            // left, so closing the path joins both ends. The wave uses piece-local x, so every
            // piece starts it at the same phase.
            cairo_move_to(cr, -1, -1);
            cairo_line_to(cr, w + 1, -1);
            for (double u = w + 1; u >= -1; u -= 0.5)
                cairo_line_to(cr, u, grassDepth(u));
            cairo_close_path(cr);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 10);
            addStop(p, 0, lighter(st.edge, 0.2));
            addStop(p, 1, st.edge);
            cairo_set_source(cr, p);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
            // A dark line traced left to right on a fresh path, 0.3 below the wave edge, marking
            // where grass meets earth.
            cairo_new_path(cr);
            for (double u = -1; u <= w + 1; u += 0.5)
                cairo_line_to(cr, u, grassDepth(u) + 0.3);
            setColour(cr, st.edgeDark);
            cairo_set_line_width(cr, 1.4);
            cairo_stroke(cr);
            // Blades and the odd flower, inside the piece.
            for (int i = 0; i < int(w / 6); ++i) {
                // w / 6 blades, which is five for a 32-wide piece. Each rises from just above the
                // wave edge to y = 3.5 and leans up to one unit either way.
                const double bx = rng.uniform(3, w - 3);
                strokeLine(cr, bx, grassDepth(bx) - 0.5, bx + rng.uniform(-1, 1), 3.5,
                           st.edgeDark, 0.8, 0.8);
            }
            // The white flower marks only ground top_b, since this branch is ground only.
            if (k == PieceKind::Top && variant == 1) {
                starPath(cr, w * 0.6, 4.5, 2.0, 1.0, 5);
                fillOutline(cr, 0xffffff, 0xd0a000, 0.5);
                cairo_new_path(cr);
                cairo_arc(cr, w * 0.6, 4.5, 0.7, 0, 2 * kPi);
                setColour(cr, colour::gold);
                cairo_fill(cr);
            }
        } else if (st.kind == TileStyle::Platform) {
            cairo_new_path(cr);
            // Platform rim: a solid 5-unit band with a dark line at y = 5.
            cairo_rectangle(cr, -1, -1, w + 2, 5);
            setColour(cr, st.edge);
            cairo_fill(cr);
            strokeLine(cr, -1, 5, w + 1, 5, st.edgeDark, 1.2);
        }
    }
    // Any bomb-wall piece with a border side gets a 5-unit stripe band along each of those sides.
    if (st.kind == TileStyle::BombWall && (s.top || s.bottom || s.left || s.right)) {
        // Hazard stripes along the border, repeating every 16 units.
        auto stripes = [&](double x0, double y0, double bw, double bh) {
            // Each band fills with edge, then gets dark parallelograms every 16 units. Each one is
            // 8 wide and slants 40 right over 42 down. They are placed in piece coordinates rather
            // than band coordinates, so top and side bands line up with each other and with
            // neighbouring pieces. save and restore limit the clip to this one band.
            cairo_save(cr);
            cairo_rectangle(cr, x0, y0, bw, bh);
            cairo_clip(cr);
            cairo_new_path(cr);
            cairo_rectangle(cr, x0, y0, bw, bh);
            setColour(cr, st.edge);
            cairo_fill(cr);
            for (double d = -64; d < 64; d += 16) {
                const double q[] = {d, -2.0, d + 8, -2.0, d + 8 + 40, 40.0, d + 40, 40.0};
                polygonPath(cr, q, 4);
                setColour(cr, st.edgeDark);
                cairo_fill(cr);
            }
            cairo_restore(cr);
        };
        // Stripe band thickness, equal to the shading depth.
        const double b = 5.0;
        if (s.top) stripes(-1, 0, w + 2, b);
        if (s.bottom) stripes(-1, h - b, w + 2, b);
        if (s.left) stripes(0, -1, b, h + 2);
        if (s.right) stripes(w - b, -1, b, h + 2);
    }
    // The condition holds only for the four corner pieces, so bolts sit at the platform's corners.
    if (st.kind == TileStyle::Platform && k != PieceKind::Top && k != PieceKind::Bottom &&
        k != PieceKind::Interior && k != PieceKind::Left && k != PieceKind::Right) {
        // A bolt on each corner piece.
        cairo_new_path(cr);
        // The bolt sits 2 below the centre on top corners, below the plank rim, and 1 above it on
        // bottom corners.
        cairo_arc(cr, w / 2, h / 2 + (sidesOf(k).top ? 2 : -1), 2.2, 0, 2 * kPi);
        fillOutline(cr, 0xc8ccd6, colour::ink, 0.8);
    }
    // Drops the piece clip, so the outline is not trimmed by it. Drawing the outline last keeps it
    // on top of the shading and stripes.
    cairo_restore(cr);
    pieceBorder(cr, k, w, h, colour::ink);
}

// Links a sheet-name suffix to the kind and variant painted for it.
struct PieceName { const char* name; PieceKind kind; int variant; };
// Sixteen pieces per family: four corners, two variants of each straight side and four inner
// tiles. The name is appended to the family and "_" to find the piece's rect, for example
// "box_top_b".
const PieceName kPieces[] = {
    {"tl", PieceKind::TL, 0},          {"tr", PieceKind::TR, 0},
    {"bl", PieceKind::BL, 0},          {"br", PieceKind::BR, 0},
    {"top_a", PieceKind::Top, 0},      {"top_b", PieceKind::Top, 1},
    {"bottom_a", PieceKind::Bottom, 0}, {"bottom_b", PieceKind::Bottom, 1},
    {"left_a", PieceKind::Left, 0},    {"left_b", PieceKind::Left, 1},
    {"right_a", PieceKind::Right, 0},  {"right_b", PieceKind::Right, 1},
    {"interior_0", PieceKind::Interior, 0}, {"interior_1", PieceKind::Interior, 1},
    {"interior_2", PieceKind::Interior, 2}, {"interior_3", PieceKind::Interior, 3},
};

// Paints a family's sixteen pieces into their sheet rects, after one shared fill under the inner
// tiles.
void paintTileFamily(cairo_t* cr, const SheetSpec& s, const std::string& family, const TileStyle& st)
{
    // The gaps between inner tiles carry the same fill, so a picture cut
    // across them (the "wall" decoration) shows one surface.
    const ImageRect& i0 = s.rect(family + "_interior_0");
    const ImageRect& i3 = s.rect(family + "_interior_3");
    cairo_new_path(cr);
    // The fill runs from interior_0's top-left corner to two units past interior_3's bottom-right
    // corner. It therefore assumes interior_3 lies right of and below interior_0 in the sheet. The
    // pieces painted afterwards cover everything but the gaps.
    cairo_rectangle(cr, i0.x, i0.y, i3.x + i3.w - i0.x + 2, i3.y + i3.h - i0.y + 2);
    setColour(cr, st.fill);
    cairo_fill(cr);
    for (const PieceName& p : kPieces) {
        SignArea sign = SignArea::None;
        // Only the ground family ("box") shares pixels with the right sign. Its top_a, left_a and
        // interior_0 keep their big random stones away from the sign's stones.
        if (family == "box") {
            const std::string n = p.name;
            sign = n == "top_a" ? SignArea::Left : n == "left_a" ? SignArea::Top
                 : n == "interior_0" ? SignArea::TopLeft : SignArea::None;
        }
        // Paints into frame 0 of each piece's rect; the lambda receives the rect's size as w and
        // h.
        inFrame(cr, s.rect(family + "_" + p.name), 0,
                [&](double w, double h) { paintPiece(cr, st, p.kind, w, h, p.variant, sign); });
    }
}

// The right arrow sign is cut from the ground tiles' corner. Its arrow is set
// into the ground below the grass as two stones, a bar in the left edge tile
// and a wedge in the first inner tile, so that each stone is whole wherever
// the ground shows those tiles on their own.
void paintRightSign(cairo_t* cr, const ImageRect& r)
{
    // The sign also shows the unused column between the corner and the top
    // and inner tiles; it continues the grass and the earth.
    const ImageRect gapTop{"", r.x + 15, r.y, 1, 16, 1};
    // gapTop and gapBelow are one-column rects at x + 15 of the sign, covering rows 0 to 15 and 16
    // to 31.
    const ImageRect gapBelow{"", r.x + 15, r.y + 16, 1, 16, 1};
    // Shifting left by 16 paints the middle column (x = 16) of a 32 × 16 ground top piece into the
    // gap. Below it goes the middle column of a 32 × 32 inner piece, both variant 0, so the column
    // continues the grass band and earth.
    inFrame(cr, gapTop, 0, [&](double, double) {
        cairo_translate(cr, -16, 0);
        paintPiece(cr, kGround, PieceKind::Top, 32, 16, 0);
    });
    inFrame(cr, gapBelow, 0, [&](double, double) {
        cairo_translate(cr, -16, 0);
        paintPiece(cr, kGround, PieceKind::Interior, 32, 32, 0);
    });
    // Drawn over the ground already painted in this rect. The bar shaft spans x 4 to 15 and y 21
    // to 27.2, and a right-pointing wedge is centred at (23.2, 24.1). Both use stoneFill, the same
    // style as the random stones, and the bar gets a small highlight.
    inFrame(cr, r, 0, [&](double, double) {
        roundedRectPath(cr, 4.0, 21.0, 11.0, 6.2, 2.8);
        stoneFill(cr, 21.0, 27.2);
        wedgeStone(cr, 23.2, 24.1, 0.0);
        highlight(cr, 8.5, 22.6, 3.5, 0.9, 0.6);
    });
}

// ------------------------------------------------------------ background ----

void paintBackground(cairo_t* cr, const SheetSpec& s)
{
    // The sky is drawn one unit wider on each side, so its side edges are fully covered.
    inFrame(cr, s.rect("sky"), 0, [&](double w, double h) { drawSky(cr, -1, 0, w + 2, h); });
    // Sun centred at (62, 60) with radius 30 in the corner rect, which leaves its top rows empty.
    inFrame(cr, s.rect("corner"), 0, [&](double, double) {
        // The top four rows are shared with two decorations and stay clear.
        drawSun(cr, 62, 60, 30);
    });
    // A 184 × 4 strip cleared in sheet coordinates rather than through a named rect. It must be
    // moved by hand if the sheet layout changes.
    clearRect(cr, 424, 476, 184, 4);
    inFrame(cr, s.rect("layer_far"), 0, [&](double w, double h) {
        // Its top two rows are shared with two decorations and stay clear.
        cairo_rectangle(cr, 0, 2, w, h);
        // Clipping from y = 2 keeps the mountains out of the layer's top two rows.
        cairo_clip(cr);
        drawMountains(cr, w, h);
    });
    inFrame(cr, s.rect("layer_back"), 0, [&](double w, double h) {
        HillStyle st{0x9ad8a0, 0x5fae7a, 0x4d9468, 120, 34, 2, 5};
        drawHillBand(cr, w, h, st);
        drawCrestTrees(cr, w, st, 20, 0x6cc48a, 6, 1.3);
    });
    inFrame(cr, s.rect("layer_mid"), 0, [&](double w, double h) {
        // The menu tiles the first 492 columns of this layer, the level all
        // 510, so the crest is flat across the last 22 and the first few.
        HillStyle st{0x78cc5c, 0x3f9a44, 0x2f7a36, 70, 30, 2, 9, 486, 516};
        drawHillBand(cr, w, h, st);
        // The crest trees span only the first 470 columns. The other crest-tree calls span the
        // full width w.
        drawCrestTrees(cr, 470, st, 30, 0x4eae4a, 5, 1.6);
    });
    inFrame(cr, s.rect("layer_front"), 0, [&](double w, double h) {
        HillStyle st{0x64c04a, 0x2f8a3a, 0x236b2c, 48, 18, 3, 21};
        drawHillBand(cr, w, h, st);
        // A fixed seed puts the fourteen stars in the same places each time this layer is painted.
        Rng rng(77);
        for (int i = 0; i < 14; ++i) {
            // Fourteen evenly spaced slots across w − 24, starting at 12, each jittered up to 10
            // to the right. Each star sits 14 to 60 below the hill crest at its x. Even stars are
            // yellow and odd ones white.
            const double x = 12 + i * (w - 24) / 14 + rng.uniform(0, 10);
            const double y = hillCrest(st, x, w) + rng.uniform(14, 60);
            starPath(cr, x, y, 3.2, 1.4, 5);
            fillOutline(cr, i % 2 ? 0xffffff : 0xffe14a, 0x2f6a2a, 0.6);
        }
    });
}

// ------------------------------------------------------------- objects -----

void drawArrowShape(cairo_t* cr, double w, double h, double angle, uint32_t fill)
{
    // Draws a centred arrow rotated by angle; at angle 0 it points right.
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, angle);
    // The arrow's half-length is 42% of the shorter side, and the shaft's half-thickness is 28% of
    // that. Example: a 32 × 32 frame gives L ≈ 13.4 and t ≈ 3.8, with the head starting at x ≈ 2.0
    // and half as tall as ≈ 9.4.
    const double L = std::min(w, h) * 0.42;
    const double t = L * 0.28;
    const double a[] = {-L, -t, L * 0.15, -t, L * 0.15, -L * 0.7, L, 0,
                        L * 0.15, L * 0.7, L * 0.15, t, -L, t};
    polygonPath(cr, a, 7);
    fillVertical(cr, -L, lighter(fill, 0.3), L, fill, colour::ink, 3.0);
    cairo_restore(cr);
}

void drawSignBoard(cairo_t* cr, double w, double h, const std::function<void(double, double, double)>& face)
{
    // Post and a round board; `face` draws on the board (centre, radius).
    const double cx = w / 2;
    // The board radius is 36% of the shorter side, and the board centre sits r + 5 from the top.
    // The post runs from the board centre to 5 above the bottom. face runs after the post, so the
    // board covers the post's top. Example: w = 64, h = 62 gives r ≈ 22.3 and cy ≈ 27.3.
    const double r = std::min(w, h) * 0.36;
    const double cy = r + 5;
    roundedRectPath(cr, cx - 5, cy, 10, h - cy - 5, 2);
    fillOutline(cr, colour::wood, colour::ink, 2.0);
    face(cx, cy, r);
}

// Draws a skull centred at (cx, cy) and scaled by s. Two curves make the dome, which narrows to a
// jaw 0.9 s wide ending 0.9 s below the centre. Dark eyes, a nose and three tooth lines follow.
void drawSkull(cairo_t* cr, double cx, double cy, double s)
{
    cairo_new_path(cr);
    cairo_move_to(cr, cx - s * 0.9, cy);
    cairo_curve_to(cr, cx - s * 0.95, cy - s * 1.2, cx + s * 0.95, cy - s * 1.2, cx + s * 0.9, cy);
    cairo_curve_to(cr, cx + s * 0.9, cy + s * 0.35, cx + s * 0.55, cy + s * 0.45, cx + s * 0.5, cy + s * 0.6);
    cairo_line_to(cr, cx + s * 0.45, cy + s * 0.9);
    cairo_line_to(cr, cx - s * 0.45, cy + s * 0.9);
    cairo_line_to(cr, cx - s * 0.5, cy + s * 0.6);
    cairo_curve_to(cr, cx - s * 0.55, cy + s * 0.45, cx - s * 0.9, cy + s * 0.35, cx - s * 0.9, cy);
    cairo_close_path(cr);
    // The outline width grows with s but never drops below 1.5; the tooth lines never drop below
    // 1.0.
    fillVertical(cr, cy - s, 0xfffbf0, cy + s, 0xe0d6c0, colour::ink, std::max(1.5, s * 0.08));
    for (double ex : {-0.38, 0.38}) {
        ellipsePath(cr, cx + ex * s, cy - s * 0.05, s * 0.24, s * 0.28);
        setColour(cr, 0x2a1f3d);
        cairo_fill(cr);
    }
    const double nose[] = {cx, cy + s * 0.22, cx - s * 0.1, cy + s * 0.42, cx + s * 0.1, cy + s * 0.42};
    polygonPath(cr, nose, 3);
    setColour(cr, 0x2a1f3d);
    cairo_fill(cr);
    for (int i = -1; i <= 1; ++i)
        strokeLine(cr, cx + i * s * 0.2, cy + s * 0.62, cx + i * s * 0.2, cy + s * 0.88, colour::ink,
                   std::max(1.0, s * 0.05));
}

// Draws a bone from (x0, y0) to (x1, y1) with knob scale r. The two ends must differ, because the
// direction is divided by their distance.
void drawBone(cairo_t* cr, double x0, double y0, double x1, double y1, double r)
{
    const double dx = x1 - x0;
    const double dy = y1 - y0;
    const double len = std::hypot(dx, dy);
    // Perpendicular to the shaft and 0.55 r long: the shaft's half-width.
    const double nx = -dy / len * r * 0.55;
    const double ny = dx / len * r * 0.55;
    cairo_new_path(cr);
    cairo_move_to(cr, x0 + nx, y0 + ny);
    cairo_line_to(cr, x1 + nx, y1 + ny);
    cairo_line_to(cr, x1 - nx, y1 - ny);
    cairo_line_to(cr, x0 - nx, y0 - ny);
    cairo_close_path(cr);
    // At each end, two knobs of radius 0.72 r sit 0.5 r beyond the end along the shaft and 1.1
    // half-widths to either side.
    for (double e : {0.0, 1.0}) {
        const double ex = x0 + dx * e;
        const double ey = y0 + dy * e;
        const double bx = dx / len * r * 0.5 * (e > 0 ? 1 : -1);
        const double by = dy / len * r * 0.5 * (e > 0 ? 1 : -1);
        cairo_new_sub_path(cr);
        cairo_arc(cr, ex + bx + nx * 1.1, ey + by + ny * 1.1, r * 0.72, 0, 2 * kPi);
        cairo_new_sub_path(cr);
        cairo_arc(cr, ex + bx - nx * 1.1, ey + by - ny * 1.1, r * 0.72, 0, 2 * kPi);
    }
    // The winding rule makes the overlapping shaft and knobs fill as one shape.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // The path is kept, stroked thick in ink (which consumes it), then put back and filled in
    // cream. The fill covers the inner half of the stroke and every line where knobs cross the
    // shaft, leaving one outline around the whole bone.
    cairo_path_t* path = cairo_copy_path(cr);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 3.0);
    cairo_stroke(cr);
    cairo_append_path(cr, path);
    setColour(cr, 0xfbf3e0);
    cairo_fill(cr);
    cairo_path_destroy(path);
}

void drawDecorations(cairo_t* cr, const SheetSpec& s)
{
    // Each decoration is painted into frame 0 of its named rect. Pictures that share sheet pixels
    // keep the shared rows or columns empty.
    inFrame(cr, s.rect("tree"), 0, [&](double w, double h) { drawRoundTree(cr, 2, 2, w - 4, h - 3, 3); });
    inFrame(cr, s.rect("firtree"), 0, [&](double w, double h) { drawFirTree(cr, 2, 1, w - 4, h - 2); });
    inFrame(cr, s.rect("flower"), 0, [&](double w, double h) {
        const double cx = w / 2;
        const double cy = h * 0.36;
        // The stem path is stroked twice, 5 wide in ink and then 3 wide in green, leaving a 1-unit
        // outline on each side.
        cairo_new_path(cr);
        cairo_move_to(cr, cx, cy);
        cairo_curve_to(cr, cx - 4, h * 0.6, cx + 4, h * 0.8, cx, h - 2);
        setColour(cr, colour::ink);
        cairo_set_line_width(cr, 5);
        cairo_stroke_preserve(cr);
        setColour(cr, 0x4caf50);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        ellipsePath(cr, cx - 11, h * 0.78, 11, 4.5);
        fillOutline(cr, 0x66cc55, colour::ink, 1.8);
        ellipsePath(cr, cx + 11, h * 0.7, 11, 4.5);
        fillOutline(cr, 0x66cc55, colour::ink, 1.8);
        // Eight petals 45° apart at radius 14 go into one path and are filled and outlined
        // together. The centre disc drawn after them covers their inner ends.
        for (int i = 0; i < 8; ++i) {
            const double a = i * kPi / 4;
            ellipsePath(cr, cx + std::cos(a) * 14, cy + std::sin(a) * 14, 9, 9);
        }
        fillOutline(cr, 0xff6fa8, colour::ink, 2.0);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, 10, 0, 2 * kPi);
        fillOutline(cr, colour::gold, colour::ink, 2.0);
        highlight(cr, cx - 3, cy - 3, 3, 2, 0.6);
    });
    inFrame(cr, s.rect("flowers"), 0, [&](double w, double h) {
        const double xs[] = {14, 38, 62};
        const uint32_t cs[] = {0xff6fa8, 0x7ec8ff, 0xffe14a};
        for (int i = 0; i < 3; ++i) {
            // Positions are given for a 77-wide frame and scaled by w / 77. Flower heights
            // alternate between 14 and 22, and the stems lean outward by up to 2.
            const double cx = xs[i] * w / 77;
            const double cy = 14 + (i % 2) * 8;
            strokeLine(cr, cx, cy, cx + (i - 1) * 2, h - 2, colour::ink, 3.5);
            strokeLine(cr, cx, cy, cx + (i - 1) * 2, h - 2, 0x4caf50, 2.0);
            for (int p = 0; p < 5; ++p) {
                const double a = p * 2 * kPi / 5;
                ellipsePath(cr, cx + std::cos(a) * 6, cy + std::sin(a) * 6, 5, 5);
            }
            fillOutline(cr, cs[i], colour::ink, 1.5);
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy, 4, 0, 2 * kPi);
            fillOutline(cr, i == 2 ? 0xff8c2e : colour::gold, colour::ink, 1.2);
        }
    });
    inFrame(cr, s.rect("mushroom"), 0, [&](double w, double h) {
        roundedRectPath(cr, w * 0.36, h * 0.4, w * 0.28, h * 0.58, 6);
        fillVertical(cr, h * 0.4, 0xfff8ea, h, 0xe6d4b8, colour::ink, 2.0);
        cairo_new_path(cr);
        cairo_move_to(cr, 3, h * 0.5);
        cairo_curve_to(cr, 2, h * 0.05, w - 2, h * 0.05, w - 3, h * 0.5);
        cairo_curve_to(cr, w * 0.7, h * 0.56, w * 0.3, h * 0.56, 3, h * 0.5);
        cairo_close_path(cr);
        fillVertical(cr, 2, 0xff5a4a, h * 0.55, 0xc8282c, colour::ink, 2.2);
        // Each dot is an x fraction, a y fraction and a radius; dots are filled white with no
        // outline.
        const double dots[][3] = {{0.3, 0.25, 5}, {0.6, 0.18, 6}, {0.8, 0.36, 4}, {0.18, 0.42, 3.5}, {0.5, 0.4, 4}};
        for (const auto& d : dots) {
            ellipsePath(cr, w * d[0], h * d[1], d[2], d[2] * 0.85);
            setColour(cr, colour::white);
            cairo_fill(cr);
        }
    });
    inFrame(cr, s.rect("mushrooms"), 0, [&](double w, double h) {
        // Each row is an x fraction, a base y fraction, a size as a fraction of h and a cap colour
        // index. The smallest is drawn last, so it stands in front.
        const double specs[][4] = {{0.28, 0.95, 0.36, 0}, {0.68, 0.95, 0.5, 1}, {0.45, 0.98, 0.28, 2}};
        const uint32_t caps[] = {0xb07cf0, 0xff8a3d, 0x5ab8f0};
        for (const auto& sp : specs) {
            const double cx = w * sp[0];
            const double base = h * sp[1];
            const double size = h * sp[2];
            roundedRectPath(cr, cx - size * 0.18, base - size * 0.9, size * 0.36, size * 0.9, 3);
            fillOutline(cr, 0xfff5e6, colour::ink, 1.6);
            cairo_new_path(cr);
            cairo_move_to(cr, cx - size * 0.62, base - size * 0.8);
            cairo_curve_to(cr, cx - size * 0.6, base - size * 1.55, cx + size * 0.6, base - size * 1.55,
                           cx + size * 0.62, base - size * 0.8);
            cairo_close_path(cr);
            fillOutline(cr, caps[int(sp[3])], colour::ink, 1.8);
            highlight(cr, cx - size * 0.2, base - size * 1.15, size * 0.15, size * 0.08, 0.6);
        }
    });
    inFrame(cr, s.rect("arrow_right"), 0, [&](double w, double h) {
        drawArrowShape(cr, w, h, 0, 0xffc93c);
    });
    // Passing w − 4 centres the arrow two units left and keeps it clear of the two right columns,
    // as the comment inside notes.
    inFrame(cr, s.rect("arrow_down"), 0, [&](double w, double h) {
        // The right two columns are shared with the bone.
        drawArrowShape(cr, w - 4, h, kPi / 2, 0xffc93c);
    });
    inFrame(cr, s.rect("arrow_diag"), 0, [&](double w, double h) {
        // h − 4 does the same for the diagonal arrow, keeping it out of the bottom four rows.
        drawArrowShape(cr, w, h - 4, -kPi / 4, 0xffc93c);
    });
    inFrame(cr, s.rect("skull"), 0, [&](double w, double h) {
        // Two crossed bones are drawn first, then the skull over their middle.
        drawBone(cr, 18, h - 18, w - 18, 30, 9);
        drawBone(cr, 18, 30, w - 18, h - 18, 9);
        drawSkull(cr, w / 2, h * 0.46, 36);
    });
    inFrame(cr, s.rect("skull2"), 0, [&](double w, double h) {
        // A horned animal skull.
        cairo_new_path(cr);
        // Two horns as closed curves in one path, filled together. The skull is then drawn over
        // their inner ends.
        cairo_move_to(cr, w * 0.32, h * 0.3);
        cairo_curve_to(cr, w * 0.1, h * 0.28, 3, h * 0.15, 5, 4);
        cairo_curve_to(cr, w * 0.12, h * 0.2, w * 0.25, h * 0.2, w * 0.36, h * 0.22);
        cairo_close_path(cr);
        cairo_move_to(cr, w * 0.68, h * 0.3);
        cairo_curve_to(cr, w * 0.9, h * 0.28, w - 3, h * 0.15, w - 5, 4);
        cairo_curve_to(cr, w * 0.88, h * 0.2, w * 0.75, h * 0.2, w * 0.64, h * 0.22);
        cairo_close_path(cr);
        fillOutline(cr, 0xf0e6cc, colour::ink, 2.0);
        drawSkull(cr, w / 2, h * 0.5, 26);
    });
    // The board gets h − 2, so the post stops 5 above the frame's two shared bottom rows.
    inFrame(cr, s.rect("dont"), 0, [&](double w, double h) {
        // No-entry sign on a post; the lowest two rows are shared.
        drawSignBoard(cr, w, h - 2, [&](double cx, double cy, double r) {
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
            fillOutline(cr, colour::white, colour::ink, 3.0);
            cairo_save(cr);
            // The translate comes before the 0.9 scale, so its offsets are frame units already
            // multiplied by 0.9 to match the creature's scaled size.
            cairo_translate(cr, cx - 16 * 0.9, cy - 32 * 0.9 + 2);
            cairo_scale(cr, 0.9, 0.9);
            drawCreature(cr, "quorble", Pose::Walk, 0);
            cairo_restore(cr);
            cairo_new_path(cr);
            // A red ring 5 inside the board's edge, then a red slash from top-left to bottom-right
            // reaching (r − 8) × 0.7 from the centre on each axis. Last comes an ink ring on the
            // board's edge, drawn over both.
            cairo_arc(cr, cx, cy, r - 5, 0, 2 * kPi);
            setColour(cr, colour::red);
            cairo_set_line_width(cr, 8);
            cairo_stroke(cr);
            strokeLine(cr, cx - (r - 8) * 0.7, cy - (r - 8) * 0.7, cx + (r - 8) * 0.7, cy + (r - 8) * 0.7,
                       colour::red, 8);
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
            setColour(cr, colour::ink);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
        });
    });
    // The board gets h − 4, so the post stops short of the four shared bottom rows.
    inFrame(cr, s.rect("danger"), 0, [&](double w, double h) {
        // Warning diamond on a post; the lowest four rows are shared.
        drawSignBoard(cr, w, h - 4, [&](double cx, double cy, double r) {
            cairo_new_path(cr);
            // The diamond's corners sit 4 beyond the board radius, so it overhangs the round board
            // size.
            const double d[] = {cx, cy - r - 4, cx + r + 4, cy, cx, cy + r + 4, cx - r - 4, cy};
            polygonPath(cr, d, 4);
            fillOutline(cr, colour::gold, colour::ink, 3.5);
            roundedRectPath(cr, cx - 4, cy - r * 0.6, 8, r * 0.8, 3);
            setColour(cr, colour::ink);
            cairo_fill(cr);
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy + r * 0.45, 4.5, 0, 2 * kPi);
            cairo_fill(cr);
        });
    });
    inFrame(cr, s.rect("nuclear"), 0, [&](double w, double h) {
        // Warning triangle filling the frame; round joins soften its outline.
        const double t[] = {w / 2, 3, w - 4, h - 3, 4, h - 3};
        cairo_new_path(cr);
        polygonPath(cr, t, 3);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        fillOutline(cr, colour::gold, colour::ink, 3.0);
        const double cx = w / 2;
        const double cy = h * 0.62;
        // Three blades 120° apart, the first pointing up (−π/2 in y-down space), each 1 radian
        // wide between radius 6 and 17. The outer arc runs forward and the inner arc backward, so
        // each blade closes as one shape.
        for (int i = 0; i < 3; ++i) {
            const double a = -kPi / 2 + i * 2 * kPi / 3;
            cairo_new_path(cr);
            cairo_arc(cr, cx, cy, 17, a - 0.5, a + 0.5);
            cairo_arc_negative(cr, cx, cy, 6, a + 0.5, a - 0.5);
            cairo_close_path(cr);
            setColour(cr, colour::ink);
            cairo_fill(cr);
        }
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, 3.5, 0, 2 * kPi);
        cairo_fill(cr);
    });
    inFrame(cr, s.rect("rock"), 0, [&](double w, double h) {
        cairo_new_path(cr);
        cairo_move_to(cr, 3, h - 2);
        cairo_curve_to(cr, 2, h * 0.4, w * 0.25, 4, w * 0.5, 4);
        cairo_curve_to(cr, w * 0.8, 3, w - 2, h * 0.45, w - 3, h - 2);
        cairo_close_path(cr);
        fillVertical(cr, 3, 0xc4c8d4, h, 0x80889c, colour::ink, 2.0);
        highlight(cr, w * 0.35, h * 0.3, 7, 3, 0.5);
        strokeLine(cr, w * 0.6, h * 0.45, w * 0.72, h * 0.7, 0x6a7080, 1.2);
    });
    inFrame(cr, s.rect("root"), 0, [&](double w, double h) {
        // A tree stump with roots.
        cairo_new_path(cr);
        cairo_move_to(cr, 3, h - 3);
        cairo_curve_to(cr, w * 0.2, h - 8, w * 0.22, h * 0.6, w * 0.25, h * 0.25);
        cairo_line_to(cr, w * 0.75, h * 0.25);
        cairo_curve_to(cr, w * 0.78, h * 0.6, w * 0.8, h - 8, w - 3, h - 3);
        cairo_close_path(cr);
        fillVertical(cr, h * 0.25, 0xb07844, h, 0x7a4a24, colour::ink, 2.2);
        ellipsePath(cr, w / 2, h * 0.25, w * 0.25, 7);
        fillOutline(cr, 0xe9c98f, colour::ink, 2.0);
        ellipsePath(cr, w / 2, h * 0.25, w * 0.14, 3.6);
        setColour(cr, 0xb58a52);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        strokeLine(cr, w * 0.4, h * 0.45, w * 0.38, h * 0.8, 0x6a3e1c, 1.2);
        strokeLine(cr, w * 0.6, h * 0.4, w * 0.63, h * 0.75, 0x6a3e1c, 1.2);
    });
    // The ends lie 18 from the left, so the knobs stay out of the two left columns shared with the
    // down arrow.
    inFrame(cr, s.rect("bone"), 0, [&](double w, double h) {
        // The left two columns are shared with the down arrow.
        drawBone(cr, 18, h - 15, w - 16, 15, 7);
    });
    inFrame(cr, s.rect("owl"), 0, [&](double w, double h) {
        ellipsePath(cr, w / 2, h * 0.55, w * 0.38, h * 0.42);
        fillVertical(cr, h * 0.12, 0xb98250, h, 0x8a5a30, colour::ink, 2.0);
        ellipsePath(cr, w / 2, h * 0.7, w * 0.22, h * 0.22);
        setColour(cr, 0xe8cfa0);
        cairo_fill(cr);
        const double ear1[] = {w * 0.18, h * 0.28, w * 0.22, h * 0.05, w * 0.36, h * 0.2};
        const double ear2[] = {w * 0.82, h * 0.28, w * 0.78, h * 0.05, w * 0.64, h * 0.2};
        polygonPath(cr, ear1, 3);
        fillOutline(cr, 0x9a6a3c, colour::ink, 1.6);
        polygonPath(cr, ear2, 3);
        fillOutline(cr, 0x9a6a3c, colour::ink, 1.6);
        for (double ex : {0.34, 0.66}) {
            cairo_new_path(cr);
            cairo_arc(cr, w * ex, h * 0.38, w * 0.15, 0, 2 * kPi);
            fillOutline(cr, colour::white, colour::ink, 1.6);
            cairo_new_path(cr);
            cairo_arc(cr, w * ex + 1, h * 0.39, w * 0.07, 0, 2 * kPi);
            setColour(cr, 0x1b1530);
            cairo_fill(cr);
        }
        const double beak[] = {w * 0.46, h * 0.48, w * 0.54, h * 0.48, w * 0.5, h * 0.58};
        polygonPath(cr, beak, 3);
        fillOutline(cr, 0xffb02e, colour::ink, 1.0);
    });
    inFrame(cr, s.rect("dirt"), 0, [&](double w, double h) {
        cairo_new_path(cr);
        cairo_move_to(cr, 3, h - 3);
        cairo_curve_to(cr, 10, h * 0.5, w * 0.3, h * 0.15, w * 0.5, h * 0.14);
        cairo_curve_to(cr, w * 0.72, h * 0.12, w * 0.9, h * 0.5, w - 3, h - 3);
        cairo_close_path(cr);
        fillVertical(cr, h * 0.12, 0xc98c52, h, 0x7e4e28, colour::ink, 2.5);
        Rng rng(19);
        for (int i = 0; i < 12; ++i) {
            ellipsePath(cr, rng.uniform(w * 0.25, w * 0.75), rng.uniform(h * 0.35, h * 0.9),
                        rng.uniform(2, 4), rng.uniform(1.5, 3));
            fillOutline(cr, colour::pebble, 0x7e4e28, 0.8);
        }
        strokeLine(cr, w * 0.5, h * 0.14, w * 0.56, h * 0.02 + 2, colour::ink, 3.2);
        strokeLine(cr, w * 0.5, h * 0.14, w * 0.56, h * 0.02 + 2, 0x4caf50, 1.8);
    });
    inFrame(cr, s.rect("dino"), 0, [&](double w, double h) {
        // A dinosaur skeleton: skull, spine, ribs, legs and a long tail.
        const uint32_t bone = 0xf6ecd4;
        // The spine is stroked 8 wide in ink, then 5 in bone colour, giving an outlined bone line.
        cairo_new_path(cr);
        cairo_move_to(cr, 6, h * 0.72);
        cairo_curve_to(cr, w * 0.2, h * 0.55, w * 0.35, h * 0.25, w * 0.55, h * 0.3);
        cairo_curve_to(cr, w * 0.7, h * 0.33, w * 0.78, h * 0.2, w * 0.85, h * 0.16);
        setColour(cr, colour::ink);
        cairo_set_line_width(cr, 8);
        // Round caps set here stay on cr for the ribs and later strokes in this frame.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke_preserve(cr);
        setColour(cr, bone);
        cairo_set_line_width(cr, 5);
        cairo_stroke(cr);
        for (int i = 0; i < 7; ++i) {
            // Seven ribs 0.045 w apart, starting at 0.36 w. Ribs 0 to 2 start at 0.29 h, 0.27 h
            // and 0.25 h, and the rest at 0.29 h. Rib length is 44 − |i − 3| × 4, so the middle
            // rib is longest at 44 and the end ribs are 32.
            const double x = w * (0.36 + i * 0.045);
            const double y = h * (0.29 + (i < 3 ? -0.02 * i : 0.0));
            cairo_new_path(cr);
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x - 10, y + 18, x - 6, y + 36, x + 4, y + 44 - std::abs(i - 3) * 4);
            setColour(cr, colour::ink);
            cairo_set_line_width(cr, 5);
            cairo_stroke_preserve(cr);
            setColour(cr, bone);
            cairo_set_line_width(cr, 2.8);
            cairo_stroke(cr);
        }
        for (double lx : {0.4, 0.62}) {
            // Each leg is a bone down to 18 above the bottom, with an oval foot at h − 8.
            drawBone(cr, w * lx, h * 0.45, w * lx - 6, h - 18, 5);
            ellipsePath(cr, w * lx - 6, h - 8, 11, 5);
            fillOutline(cr, bone, colour::ink, 2);
        }
        // Skull with a toothy grin.
        cairo_new_path(cr);
        // Skull shape, then an eye and four teeth 0.02 w apart.
        cairo_move_to(cr, w * 0.82, h * 0.2);
        cairo_curve_to(cr, w * 0.84, h * 0.02 + 2, w * 0.96, h * 0.04, w - 4, h * 0.18);
        cairo_curve_to(cr, w - 4, h * 0.26, w * 0.92, h * 0.3, w * 0.84, h * 0.28);
        cairo_close_path(cr);
        fillOutline(cr, bone, colour::ink, 2.5);
        ellipsePath(cr, w * 0.88, h * 0.13, 4, 4);
        setColour(cr, colour::ink);
        cairo_fill(cr);
        for (int i = 0; i < 4; ++i)
            strokeLine(cr, w * (0.9 + i * 0.02), h * 0.23, w * (0.9 + i * 0.02), h * 0.27, colour::ink, 1.2);
    });
}

void drawSpikes(cairo_t* cr, double w, double h)
{
    // Four spikes over a base bar, each w / 4 wide less 1.5 on each side. Example: w = 32 puts the
    // first spike from 1.5 to 6.5, with its tip at x = 4, y = 2.5.
    const int n = 4;
    const double sw = w / n;
    roundedRectPath(cr, 0, h - 7, w, 8, 1);
    // The base bar is filled with zero outline width; only its top edge is inked by the line
    // after.
    fillVertical(cr, h - 7, 0x8a93a8, h, 0x5a6276, colour::ink, 0);
    strokeLine(cr, 0, h - 7, w, h - 7, colour::ink, 1.2);
    for (int i = 0; i < n; ++i) {
        const double x0 = i * sw + 1.5;
        const double x1 = (i + 1) * sw - 1.5;
        const double t[] = {x0, h - 6, (x0 + x1) / 2, 2.5, x1, h - 6};
        polygonPath(cr, t, 3);
        // Each spike shades left to right, light to dark, over its own width.
        cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x1, 0);
        addStop(p, 0, 0xf4f6fa);
        addStop(p, 0.5, 0xc2c8d6);
        addStop(p, 1, 0x7c859a);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        setColour(cr, colour::ink);
        cairo_set_line_width(cr, 1.4);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(cr);
        // The red tips use fixed heights (3.5 to 9.5), not scaled by h.
        const double tip[] = {(x0 + x1) / 2 - 2.2, 9.5, (x0 + x1) / 2, 3.5, (x0 + x1) / 2 + 2.2, 9.5};
        polygonPath(cr, tip, 3);
        setColour(cr, colour::red);
        cairo_fill(cr);
    }
}

void drawKey(cairo_t* cr, double w, double h)
{
    // Drawn in white and light grey so the colour tints show.
    const uint32_t light = 0xffffff;
    // Only white and light grey are used, so any colour tint applied later shows cleanly.
    const uint32_t shade = 0xc8c8c8;
    cairo_new_path(cr);
    // The outer ring is drawn clockwise and the inner circle counter-clockwise. Under the winding
    // rule the opposite directions cancel, so the inner circle stays a hole.
    cairo_arc(cr, w * 0.3, h * 0.5, 8, 0, 2 * kPi);
    cairo_new_sub_path(cr);
    cairo_arc_negative(cr, w * 0.3, h * 0.5, 3.4, 2 * kPi, 0);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    fillOutline(cr, light, 0x303040, 1.6);
    roundedRectPath(cr, w * 0.3 + 7, h * 0.5 - 2.4, 15, 4.8, 1.5);
    fillOutline(cr, light, 0x303040, 1.6);
    cairo_new_path(cr);
    // Two teeth under the shaft, filled grey together in one path.
    cairo_rectangle(cr, w * 0.3 + 15, h * 0.5 + 2, 3, 4.5);
    cairo_rectangle(cr, w * 0.3 + 19.5, h * 0.5 + 2, 2.5, 3.5);
    fillOutline(cr, shade, 0x303040, 1.2);
    highlight(cr, w * 0.3 - 3, h * 0.5 - 4, 2.5, 1.5, 0.9);
}

void drawLock(cairo_t* cr, double w, double h)
{
    const uint32_t light = 0xffffff;
    cairo_new_path(cr);
    // The shackle is the top half of a circle, stroked 5.5 wide in dark and then 3.0 wide in light
    // on the same arc, so it reads as an outlined band.
    cairo_arc(cr, w / 2, h * 0.42, 7.5, kPi, 2 * kPi);
    setColour(cr, 0x303040);
    cairo_set_line_width(cr, 5.5);
    cairo_stroke(cr);
    cairo_new_path(cr);
    cairo_arc(cr, w / 2, h * 0.42, 7.5, kPi, 2 * kPi);
    setColour(cr, 0xd8d8d8);
    cairo_set_line_width(cr, 3.0);
    cairo_stroke(cr);
    // Body from 0.42 h to 0.94 h, then a keyhole made of a dot and a tapering slot.
    roundedRectPath(cr, 4, h * 0.42, w - 8, h * 0.52, 3.5);
    fillVertical(cr, h * 0.42, light, h * 0.94, 0xd0d0d0, 0x303040, 1.8);
    cairo_new_path(cr);
    cairo_arc(cr, w / 2, h * 0.62, 2.8, 0, 2 * kPi);
    setColour(cr, 0x303040);
    cairo_fill(cr);
    const double slot[] = {w / 2 - 1.6, h * 0.64, w / 2 + 1.6, h * 0.64, w / 2 + 1.2, h * 0.82, w / 2 - 1.2, h * 0.82};
    polygonPath(cr, slot, 4);
    cairo_fill(cr);
}

// The bomb, with a white left arrow on its body: the same picture is the
// "left" arrow sign.
void drawBomb(cairo_t* cr, double w, double h)
{
    // The body centre sits a little left of and below the frame's middle, with radius 11.8. The
    // cap, fuse and spark sit up and to the right of it.
    const double cx = w * 0.46;
    const double cy = h * 0.58;
    const double r = 11.8;
    roundedRectPath(cr, cx + 3.5, cy - r - 3, 7, 6, 1.5);
    fillOutline(cr, 0x5a6276, colour::ink, 1.2);
    cairo_new_path(cr);
    cairo_move_to(cr, cx + 7, cy - r - 3);
    cairo_curve_to(cr, cx + 9, cy - r - 8, cx + 13, cy - r - 5, cx + 13.5, cy - r - 8);
    setColour(cr, 0x8a6a3a);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    starPath(cr, cx + 13.8, cy - r - 8.4, 3.6, 1.4, 6);
    fillOutline(cr, 0xffd23f, 0xff6a00, 0.8);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    // Radial shading whose light centre is 4 up and 4 left of the body's centre.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx - 4, cy - 4, 1, cx, cy, r);
    addStop(p, 0, 0x6a7088);
    addStop(p, 1, 0x1c1c2a);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // A white left arrow across the body, from cx − 8.5 to cx + 7.5. This arrow is what lets the
    // bomb picture also serve as the left sign.
    const double a[] = {cx - 8.5, cy, cx - 2, cy - 6, cx - 2, cy - 2.5, cx + 7.5, cy - 2.5,
                        cx + 7.5, cy + 2.5, cx - 2, cy + 2.5, cx - 2, cy + 6};
    polygonPath(cr, a, 7);
    fillOutline(cr, colour::white, 0x1c1c2a, 0.8);
}

void drawSwitch(cairo_t* cr, double w, double h, bool on)
{
    roundedRectPath(cr, 3, h - 11, w - 6, 9, 3);
    fillVertical(cr, h - 11, 0x9aa4b8, h - 2, 0x5a6276, colour::ink, 1.5);
    const double pivotX = w / 2;
    const double pivotY = h - 10;
    // The lever is 17 long, tilted 0.7 radians right of straight up when on and left when off.
    // Example: on gives angle ≈ −0.87 and a knob at ≈ (w/2 + 10.9, h − 23.0).
    const double a = on ? -kPi / 2 + 0.7 : -kPi / 2 - 0.7;
    const double tx = pivotX + std::cos(a) * 17;
    const double ty = pivotY + std::sin(a) * 17;
    // Stroked twice, in ink and then light grey, for an outlined lever. The knob is green when on
    // and red when off.
    strokeLine(cr, pivotX, pivotY, tx, ty, colour::ink, 4.0);
    strokeLine(cr, pivotX, pivotY, tx, ty, 0xd8dde6, 2.0);
    cairo_new_path(cr);
    cairo_arc(cr, tx, ty, 4.2, 0, 2 * kPi);
    fillOutline(cr, on ? 0x43d25a : colour::red, colour::ink, 1.3);
    highlight(cr, tx - 1.2, ty - 1.4, 1.4, 1.0, 0.8);
    cairo_new_path(cr);
    cairo_arc(cr, pivotX, pivotY, 2.5, 0, 2 * kPi);
    fillOutline(cr, 0xc8ccd6, colour::ink, 1.0);
    // A small lamp in the base: bright green when on, dark red when off.
    ellipsePath(cr, w - 7, h - 6.5, 2, 2);
    fillOutline(cr, on ? 0x7cff8a : 0x6a2020, colour::ink, 0.7);
}

void drawDoor(cairo_t* cr, double h)
{
    // 31 wide: the last column is shared with the alcohol bottle.
    const double w = 31;
    // The frame width is not used; the door is always drawn 31 wide.
    roundedRectPath(cr, 1, 1, w - 2, h - 2, 3);
    fillVertical(cr, 0, 0x8a93a8, h, 0x5a6276, colour::ink, 2.0);
    // Gold slanted bands every 14 from y = 10, each rising 6 across the door, stopping before h −
    // 6.
    for (double y = 10; y < h - 6; y += 14) {
        const double q[] = {3, y, w - 3, y - 6, w - 3, y, 3, y + 6};
        polygonPath(cr, q, 4);
        setColour(cr, colour::gold, 0.9);
        cairo_fill(cr);
    }
    // The outline is stroked again after the bands so they cannot cover it.
    roundedRectPath(cr, 1, 1, w - 2, h - 2, 3);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    // Four rivets, each 5 in from a corner.
    for (double y : {5.0, h - 5}) {
        for (double x : {5.0, w - 5}) {
            cairo_new_path(cr);
            cairo_arc(cr, x, y, 1.5, 0, 2 * kPi);
            fillOutline(cr, 0xd8dde6, colour::ink, 0.6);
        }
    }
}

void drawPortal(cairo_t* cr, double w, double h, int frame)
{
    const double cx = w / 2;
    const double cy = h / 2;
    ellipsePath(cr, cx, cy, w / 2 - 1.5, h / 2 - 1.5);
    // Radial shading from a pale centre through violet to deep blue at radius h / 2.
    cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 1, cx, cy, h / 2);
    addStop(p, 0, 0xfff0ff);
    addStop(p, 0.35, 0xc86bff);
    addStop(p, 1, 0x4a2aa8);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
    cairo_save(cr);
    // The swirl is clipped one unit inside the rim's fill edge.
    ellipsePath(cr, cx, cy, w / 2 - 2.5, h / 2 - 2.5);
    cairo_clip(cr);
    cairo_translate(cr, cx, cy);
    // The arms are drawn as circles in a space squashed by h / w, so they fit the oval.
    cairo_scale(cr, 1.0, h / w);
    for (int arm = 0; arm < 3; ++arm) {
        cairo_new_path(cr);
        // Three arms 120° apart, turned π/6 further each frame. Thanks to the three-fold symmetry,
        // the swirl looks the same every 4 frames (4 × π/6 = 2π/3).
        const double base = arm * 2 * kPi / 3 + frame * kPi / 6;
        // Each arm turns 3 radians while its radius grows from 2 to 2 + w/2, sampled every 0.05 of
        // its length.
        for (double t = 0; t <= 1.0; t += 0.05) {
            const double a = base + t * 3.0;
            const double r = 2 + t * (w / 2);
            cairo_line_to(cr, std::cos(a) * r, std::sin(a) * r);
        }
        setColour(cr, 0xffffff, 0.7);
        cairo_set_line_width(cr, 1.8);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
    // Three sparkles near the rim, moving 0.9 radians around per frame.
    for (int i = 0; i < 3; ++i) {
        const double a = frame * 0.9 + i * 2.1;
        starPath(cr, cx + std::cos(a) * (w / 2 - 5), cy + std::sin(a) * (h / 2 - 8), 2.2, 0.8, 4);
        setColour(cr, 0xffffff, 0.9);
        cairo_fill(cr);
    }
}

void drawFlameColumn(cairo_t* cr, double w, double h, int frame)
{
    // The sway repeats every 4 frames, and the flame top alternates between y = 3 and y = 7 on
    // even and odd frames.
    const double sway[] = {0, 1.5, -1, 0.8};
    // One tongue: a teardrop rising from the bottom edge with a half-width of half at its base.
    // Its tip sits at top, shifted by the frame's sway × 1.5.
    auto tongue = [&](double half, double top, uint32_t c, double alpha) {
        const double s = sway[frame % 4];
        cairo_new_path(cr);
        cairo_move_to(cr, w / 2 - half, h);
        cairo_curve_to(cr, w / 2 - half * 1.1, h * 0.55, w / 2 - half * 0.3 + s, top + h * 0.2, w / 2 + s * 1.5, top);
        cairo_curve_to(cr, w / 2 + half * 0.4 + s, top + h * 0.25, w / 2 + half * 1.1, h * 0.55, w / 2 + half, h);
        cairo_close_path(cr);
        setColour(cr, c, alpha);
        cairo_fill(cr);
    };
    const double top = 3 + (frame % 2) * 4;
    // Four layers drawn back to front, each narrower and 12 to 14 lower than the last: red,
    // orange, yellow, then a nearly opaque white core.
    tongue(w / 2 - 1.5, top, 0xff4a1a, 0.95);
    tongue(w * 0.33, top + 12, 0xff9a1a, 1.0);
    tongue(w * 0.18, top + 26, 0xffe86a, 1.0);
    tongue(w * 0.08, top + 40, 0xffffff, 0.9);
}

void drawNozzle(cairo_t* cr, double w, double h)
{
    // Body, then a dark mouth along the top with a glowing orange line, and two rivets.
    roundedRectPath(cr, 1, 2, w - 2, h - 3, 2);
    fillVertical(cr, 2, 0x8a93a8, h, 0x4a5062, colour::ink, 1.6);
    roundedRectPath(cr, 6, 1, w - 12, 4, 1.5);
    fillOutline(cr, 0x3a1a10, colour::ink, 1.0);
    strokeLine(cr, 8, 3, w - 8, 3, 0xff7a2a, 1.2, 0.9);
    for (double x : {4.0, w - 4}) {
        cairo_new_path(cr);
        cairo_arc(cr, x, h * 0.65, 1.2, 0, 2 * kPi);
        setColour(cr, 0xd8dde6);
        cairo_fill(cr);
    }
}

void drawAccelerator(cairo_t* cr, double w, double h, int frame)
{
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, 0x4a5062, h, 0x30343f);
    // Chevrons 16 apart moving 4 units to the right per frame.
    for (double x = -32 + frame * 4; x < w + 16; x += 16) {
        // The loop start moves 4 per frame, so four frames cover one 16-unit spacing and a 4-frame
        // strip loops without a jump. Starting at −32 keeps the left edge covered in every frame.
        // Each chevron is 12 wide and spans y 8 to 24.
        const double c[] = {x, 8, x + 6, 8, x + 12, 16, x + 6, 24, x, 24, x + 6, 16};
        polygonPath(cr, c, 6);
        setColour(cr, colour::gold);
        cairo_fill(cr);
    }
    // Rails 4 high at the top and bottom. The ink line sits on the rail's inner side: y = 4 for
    // the top rail and y = h − 4 for the bottom one.
    for (double y : {0.0, h - 4}) {
        cairo_new_path(cr);
        cairo_rectangle(cr, 0, y, w, 4);
        fillVertical(cr, y, 0xd8dde6, y + 4, 0x8a93a8);
        strokeLine(cr, 0, y + (y > 0 ? 0 : 4), w, y + (y > 0 ? 0 : 4), colour::ink, 1.0);
    }
}

void drawNoJump(cairo_t* cr, double w, double h, int frame)
{
    // Fill opacity grows by 0.08 per frame: 0.35 at frame 0 and 0.59 at frame 3.
    const double pulse = 0.35 + 0.08 * frame;
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    setColour(cr, 0xb05cff, pulse);
    cairo_fill(cr);
    // Diagonal stripes that move with the frame, repeating every 8 units.
    cairo_save(cr);
    // White stripes at 45°, 3 wide and every 8 units, shifted 1.6 per frame and clipped to the
    // frame.
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_clip(cr);
    for (double d = -40 + frame * 1.6; d < 40; d += 8) {
        const double q[] = {d, 0, d + 3, 0, d + 3 + h, h, d + h, h};
        polygonPath(cr, q, 4);
        setColour(cr, 0xffffff, 0.18);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    // An up arrow crossed out.
    const double cx = w / 2;
    const double cy = h / 2;
    // An up arrow, crossed by a red diagonal drawn after it.
    const double a[] = {cx, cy - 9, cx + 6, cy - 2, cx + 2.2, cy - 2, cx + 2.2, cy + 8,
                        cx - 2.2, cy + 8, cx - 2.2, cy - 2, cx - 6, cy - 2};
    polygonPath(cr, a, 7);
    fillOutline(cr, colour::white, 0x4a1a80, 1.0, 0.9);
    strokeLine(cr, cx - 8, cy + 8, cx + 8, cy - 8, 0xff3060, 2.6, 0.95);
}

void drawSlime(cairo_t* cr, double w, double h, int frame)
{
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    setColour(cr, 0x5bd63a, 0.78);
    cairo_fill(cr);
    // The fixed seed restarts on every call, so every frame gets the same bubble x, start y and
    // radius; only the frame offset moves them.
    Rng rng(5);
    for (int i = 0; i < 5; ++i) {
        const double x = rng.uniform(5, w - 5);
        const double y0 = rng.uniform(6, h - 6);
        // Bubbles rise 3 per frame and wrap within 3 to h − 3. Example: with h = 32 and y0 = 20,
        // frame 0 gives fmod(52, 26) + 3 = 3, frame 1 gives 26 and frame 2 gives 23.
        const double y = std::fmod(y0 - frame * 3.0 + h, h - 6) + 3;
        const double r = rng.uniform(1.3, 2.6);
        cairo_new_path(cr);
        cairo_arc(cr, x, y, r, 0, 2 * kPi);
        setColour(cr, 0xd8ffb0, 0.85);
        cairo_fill_preserve(cr);
        setColour(cr, 0x2f8a1a, 0.7);
        cairo_set_line_width(cr, 0.7);
        cairo_stroke(cr);
    }
    // The highlight slides one unit right per frame.
    ellipsePath(cr, w * 0.3 + frame, h * 0.3, 4, 1.6);
    setColour(cr, 0xffffff, 0.35);
    cairo_fill(cr);
}

// Enemies face left; `step` animates their walk.
void drawBanBan(cairo_t* cr, double w, double h, int step)
{
    // Odd steps lower the body, spikes and face by one unit.
    const double bob = (step % 2) ? 1.0 : 0.0;
    // Spiky back.
    for (int i = 0; i < 5; ++i) {
        // Five spikes along the upper-left of the body, at angles 1.05π to 1.85π and radius 10
        // from just right of centre, each pointing 6 outward.
        const double a = kPi * (1.05 + i * 0.2);
        const double bx = w / 2 + 2 + std::cos(a) * 10;
        const double by = h * 0.6 + bob + std::sin(a) * 10;
        const double t[] = {bx - 3, by + 2, bx + std::cos(a) * 6, by + std::sin(a) * 6, bx + 3, by + 2};
        polygonPath(cr, t, 3);
        fillOutline(cr, 0x5a2a8a, colour::ink, 1.0);
    }
    // The feet alternate between x 11 and 19 and x 9 and 21 on even and odd steps.
    const double fx[2] = {step % 2 ? 9.0 : 11.0, step % 2 ? 21.0 : 19.0};
    for (double x : fx) {
        ellipsePath(cr, x, h - 3, 3.5, 2.2);
        fillOutline(cr, 0x3a1a5a, colour::ink, 1.0);
    }
    ellipsePath(cr, w / 2 + 1, h * 0.6 + bob, 12, 9.5);
    fillVertical(cr, h * 0.3, 0xb06cf0, h, 0x7a3ac0, colour::ink, 1.5);
    // Angry face looking left.
    for (double ex : {9.0, 15.0}) {
        // The eyes sit at fixed x 9 and 15, left of the body's centre, with pupils 0.9 further
        // left, so the face looks left.
        ellipsePath(cr, ex, h * 0.52 + bob, 2.6, 3.0);
        fillOutline(cr, colour::white, colour::ink, 0.8);
        cairo_new_path(cr);
        cairo_arc(cr, ex - 0.9, h * 0.54 + bob, 1.3, 0, 2 * kPi);
        setColour(cr, colour::ink);
        cairo_fill(cr);
    }
    strokeLine(cr, 6.5, h * 0.38 + bob, 11.5, h * 0.44 + bob, colour::ink, 1.3);
    strokeLine(cr, 17.5, h * 0.38 + bob, 12.5, h * 0.44 + bob, colour::ink, 1.3);
    const double teeth[] = {7, h * 0.72 + bob, 9, h * 0.8 + bob, 11, h * 0.72 + bob, 13, h * 0.8 + bob, 15, h * 0.72 + bob};
    cairo_new_path(cr);
    for (int i = 0; i < 5; ++i)
        cairo_line_to(cr, teeth[2 * i], teeth[2 * i + 1]);
    setColour(cr, colour::white);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
}

void drawShark(cairo_t* cr, double w, double h, int step)
{
    // Step 0 raises the tail by 2.5, step 1 leaves it level and step 2 lowers it by 2.5.
    const double tail = (step - 1) * 2.5;
    // Tail on the right.
    const double t[] = {w - 14, h * 0.5, w - 2, h * 0.5 - 10 + tail, w - 5, h * 0.5, w - 2, h * 0.5 + 9 + tail};
    polygonPath(cr, t, 4);
    fillOutline(cr, 0x6a86b0, colour::ink, 1.4);
    // Dorsal fin.
    const double f[] = {w * 0.42, h * 0.3, w * 0.55, 2, w * 0.62, h * 0.3};
    polygonPath(cr, f, 3);
    fillOutline(cr, 0x6a86b0, colour::ink, 1.4);
    // Body.
    cairo_new_path(cr);
    // The body runs from the snout at the left to the tail root at w − 12, then gets a pale belly
    // shape.
    cairo_move_to(cr, 3, h * 0.55);
    cairo_curve_to(cr, 8, h * 0.2, w * 0.6, h * 0.18, w - 12, h * 0.5);
    cairo_curve_to(cr, w * 0.6, h * 0.9, 8, h * 0.9, 3, h * 0.55);
    cairo_close_path(cr);
    fillVertical(cr, h * 0.2, 0x9ab4dc, h * 0.9, 0x5a78a6, colour::ink, 1.6);
    cairo_new_path(cr);
    cairo_move_to(cr, 6, h * 0.62);
    cairo_curve_to(cr, 14, h * 0.84, w * 0.5, h * 0.84, w * 0.62, h * 0.66);
    cairo_curve_to(cr, w * 0.45, h * 0.72, 14, h * 0.72, 6, h * 0.62);
    setColour(cr, 0xf2f6ff);
    cairo_fill(cr);
    // Teeth and eye.
    cairo_new_path(cr);
    // The mouth zigzags between 0.6 h and 0.7 h in five steps of 3.2.
    cairo_move_to(cr, 6, h * 0.6);
    for (int i = 0; i < 5; ++i) {
        cairo_line_to(cr, 8 + i * 3.2, h * (i % 2 ? 0.6 : 0.7));
    }
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    ellipsePath(cr, 13, h * 0.42, 2.6, 2.6);
    fillOutline(cr, colour::white, colour::ink, 0.8);
    cairo_new_path(cr);
    cairo_arc(cr, 12.2, h * 0.43, 1.2, 0, 2 * kPi);
    setColour(cr, colour::ink);
    cairo_fill(cr);
    strokeLine(cr, 10, h * 0.3, 16, h * 0.34, colour::ink, 1.2);
    for (int i = 0; i < 3; ++i)
        strokeLine(cr, w * 0.35 + i * 3, h * 0.45, w * 0.35 + i * 3 - 1, h * 0.6, 0x3a5a86, 0.9);
}

void drawHerpDerp(cairo_t* cr, double w, double h, int step)
{
    // A googly-eyed caterpillar crawling left.
    const int segs = 5;
    // Segments are drawn from the tail (i = 4) to the head (i = 0), so each one overlaps the one
    // behind it; they shrink toward the tail.
    for (int i = segs - 1; i >= 0; --i) {
        const double x = 10 + i * (w - 18) / (segs - 1);
        // Each segment's lift follows a sine of its index plus step, so changing step sends a wave
        // along the body.
        const double lift = std::sin((i + step) * 1.3) * 2.0;
        ellipsePath(cr, x, h * 0.62 - lift, 8 - i * 0.4, 7.5 - i * 0.3);
        // The head segment is yellow, the others green.
        fillVertical(cr, h * 0.3, i == 0 ? 0xffe14a : 0xa8e04a, h, i == 0 ? 0xf0b020 : 0x5fae2a,
                     colour::ink, 1.3);
        ellipsePath(cr, x, h - 2.5, 2.2, 1.5);
        setColour(cr, colour::ink);
        cairo_fill(cr);
    }
    // The head's lift (i = 0), reused so the eyes and antenna move with the head.
    const double lift = std::sin(step * 1.3) * 2.0;
    // Mismatched googly eyes.
    const double eyes[][3] = {{6, h * 0.32, 4.2}, {13, h * 0.28, 3.2}};
    // Two eyes of different sizes; the pupils sit low-left and shift 0.5 right per step.
    for (const auto& e : eyes) {
        cairo_new_path(cr);
        cairo_arc(cr, e[0], e[1] - lift, e[2], 0, 2 * kPi);
        fillOutline(cr, colour::white, colour::ink, 1.0);
        cairo_new_path(cr);
        cairo_arc(cr, e[0] - e[2] * 0.35 + step * 0.5, e[1] - lift + e[2] * 0.3, e[2] * 0.45, 0, 2 * kPi);
        setColour(cr, colour::ink);
        cairo_fill(cr);
    }
    strokeLine(cr, 4, h * 0.75 - lift, 9, h * 0.72 - lift, colour::ink, 1.2);
    strokeLine(cr, 9, h * 0.1 - lift + 2, 11, h * 0.22 - lift, colour::ink, 1.0);
    cairo_new_path(cr);
    cairo_arc(cr, 8.5, h * 0.1 - lift + 1.6, 1.4, 0, 2 * kPi);
    setColour(cr, colour::red);
    cairo_fill(cr);
}

void drawExplosion(cairo_t* cr, double w, double h, int frame)
{
    const double cx = w / 2;
    const double cy = h / 2;
    // Frame 0 is a white-hot flash, frame 1 a fireball, and any later frame grey smoke.
    if (frame == 0) {
        starPath(cr, cx, cy, 22, 9, 10, 0.2);
        fillOutline(cr, 0xfff3a0, 0xff7a1a, 2.0);
        starPath(cr, cx, cy, 12, 5, 8);
        setColour(cr, colour::white);
        cairo_fill(cr);
    } else if (frame == 1) {
        starPath(cr, cx, cy, 30, 18, 12, 0.1);
        fillOutline(cr, 0xff7a1a, 0xb83010, 2.2);
        starPath(cr, cx, cy, 21, 12, 10, 0.4);
        setColour(cr, 0xffc93c);
        cairo_fill(cr);
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, 9, 0, 2 * kPi);
        setColour(cr, 0xfff8d0);
        cairo_fill(cr);
    } else {
        const double puffs[][3] = {{0, 0, 14}, {-13, 5, 10}, {13, 4, 11}, {-6, -12, 10}, {8, -11, 9}, {0, 13, 9}};
        // The puffs are separate sub-paths. The same stroke-then-refill trick as in drawBone
        // leaves only the outer outline of the cloud.
        cairo_new_path(cr);
        for (const auto& p : puffs) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + p[0], cy + p[1], p[2], 0, 2 * kPi);
        }
        cairo_path_t* path = cairo_copy_path(cr);
        setColour(cr, 0x5a5a6a, 0.8);
        cairo_set_line_width(cr, 2.5);
        cairo_stroke(cr);
        cairo_append_path(cr, path);
        setColour(cr, 0xb8b8c4);
        cairo_fill(cr);
        cairo_path_destroy(path);
        // Five embers at radius 24, 1.3 radians apart.
        for (int i = 0; i < 5; ++i) {
            const double a = i * 1.3;
            cairo_new_path(cr);
            cairo_arc(cr, cx + std::cos(a) * 24, cy + std::sin(a) * 24, 2.4, 0, 2 * kPi);
            setColour(cr, 0xff9a1a);
            cairo_fill(cr);
        }
    }
}

void drawSplash(cairo_t* cr, double w, double h, int frame)
{
    // Drops rise with the first frames and fall back; the crown shrinks.
    const double t = frame / 4.0;
    // t runs from 0 to 1 over frames 0 to 4. The crown's half-width is 32 at frame 0, 19 at frame
    // 2 and 6 at frame 4, and its opacity drops by 0.4 over the same span.
    const double crown = (1.0 - t) * 26 + 6;
    cairo_new_path(cr);
    cairo_move_to(cr, w / 2 - crown, h - 2);
    // Seven points across the crown; odd ones reach 0.9 crown high, even ones 0.35.
    for (int i = 0; i <= 6; ++i) {
        const double x = w / 2 - crown + i * crown / 3;
        const double y = h - 2 - (i % 2 ? crown * 0.9 : crown * 0.35);
        cairo_line_to(cr, x, y);
    }
    cairo_line_to(cr, w / 2 + crown, h - 2);
    cairo_close_path(cr);
    setColour(cr, 0x7cc8ff, 0.85 - t * 0.4);
    cairo_fill_preserve(cr);
    setColour(cr, 0x1058a8, 0.9 - t * 0.4);
    cairo_set_line_width(cr, 1.4);
    cairo_stroke(cr);
    // The fixed seed gives each drop the same direction, speed and size in every frame.
    Rng rng(31);
    for (int i = 0; i < 7; ++i) {
        const double dx = rng.uniform(-1, 1);
        const double speed = rng.uniform(0.7, 1.0);
        // Sideways spread grows from 8 to 30 units as t goes from 0 to 1.
        const double x = w / 2 + dx * (8 + t * 22);
        // Height factor: frame 0 gives sin(0.15π) ≈ 0.45, frame 1 ≈ 0.99 and frame 2 ≈ 0.71. From
        // frame 3 the clamp gives sin(π) = 0. The t² × 14 term pulls drops further down, and min
        // keeps them above h − 4.
        const double arc = std::sin(kPi * std::min(1.0, t * 1.2 + 0.15));
        const double y = h - 8 - arc * speed * (h - 18) + t * t * 14;
        const double r = rng.uniform(1.6, 3.0) * (1.0 - t * 0.3);
        ellipsePath(cr, x, std::min(y, h - 4), r, r * 1.3);
        setColour(cr, 0xd8f0ff, 0.95);
        cairo_fill_preserve(cr);
        setColour(cr, 0x1058a8, 0.9);
        cairo_set_line_width(cr, 0.9);
        cairo_stroke(cr);
    }
}

void drawWaterLayer(cairo_t* cr, double w, double h, bool front)
{
    // The surface waves repeat eight times across, so the strip tiles; the
    // lowest row has exactly the fill colour drawn under it.
    const double alpha = front ? 82.0 / 255.0 : 1.0;
    // The crest line oscillates around y = 9 with amplitude 3 and period 32. The front layer is
    // shifted half a period, so its waves sit between the back layer's. The front layer's opacity
    // is 82/255; the back layer is opaque.
    auto crest = [&](double x) { return 9.0 + 3.0 * std::sin(2 * kPi * x / 32.0 + (front ? kPi : 0)); };
    cairo_new_path(cr);
    // Water fills from the crest line to past the bottom. It shades from y = 5 to h − 6, and in
    // the front layer the top stop's opacity is alpha × 1.6.
    cairo_move_to(cr, -1, h + 1);
    for (double x = -1; x <= w + 1; x += 0.5)
        cairo_line_to(cr, x, crest(x));
    cairo_line_to(cr, w + 1, h + 1);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 5, 0, h - 6);
    addStop(p, 0, lighter(colour::water, 0.45), front ? alpha * 1.6 : 1.0);
    addStop(p, 1, colour::water, alpha);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_new_path(cr);
    for (double x = -1; x <= w + 1; x += 0.5)
        cairo_line_to(cr, x, crest(x) + 0.5);
    setColour(cr, 0xe8f8ff, front ? 0.75 : 1.0);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    // Foam flecks between the crests.
    for (double x = 8; x < w; x += 32) {
        // Foam every 32 units, at x + 4 and 4 below the crest there. Example: x = 8 puts it at 12,
        // with the back layer's crest ≈ 11.1, so the fleck is at y ≈ 15.1.
        ellipsePath(cr, x + 4, crest(x + 4) + 4, 3, 0.9);
        setColour(cr, colour::white, front ? 0.5 : 0.7);
        cairo_fill(cr);
    }
}

void drawSpawner(cairo_t* cr, double w, double h)
{
    // A big green pipe rising from the ground with a creature peeking out.
    roundedRectPath(cr, 18, 40, w - 36, h - 42, 4);
    // Pipe body from y = 40 down; a pale stripe along its left gives it shine.
    fillOutline(cr, 0x3fb04a, colour::ink, 2.5);
    cairo_new_path(cr);
    cairo_rectangle(cr, 24, 42, 10, h - 46);
    setColour(cr, 0x8ae07a, 0.8);
    cairo_fill(cr);
    // The rim spans y 22 to 44, and its dark opening is centred at y = 26.
    roundedRectPath(cr, 8, 22, w - 16, 22, 5);
    fillVertical(cr, 22, 0x6ad86a, 44, 0x2f9a3a, colour::ink, 2.5);
    ellipsePath(cr, w / 2, 26, w / 2 - 14, 6);
    fillOutline(cr, 0x1a2a1a, colour::ink, 1.5);
    cairo_save(cr);
    // The creature is clipped to the rows above y = 27, just past the opening's centre, so it
    // seems to rise out of the pipe rather than cover the rim.
    cairo_rectangle(cr, 0, 0, w, 27);
    cairo_clip(cr);
    cairo_translate(cr, w / 2 - 16, -8);
    drawCreature(cr, "quorble", Pose::Jump, 0);
    cairo_restore(cr);
    // A plus sign on the pipe.
    roundedRectPath(cr, w / 2 - 11, 62, 22, 7, 2);
    fillOutline(cr, colour::white, colour::ink, 1.5);
    // Two outlined bars make the plus. The horizontal bar's middle is then refilled white, hiding
    // the vertical bar's outline where the two cross.
    roundedRectPath(cr, w / 2 - 3.5, 54.5, 7, 22, 2);
    fillOutline(cr, colour::white, colour::ink, 1.5);
    roundedRectPath(cr, w / 2 - 10.2, 62.8, 20.4, 5.4, 1.5);
    setColour(cr, colour::white);
    cairo_fill(cr);
}

void drawTrampoline(cairo_t* cr, double w, double h)
{
    for (double x : {6.0, w - 6}) {
        // The legs splay outward by 2 at the bottom and are stroked in ink and then grey, for an
        // outline.
        strokeLine(cr, x, h * 0.45, x + (x < w / 2 ? -2 : 2), h - 2, colour::ink, 4.0);
        strokeLine(cr, x, h * 0.45, x + (x < w / 2 ? -2 : 2), h - 2, 0x8a93a8, 2.0);
    }
    // Three springs, each a four-segment zigzag from 0.45 h down through half the height.
    for (double x : {15.0, w / 2, w - 15}) {
        cairo_new_path(cr);
        cairo_move_to(cr, x, h * 0.45);
        for (int i = 1; i <= 4; ++i)
            cairo_line_to(cr, x + (i % 2 ? 3 : -3), h * 0.45 + i * (h * 0.5) / 4);
        setColour(cr, 0x5a6276);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
    // A blue mat with a pale highlight, then the base bar drawn last.
    ellipsePath(cr, w / 2, h * 0.38, w / 2 - 2, h * 0.22);
    fillVertical(cr, h * 0.15, 0x5ac8ff, h * 0.6, 0x2a78d0, colour::ink, 2.0);
    ellipsePath(cr, w / 2, h * 0.32, w / 2 - 8, h * 0.08);
    setColour(cr, colour::white, 0.5);
    cairo_fill(cr);
    roundedRectPath(cr, 3, h - 4, w - 6, 3.5, 1.5);
    fillOutline(cr, 0x5a6276, colour::ink, 1.0);
}

// ------------------------------------------------------------ power-ups ----

void drawAirTank(cairo_t* cr, double w, double h)
{
    // The tank is a rounded body 14 wide, with a valve on top, a hose curving down the right, a
    // gold band and a highlight.
    roundedRectPath(cr, w / 2 - 7, 7, 14, h - 10, 6);
    fillVertical(cr, 7, 0x5ab8ff, h, 0x2a6ad0, colour::ink, 1.6);
    roundedRectPath(cr, w / 2 - 2.5, 2, 5, 6, 1);
    fillOutline(cr, 0xc8ccd6, colour::ink, 1.2);
    cairo_new_path(cr);
    cairo_move_to(cr, w / 2 + 2.5, 4);
    cairo_curve_to(cr, w / 2 + 10, 4, w / 2 + 10, 14, w / 2 + 8, 20);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    roundedRectPath(cr, w / 2 - 7, h * 0.45, 14, 4, 1);
    setColour(cr, colour::gold);
    cairo_fill(cr);
    highlight(cr, w / 2 - 3.5, h * 0.4, 1.5, 6, 0.6);
}

void drawAlcohol(cairo_t* cr, double w, double h)
{
    // 31 wide: the first column is shared with the door.
    cairo_new_path(cr);
    // The bottle is a neck 6 wide widening to a body 18 wide from y = 18. A label with a red cross
    // and a red cap follow.
    cairo_move_to(cr, w / 2 - 3, 2);
    cairo_line_to(cr, w / 2 + 3, 2);
    cairo_line_to(cr, w / 2 + 3, 10);
    cairo_curve_to(cr, w / 2 + 9, 12, w / 2 + 9, 14, w / 2 + 9, 18);
    cairo_line_to(cr, w / 2 + 9, h - 3);
    cairo_line_to(cr, w / 2 - 9, h - 3);
    cairo_line_to(cr, w / 2 - 9, 18);
    cairo_curve_to(cr, w / 2 - 9, 14, w / 2 - 9, 12, w / 2 - 3, 10);
    cairo_close_path(cr);
    fillVertical(cr, 2, 0x9a5a2a, h, 0x5a2a10, colour::ink, 1.6);
    roundedRectPath(cr, w / 2 - 7, 17, 14, 9, 1.5);
    fillOutline(cr, 0xfff1c8, colour::ink, 0.8);
    strokeLine(cr, w / 2 - 4, 19, w / 2 + 4, 24, colour::red, 1.3);
    strokeLine(cr, w / 2 - 4, 24, w / 2 + 4, 19, colour::red, 1.3);
    roundedRectPath(cr, w / 2 - 3.2, 1, 6.4, 3, 1);
    fillOutline(cr, colour::red, colour::ink, 0.8);
    highlight(cr, w / 2 - 5, h * 0.72, 1.2, 3.5, 0.5);
}

void drawBurger(cairo_t* cr, double w, double h)
{
    // Top bun, sesame seeds, a zigzag lettuce edge, patty, cheese strip and bottom bun, drawn top
    // to bottom, each over the last.
    cairo_new_path(cr);
    cairo_move_to(cr, 3, h * 0.48);
    cairo_curve_to(cr, 3, 4, w - 3, 4, w - 3, h * 0.48);
    cairo_close_path(cr);
    fillVertical(cr, 4, 0xffc46a, h * 0.48, 0xd98a2a, colour::ink, 1.5);
    for (int i = 0; i < 4; ++i) {
        ellipsePath(cr, 9 + i * 4.6, 10 + (i % 2) * 3, 1.0, 0.6);
        setColour(cr, 0xfff6d8);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, 2, h * 0.5);
    for (double x = 2; x <= w - 2; x += 4)
        cairo_line_to(cr, x, h * 0.5 + ((int(x) / 4) % 2 ? 2.6 : 0.4));
    cairo_line_to(cr, w - 2, h * 0.56);
    cairo_line_to(cr, 2, h * 0.56);
    cairo_close_path(cr);
    fillOutline(cr, 0x6ad84a, colour::ink, 1.0);
    roundedRectPath(cr, 3, h * 0.55, w - 6, 6, 3);
    fillOutline(cr, 0x7a3a1a, colour::ink, 1.3);
    roundedRectPath(cr, 3, h * 0.55 + 5, w - 6, 2.6, 1.2);
    setColour(cr, colour::gold);
    cairo_fill(cr);
    roundedRectPath(cr, 4, h * 0.72, w - 8, h * 0.2, 4);
    fillVertical(cr, h * 0.72, 0xffc46a, h * 0.92, 0xd98a2a, colour::ink, 1.5);
}

void drawClubMate(cairo_t* cr, double w, double h)
{
    // A fizzy soda bottle, kept right of the goal's last ten columns, which
    // this picture shares.
    const double cx = 20.0;
    // The bottle is always centred at x = 20, whatever the frame width. With a body half-width of
    // 7 it spans x 13 to 27.
    cairo_new_path(cr);
    cairo_move_to(cr, cx - 2.5, 2);
    cairo_line_to(cr, cx + 2.5, 2);
    cairo_line_to(cr, cx + 2.5, 9);
    cairo_curve_to(cr, cx + 7, 11, cx + 7, 13, cx + 7, 17);
    cairo_line_to(cr, cx + 7, h - 3);
    cairo_line_to(cr, cx - 7, h - 3);
    cairo_line_to(cr, cx - 7, 17);
    cairo_curve_to(cr, cx - 7, 13, cx - 7, 11, cx - 2.5, 9);
    cairo_close_path(cr);
    fillVertical(cr, 2, 0xffe27a, h, 0xe8a820, colour::ink, 1.6);
    roundedRectPath(cr, cx - 6, 16, 12, 9, 1.5);
    fillOutline(cr, 0x3a6ad0, colour::ink, 0.8);
    starPath(cr, cx, 20.5, 3.2, 1.4, 5);
    setColour(cr, colour::white);
    cairo_fill(cr);
    roundedRectPath(cr, cx - 3, 1, 6, 3, 1);
    fillOutline(cr, 0x3a6ad0, colour::ink, 0.8);
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, cx - 3 + i * 3, h - 7 - i * 2.5, 0.9, 0, 2 * kPi);
        setColour(cr, colour::white, 0.8);
        cairo_fill(cr);
    }
    (void)w;
}

void drawPogoIcon(cairo_t* cr, double w, double h)
{
    // Everything is drawn around the frame's centre, tilted 0.35 radians.
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, 0.35);
    roundedRectPath(cr, -1.5, -13, 3, 24, 1);
    fillOutline(cr, 0xc8ccd6, colour::ink, 1.0);
    roundedRectPath(cr, -8, -14, 16, 3.2, 1.5);
    fillOutline(cr, colour::red, colour::ink, 1.0);
    roundedRectPath(cr, -6, 2, 12, 2.6, 1);
    fillOutline(cr, 0x5a6276, colour::ink, 0.9);
    cairo_new_path(cr);
    cairo_move_to(cr, 0, 4.5);
    for (int i = 1; i <= 4; ++i)
        cairo_line_to(cr, i % 2 ? 3.5 : -3.5, 4.5 + i * 2.2);
    cairo_line_to(cr, 0, 14);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    roundedRectPath(cr, -3, 13, 6, 2.6, 1);
    fillOutline(cr, 0x3a3a48, colour::ink, 0.8);
    cairo_restore(cr);
}

void drawSalad(cairo_t* cr, double w, double h)
{
    // Five overlapping leaves alternating between two greens, then two tomatoes, then the bowl
    // drawn over the leaves' lower halves.
    for (int i = 0; i < 5; ++i) {
        ellipsePath(cr, 8 + i * 4, h * 0.45 - (i % 2) * 3, 5, 4);
        fillOutline(cr, i % 2 ? 0x8ae04a : 0x4cb83a, colour::ink, 1.0);
    }
    cairo_new_path(cr);
    cairo_arc(cr, 11, h * 0.36, 2.6, 0, 2 * kPi);
    fillOutline(cr, colour::red, colour::ink, 0.8);
    cairo_new_path(cr);
    cairo_arc(cr, 21, h * 0.4, 2.2, 0, 2 * kPi);
    fillOutline(cr, colour::red, colour::ink, 0.8);
    cairo_new_path(cr);
    cairo_move_to(cr, 2.5, h * 0.48);
    cairo_curve_to(cr, 4, h - 2, w - 4, h - 2, w - 2.5, h * 0.48);
    cairo_close_path(cr);
    fillVertical(cr, h * 0.48, 0xffffff, h, 0xc8d8f0, colour::ink, 1.5);
    strokeLine(cr, 6, h * 0.62, w - 6, h * 0.62, 0x5ab8ff, 1.2);
}

void drawSexUp(cairo_t* cr, double w, double h)
{
    // A heart with the two kinds' colours and a swap arrow.
    cairo_new_path(cr);
    // The heart is built from four curves meeting at the top dip (w/2, 10) and the bottom point.
    cairo_move_to(cr, w / 2, h - 4);
    cairo_curve_to(cr, 2, h * 0.55, 2, 6, w * 0.28, 5);
    cairo_curve_to(cr, w * 0.4, 4.5, w / 2, 8, w / 2, 10);
    cairo_curve_to(cr, w / 2, 8, w * 0.6, 4.5, w * 0.72, 5);
    cairo_curve_to(cr, w - 2, 6, w - 2, h * 0.55, w / 2, h - 4);
    cairo_close_path(cr);
    // Stops at 0.49 and 0.51 give a nearly hard split: pink on the left half and orange on the
    // right, blended over only 2% of w.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    addStop(p, 0.49, 0xff7fbf);
    addStop(p, 0.51, colour::orange);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 1.6);
    cairo_stroke(cr);
    cairo_new_path(cr);
    // A white arc from 0.1π to 1.6π with a triangular tip makes the swap arrow.
    cairo_arc(cr, w / 2, h * 0.5, 5.5, kPi * 0.1, kPi * 1.6);
    setColour(cr, colour::white);
    cairo_set_line_width(cr, 1.8);
    cairo_stroke(cr);
    const double tip[] = {w / 2 + 5.5, h * 0.5 - 4.5, w / 2 + 1, h * 0.5 - 6.5, w / 2 + 3, h * 0.5 - 1.5};
    polygonPath(cr, tip, 3);
    setColour(cr, colour::white);
    cairo_fill(cr);
    highlight(cr, w * 0.28, 9, 2.5, 1.5, 0.6);
}

void drawGlow(cairo_t* cr, double w, double h)
{
    // Opacity falls to zero at radius w/2, so the corners are clear and a square frame shows a
    // round glow.
    cairo_pattern_t* p = cairo_pattern_create_radial(w / 2, h / 2, 1, w / 2, h / 2, w / 2);
    addStop(p, 0, 0xfffbe0, 1.0);
    addStop(p, 0.45, 0xffd060, 0.7);
    addStop(p, 1, 0xff8a20, 0.0);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void drawObjects(cairo_t* cr, const SheetSpec& s)
{
    // one paints frame 0 of a named rect. strip calls paint once per frame of the rect through
    // eachFrame, passing the frame index that the animated drawers use as frame or step.
    auto one = [&](const char* name, auto paint) {
        inFrame(cr, s.rect(name), 0, [&](double w, double h) { paint(w, h); });
    };
    auto strip = [&](const char* name, auto paint) {
        eachFrame(cr, s.rect(name), [&](int i, double w, double h) { paint(i, w, h); });
    };
    strip("accelerator", [&](int i, double w, double h) { drawAccelerator(cr, w, h, i); });
    one("trampoline", [&](double w, double h) { drawTrampoline(cr, w, h); });
    strip("nojump", [&](int i, double w, double h) { drawNoJump(cr, w, h, i); });
    strip("portal", [&](int i, double w, double h) { drawPortal(cr, w, h, i); });
    one("spike", [&](double w, double h) { drawSpikes(cr, w, h); });
    strip("fire_flame", [&](int i, double w, double h) { drawFlameColumn(cr, w, h, i); });
    one("fire_nozzle", [&](double w, double h) { drawNozzle(cr, w, h); });
    strip("banban", [&](int i, double w, double h) { drawBanBan(cr, w, h, i); });
    strip("shark", [&](int i, double w, double h) { drawShark(cr, w, h, i); });
    strip("herpderp", [&](int i, double w, double h) { drawHerpDerp(cr, w, h, i); });
    strip("greenslime", [&](int i, double w, double h) { drawSlime(cr, w, h, i); });
    one("bomb", [&](double w, double h) { drawBomb(cr, w, h); });
    one("bomb_glow", [&](double w, double h) { drawGlow(cr, w, h); });
    strip("explosion", [&](int i, double w, double h) { drawExplosion(cr, w, h, i); });
    // Frame 1 of the switch strip is drawn on; every other frame is off.
    strip("switch", [&](int i, double w, double h) { drawSwitch(cr, w, h, i == 1); });
    // The door draws at its fixed 31 width, ignoring the frame width.
    one("door", [&](double, double h) { drawDoor(cr, h); });
    one("key", [&](double w, double h) { drawKey(cr, w, h); });
    one("lock", [&](double w, double h) { drawLock(cr, w, h); });
    one("spawner", [&](double w, double h) { drawSpawner(cr, w, h); });
    one("airtank", [&](double w, double h) { drawAirTank(cr, w, h); });
    one("burger", [&](double w, double h) { drawBurger(cr, w, h); });
    one("pogostick", [&](double w, double h) { drawPogoIcon(cr, w, h); });
    one("salad", [&](double w, double h) { drawSalad(cr, w, h); });
    one("sexup", [&](double w, double h) { drawSexUp(cr, w, h); });
    one("water_back", [&](double w, double h) { drawWaterLayer(cr, w, h, false); });
    one("water_front", [&](double w, double h) { drawWaterLayer(cr, w, h, true); });
    strip("watersplash", [&](int i, double w, double h) { drawSplash(cr, w, h, i); });
    one("exhaust", [&](double w, double h) { drawFlame(cr, w, h, 0); });

    // The goal, then the two pictures that share a few of its and the door's
    // pixels, painted over a cleared patch.
    one("goal", [&](double, double) { drawRocket(cr); });
    // Clearing the clubmate rect after the goal removes the goal's pixels there, so the shared
    // columns hold only the bottle.
    const ImageRect& mate = s.rect("clubmate");
    clearRect(cr, mate.x, mate.y, mate.w, mate.h);
    one("clubmate", [&](double w, double h) { drawClubMate(cr, w, h); });
    const ImageRect& alc = s.rect("alcohol");
    clearRect(cr, alc.x, alc.y, alc.w, alc.h);
    // The alcohol rect is cleared in full, but the clip from x = 1 keeps the bottle out of its
    // first column.
    inFrame(cr, alc, 0, [&](double w, double h) {
        cairo_rectangle(cr, 1, 0, w - 1, h);
        cairo_clip(cr);
        drawAlcohol(cr, w, h);
    });
}

}  // namespace

// The order matters. The background comes first, then the three tile families. The right sign is
// painted over the ground tiles it shares and supplies the arrow stones those tiles leave out.
// Decorations and objects follow, and the repeated edges are extended last.
void paintEnvironment(cairo_t* cr, const SheetSpec& s)
{
    paintBackground(cr, s);
    // Each family name is the prefix of its pieces' rect names, for example "box_tl".
    paintTileFamily(cr, s, "box", kGround);
    paintTileFamily(cr, s, "movingbox", kPlatform);
    paintTileFamily(cr, s, "bombdoor", kBombWall);
    paintRightSign(cr, s.rect("sign_right"));
    drawDecorations(cr, s);
    drawObjects(cr, s);
    // Last, once every picture is painted: the level repeats the sky and the
    // three hill bands across the screen at the interface scale, and the sky's
    // top and bottom edges show too.
    extendRepeatedEdges(cr, s, s.rect("sky"), true);
    // Each hill band is extended after the sky, with false where the sky passes true.
    for (const char* layer : {"layer_back", "layer_mid", "layer_front"})
        extendRepeatedEdges(cr, s, s.rect(layer), false);
}

}  // namespace images
