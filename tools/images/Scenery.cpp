/*
 * Draws the shared scenery pieces, sky, sun, clouds, hill bands with trees on their crests,
 * mountains, trees, the rocket with its flame and a ground strip, into whatever transform the
 * caller sets, and paints the cloud sheet. Random details come from an Rng built from a seed
 * argument, and the order of the draws fixes the result. drawHillBand and drawCrestTrees both
 * sample hillCrest, which rebuilds its phases from the style's seed at every x, so trees land on
 * the drawn crest. The rocket uses a fixed local frame of about 128 by 250 units that callers
 * translate and scale.
 */
#include "Scenery.h"

#include "Canvas.h"
#include "Painters.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace images {

void drawSky(cairo_t* cr, double x, double y, double w, double h)
{
    cairo_new_path(cr);
    cairo_rectangle(cr, x, y, w, h);
    // The extra stop at 0.55 shapes the blend between skyTop and skyBottom instead of a straight
    // two-colour ramp.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    addStop(p, 0.0, colour::skyTop);
    addStop(p, 0.55, mix(colour::skyTop, colour::skyBottom, 0.6));
    addStop(p, 1.0, colour::skyBottom);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

void drawSun(cairo_t* cr, double cx, double cy, double r)
{
    // The glow fades from alpha 0.7 at 0.8r to 0 at 2.3r, where the filled disc ends.
    cairo_pattern_t* glow = cairo_pattern_create_radial(cx, cy, r * 0.8, cx, cy, r * 2.3);
    addStop(glow, 0, 0xfff6b0, 0.7);
    addStop(glow, 1, 0xfff6b0, 0.0);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r * 2.3, 0, 2 * kPi);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    for (int i = 0; i < 12; ++i) {
        // Twelve rays 30 degrees apart, turned by 0.13 rad; each is a thin triangle whose base
        // spans 0.09 rad either side at 1.15r and whose tip reaches 1.75r, so for r 22 a ray runs
        // from 25.3 to 38.5.
        const double a = i * kPi / 6 + 0.13;
        const double a0 = a - 0.09;
        const double a1 = a + 0.09;
        cairo_new_path(cr);
        cairo_move_to(cr, cx + std::cos(a0) * r * 1.15, cy + std::sin(a0) * r * 1.15);
        cairo_line_to(cr, cx + std::cos(a) * r * 1.75, cy + std::sin(a) * r * 1.75);
        cairo_line_to(cr, cx + std::cos(a1) * r * 1.15, cy + std::sin(a1) * r * 1.15);
        cairo_close_path(cr);
        setColour(cr, 0xffd84a, 0.85);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    // The light centre sits up and left of the disc centre, giving the body a lit side.
    cairo_pattern_t* body = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.3, r * 0.1, cx, cy, r);
    addStop(body, 0, 0xfffbe0);
    addStop(body, 1, 0xffc82e);
    cairo_set_source(cr, body);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(body);
    setColour(cr, 0xf29a1f);
    // The outline width scales with r, at 6% of it.
    cairo_set_line_width(cr, r * 0.06);
    cairo_stroke(cr);
}

void drawCloud(cairo_t* cr, double x, double y, double w, double h, uint32_t seed)
{
    Rng rng(seed);
    struct Puff { double cx, cy, r; };
    std::vector<Puff> puffs;
    // A flat bottom row of small puffs, a big puff in the middle on top and
    // two medium ones beside it.
    const double baseR = h * 0.24;
    // Bottom puffs fill the width at about 1.5 radii each, with at least three: for w 110 and h
    // 48, baseR is 11.52 and 110 / 17.28 gives 6. Centres spread evenly from x + baseR to x + w -
    // baseR.
    const int bottom = std::max(3, int(w / (baseR * 1.5)));
    for (int i = 0; i < bottom; ++i) {
        const double t = (i + 0.5) / bottom;
        puffs.push_back({x + baseR + t * (w - 2 * baseR), y + h - baseR - 1.5,
                         baseR * rng.uniform(0.9, 1.1)});
    }
    const double mid = x + w * rng.uniform(0.45, 0.55);
    puffs.push_back({mid, y + h * 0.45, h * 0.43});
    puffs.push_back({x + w * 0.27, y + h * 0.55, h * rng.uniform(0.3, 0.36)});
    puffs.push_back({x + w * 0.73, y + h * 0.52, h * rng.uniform(0.3, 0.36)});
    // Clouds wider than 2.2 times their height get two more top puffs.
    if (w > h * 2.2) {
        puffs.push_back({x + w * 0.38, y + h * 0.4, h * 0.3});
        puffs.push_back({x + w * 0.62, y + h * 0.38, h * 0.32});
    }
    // Keep every puff inside the box.
    for (Puff& p : puffs) {
        // Each radius is capped at its distance to the box edge less 1.5, room for half the 2.4
        // stroke; a bottom puff sits baseR + 1.5 above the bottom, so a radius drawn as 1.1 baseR
        // is cut to baseR.
        p.r = std::min({p.r, p.cx - x - 1.5, x + w - p.cx - 1.5, p.cy - y - 1.5, y + h - p.cy - 1.5});
    }
    auto path = [&] {
        cairo_new_path(cr);
        for (const Puff& p : puffs) {
            cairo_new_sub_path(cr);
            // The floor of 1 keeps a clamped negative radius from reaching cairo_arc.
            cairo_arc(cr, p.cx, p.cy, std::max(p.r, 1.0), 0, 2 * kPi);
        }
    };
    // Stroking the union first and filling the same path over it hides the inner half of every
    // outline, leaving only the cloud's outer edge.
    path();
    setColour(cr, 0x9cc3e6);
    cairo_set_line_width(cr, 2.4);
    cairo_stroke(cr);
    path();
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, y, 0, y + h);
    addStop(shade, 0.0, 0xffffff);
    addStop(shade, 0.65, 0xffffff);
    addStop(shade, 1.0, 0xdbeaf8);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
}

// Sums three sines at waves, waves + 1 and 2 waves + 1 cycles per period, weighted 0.62, 0.28 and
// 0.12, so v stays within 1.02. The phases are redrawn from s.seed on every call, so a given x
// gives the same crest whichever caller asks.
double hillCrest(const HillStyle& s, double x, double period)
{
    Rng rng(s.seed);
    const double p1 = rng.uniform(0, 2 * kPi);
    const double p2 = rng.uniform(0, 2 * kPi);
    const double p3 = rng.uniform(0, 2 * kPi);
    const double t = 2 * kPi * x / period;
    double v = 0.62 * std::sin(s.waves * t + p1) + 0.28 * std::sin((s.waves + 1) * t + p2) +
               0.12 * std::sin((2 * s.waves + 1) * t + p3);
    // A negative flatFrom turns flattening off; otherwise d is the distance to the flat stretch,
    // also checked one period to either side to cover the wrap.
    if (s.flatFrom >= 0) {
        // Distance from the flat stretch, also across the repeat.
        double d = 1e9;
        for (double shift : {-period, 0.0, period}) {
            const double xx = x + shift;
            if (xx >= s.flatFrom && xx <= s.flatTo)
                d = 0;
            else
                d = std::min(d, std::min(std::abs(xx - s.flatFrom), std::abs(xx - s.flatTo)));
        }
        const double fade = 40.0;
        const double k = std::clamp(d / fade, 0.0, 1.0);
        // Smoothstep over 40 units pulls v to 0 inside the stretch and back to full 40 units away;
        // at d = 20, k = 0.5 and v is halved.
        v *= k * k * (3 - 2 * k);
    }
    return s.baseY + s.amplitude * v;
}

void drawHillBand(cairo_t* cr, double w, double h, const HillStyle& s)
{
    // Samples every unit from -2 to w + 2 with period w, so the band repeats across its own width.
    auto crestPath = [&](double dy) {
        cairo_move_to(cr, -2, hillCrest(s, -2, w) + dy);
        for (double x = -1; x <= w + 2; x += 1)
            cairo_line_to(cr, x, hillCrest(s, x, w) + dy);
    };
    // The gradient starts at the highest crest point found, so the top colour lands on the peak
    // rather than at y 0.
    double top = h;
    for (double x = 0; x <= w; x += 1)
        top = std::min(top, hillCrest(s, x, w));
    cairo_new_path(cr);
    crestPath(0);
    // Running 2 past each side and the bottom avoids seams at the band edges.
    cairo_line_to(cr, w + 2, h + 2);
    cairo_line_to(cr, -2, h + 2);
    cairo_close_path(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, top, 0, h);
    addStop(p, 0, s.top);
    addStop(p, 1, s.bottom);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // A lighter band just under the crest and the crest line itself.
    cairo_new_path(cr);
    // Offsets of 5 and 0.8 put the lighter band below the crest and the rim just on it.
    crestPath(5);
    setColour(cr, lighter(s.top, 0.25), 0.6);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    cairo_new_path(cr);
    crestPath(0.8);
    setColour(cr, s.rim);
    cairo_set_line_width(cr, 2.0);
    cairo_stroke(cr);
}

void drawCrestTrees(cairo_t* cr, double w, const HillStyle& s, double margin, uint32_t leaf,
                    int count, double scale)
{
    // A separate Rng from seed * 7 + 3 leaves hillCrest's phases alone and gives each band its own
    // trees.
    Rng rng(s.seed * 7 + 3);
    for (int i = 0; i < count; ++i) {
        // Trees take count equal slots between the margins, each jittered between 20% and 80% of
        // its slot, so neighbours never swap order; each tree draws its jitter, then its size,
        // then its kind.
        const double x = margin + (w - 2 * margin) * (i + rng.uniform(0.2, 0.8)) / count;
        // Adding 3 sinks the base into the hill.
        const double ground = hillCrest(s, x, w) + 3;
        const double size = scale * rng.uniform(0.7, 1.2);
        if (rng.range(0, 2) == 0) {
            // A bush: three overlapping blobs.
            for (int b = 0; b < 3; ++b) {
                // Three blobs 4.5 size apart, the middle one 2 size higher.
                ellipsePath(cr, x + (b - 1) * size * 4.5, ground - size * (3.5 + (b == 1) * 2),
                            size * 5.5, size * 4.5);
            }
            fillOutline(cr, leaf, darker(leaf, 0.35), 1.2);
        } else {
            // The trunk is 9 size tall, and the crown is centred 13 size up so it overlaps the
            // trunk.
            strokeLine(cr, x, ground, x, ground - size * 9, darker(0x8a5a34, 0.1), size * 2.2);
            ellipsePath(cr, x, ground - size * 13, size * 6, size * 7);
            fillOutline(cr, leaf, darker(leaf, 0.35), 1.2);
            highlight(cr, x - size * 2, ground - size * 16, size * 2, size * 1.6, 0.3);
        }
    }
}

void drawMountains(cairo_t* cr, double w, double h)
{
    // Drawn once, so the range stands on its own: the outer slopes reach the
    // bottom corners and the sides stay clear.
    struct Peak { double x, top, footL, footR; uint32_t c; };
    const Peak peaks[] = {
        {w * 0.24, h * 0.32, 1.0, w * 0.56, 0x9fb0e6},
        {w * 0.52, h * 0.08, w * 0.14, w * 0.9, 0x8b9fe0},
        {w * 0.8, h * 0.28, w * 0.46, w - 1.0, 0xa2b4ea},
    };
    for (const Peak& p : peaks) {
        const double l = p.x - p.footL;
        const double r = p.footR - p.x;
        cairo_new_path(cr);
        // Each peak climbs from its left foot to a rounded tip 6 units either side of p.x and
        // falls to its right foot, closed below h so its base is hidden; later peaks overlap
        // earlier ones.
        cairo_move_to(cr, p.footL, h + 2);
        cairo_curve_to(cr, p.footL + l * 0.45, h * 0.7, p.x - l * 0.15, p.top + 8, p.x - 6, p.top + 2);
        cairo_curve_to(cr, p.x - 2, p.top - 1, p.x + 2, p.top - 1, p.x + 6, p.top + 2);
        cairo_curve_to(cr, p.x + r * 0.15, p.top + 8, p.footR - r * 0.45, h * 0.7, p.footR, h + 2);
        cairo_close_path(cr);
        fillVertical(cr, p.top, p.c, h, mix(p.c, 0xcfe8f0, 0.5), darker(p.c, 0.25), 1.5);
        // Snow cap.
        const double sy = p.top + (h - p.top) * 0.22;
        const double half = std::min(l, r) * 0.45;
        cairo_new_path(cr);
        cairo_move_to(cr, p.x - 6, p.top + 2);
        // Repeats the tip curve exactly, so the cap follows the peak's outline.
        cairo_curve_to(cr, p.x - 2, p.top - 1, p.x + 2, p.top - 1, p.x + 6, p.top + 2);
        cairo_line_to(cr, p.x + half * 0.5, sy);
        cairo_line_to(cr, p.x + half * 0.18, sy - 5);
        cairo_line_to(cr, p.x - 2, sy + 3);
        cairo_line_to(cr, p.x - half * 0.22, sy - 4);
        cairo_line_to(cr, p.x - half * 0.5, sy);
        cairo_close_path(cr);
        fillOutline(cr, 0xf7fbff, darker(p.c, 0.2), 1.0);
    }
}

void drawRoundTree(cairo_t* cr, double x, double y, double w, double h, uint32_t seed)
{
    Rng rng(seed);
    const double trunkW = w * 0.2;
    cairo_new_path(cr);
    // The trunk narrows from 1.4 trunkW at the ground to 0.9 trunkW where the canopy begins.
    cairo_move_to(cr, x + w / 2 - trunkW * 0.7, y + h - 1);
    cairo_curve_to(cr, x + w / 2 - trunkW * 0.4, y + h * 0.75, x + w / 2 - trunkW * 0.5, y + h * 0.55,
                   x + w / 2 - trunkW * 0.45, y + h * 0.45);
    cairo_line_to(cr, x + w / 2 + trunkW * 0.45, y + h * 0.45);
    cairo_curve_to(cr, x + w / 2 + trunkW * 0.5, y + h * 0.55, x + w / 2 + trunkW * 0.4, y + h * 0.75,
                   x + w / 2 + trunkW * 0.7, y + h - 1);
    cairo_close_path(cr);
    fillOutline(cr, 0x9a6236, colour::ink, 1.5);
    // Canopy: overlapping blobs outlined as one shape.
    struct Blob { double cx, cy, r; };
    std::vector<Blob> blobs = {
        {x + w * 0.5, y + h * 0.28, w * 0.36},
        {x + w * 0.3, y + h * 0.38, w * 0.27},
        {x + w * 0.7, y + h * 0.38, w * 0.27},
        {x + w * 0.5, y + h * 0.45, w * 0.3},
    };
    for (Blob& b : blobs) {
        b.cx += rng.uniform(-1, 1);
        // The jitter comes before the clamp, so each blob stays 1.5 inside the left, right and top
        // edges, half the 3-unit stroke; the bottom is not clamped.
        b.r = std::min({b.r, b.cx - x - 1.5, x + w - b.cx - 1.5, b.cy - y - 1.5});
    }
    auto path = [&] {
        cairo_new_path(cr);
        for (const Blob& b : blobs) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, b.cx, b.cy, b.r, 0, 2 * kPi);
        }
    };
    // Stroke and then fill, as in drawCloud, so only the canopy's outer outline shows.
    path();
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 3.0);
    cairo_stroke(cr);
    path();
    cairo_pattern_t* p = cairo_pattern_create_radial(x + w * 0.35, y + h * 0.2, 2, x + w * 0.5,
                                                      y + h * 0.35, w * 0.7);
    addStop(p, 0, 0x9be86a);
    addStop(p, 1, 0x3f9f3a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // A few apples.
    for (int i = 0; i < 3; ++i) {
        // Each apple takes two draws after the four jitter draws.
        ellipsePath(cr, x + w * rng.uniform(0.28, 0.72), y + h * rng.uniform(0.22, 0.5), w * 0.05, w * 0.05);
        fillOutline(cr, colour::red, colour::ink, 0.8);
    }
}

void drawFirTree(cairo_t* cr, double x, double y, double w, double h)
{
    const double cx = x + w / 2;
    cairo_new_path(cr);
    cairo_rectangle(cr, cx - w * 0.08, y + h * 0.8, w * 0.16, h * 0.2 - 1);
    fillOutline(cr, 0x8a5530, colour::ink, 1.5);
    const int layers = 3;
    // Each layer starts 0.2h lower and ends 0.2h lower, overlapping the one above; half-widths are
    // 0.7, 0.85 and 1.0 of (w / 2 - 2), so lower layers spread wider and are drawn over upper
    // ones.
    for (int i = 0; i < layers; ++i) {
        const double top = y + 2 + i * h * 0.2;
        const double bottom = y + h * (0.42 + i * 0.2);
        const double half = (w / 2 - 2) * (0.55 + 0.45 * (i + 1) / layers);
        cairo_new_path(cr);
        cairo_move_to(cr, cx, top);
        cairo_curve_to(cr, cx + half * 0.3, top + (bottom - top) * 0.4, cx + half * 0.8, bottom - 6, cx + half, bottom);
        cairo_curve_to(cr, cx + half * 0.4, bottom - 3, cx - half * 0.4, bottom - 3, cx - half, bottom);
        cairo_curve_to(cr, cx - half * 0.8, bottom - 6, cx - half * 0.3, top + (bottom - top) * 0.4, cx, top);
        cairo_close_path(cr);
        fillVertical(cr, top, 0x5cc46a, bottom, 0x237a45, colour::ink, 1.5);
    }
}

void drawRocket(cairo_t* cr)
{
    // Fins behind the body.
    const double finL[] = {30, 160, 8, 222, 6, 248, 34, 236};
    const double finR[] = {98, 160, 112, 200, 121, 234, 122, 248, 94, 236};
    // Fins come first so the body covers their inner edges.
    polygonPath(cr, finL, 4);
    fillOutline(cr, 0xe8443a, colour::ink, 2.0);
    polygonPath(cr, finR, 5);
    fillOutline(cr, 0xe8443a, colour::ink, 2.0);

    auto body = [&] {
        cairo_new_path(cr);
        cairo_move_to(cr, 64, 10);
        cairo_curve_to(cr, 92, 30, 104, 70, 104, 110);
        cairo_line_to(cr, 104, 214);
        cairo_curve_to(cr, 104, 228, 98, 236, 88, 238);
        cairo_line_to(cr, 40, 238);
        cairo_curve_to(cr, 30, 236, 24, 228, 24, 214);
        cairo_line_to(cr, 24, 110);
        cairo_curve_to(cr, 24, 70, 36, 30, 64, 10);
        cairo_close_path(cr);
    };
    body();
    cairo_pattern_t* shade = cairo_pattern_create_linear(24, 0, 104, 0);
    addStop(shade, 0.0, 0xfdfdff);
    addStop(shade, 0.55, 0xe9edf6);
    addStop(shade, 1.0, 0xb7c0d6);
    cairo_set_source(cr, shade);
    cairo_fill(cr);
    cairo_pattern_destroy(shade);
    // Red nose and a red band, clipped to the body.
    cairo_save(cr);
    body();
    cairo_clip(cr);
    cairo_rectangle(cr, 0, 0, 128, 66);
    cairo_pattern_t* red = cairo_pattern_create_linear(24, 0, 104, 0);
    addStop(red, 0, 0xff6b5c);
    addStop(red, 1, 0xc52c28);
    cairo_set_source(cr, red);
    cairo_fill(cr);
    cairo_rectangle(cr, 0, 150, 128, 10);
    cairo_set_source(cr, red);
    cairo_fill(cr);
    cairo_pattern_destroy(red);
    strokeLine(cr, 0, 66, 128, 66, colour::ink, 1.5);
    strokeLine(cr, 0, 150, 128, 150, colour::ink, 1.2);
    strokeLine(cr, 0, 160, 128, 160, colour::ink, 1.2);
    cairo_restore(cr);
    body();
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 2.5);
    cairo_stroke(cr);
    highlight(cr, 40, 120, 5, 40, 0.55);

    // Porthole with a creature peeking out.
    cairo_new_path(cr);
    cairo_arc(cr, 64, 104, 19, 0, 2 * kPi);
    fillOutline(cr, 0x9aa4b8, colour::ink, 2.0);
    cairo_new_path(cr);
    cairo_arc(cr, 64, 104, 14, 0, 2 * kPi);
    fillVertical(cr, 90, 0x7fd8ff, 118, 0x2f86d6, colour::ink, 1.5);
    cairo_save(cr);
    cairo_new_path(cr);
    // The clip at 13.2, inside the 14 window, shows only the head's top from y 108 down to the
    // glass rim.
    cairo_arc(cr, 64, 104, 13.2, 0, 2 * kPi);
    cairo_clip(cr);
    ellipsePath(cr, 64, 118, 11, 10);
    fillOutline(cr, colour::orange, colour::ink, 1.2);
    for (double ex : {60.5, 67.5}) {
        ellipsePath(cr, ex, 112, 2.8, 3.4);
        fillOutline(cr, colour::white, colour::ink, 0.8);
        ellipsePath(cr, ex + 0.8, 112.5, 1.4, 1.7);
        setColour(cr, 0x1b1530);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    highlight(cr, 58, 97, 4, 2.5, 0.7);

    // Rivets.
    for (int i = 0; i < 6; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, 32 + i * 12.8, 146, 1.2, 0, 2 * kPi);
        setColour(cr, 0x8a93a8);
        cairo_fill(cr);
    }

    // The open door with warm light and a ramp down to the ground.
    cairo_new_path(cr);
    cairo_move_to(cr, 46, 238);
    cairo_line_to(cr, 46, 190);
    cairo_curve_to(cr, 46, 172, 82, 172, 82, 190);
    cairo_line_to(cr, 82, 238);
    cairo_close_path(cr);
    cairo_pattern_t* light = cairo_pattern_create_radial(64, 214, 2, 64, 206, 34);
    addStop(light, 0, 0xfff3b0);
    addStop(light, 1, 0xf0a030);
    cairo_set_source(cr, light);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(light);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 2.2);
    cairo_stroke(cr);
    const double ramp[] = {46, 238, 82, 238, 92, 250, 36, 250};
    polygonPath(cr, ramp, 4);
    fillOutline(cr, 0xa8b0c2, colour::ink, 1.8);
    for (int i = 1; i < 4; ++i)
        strokeLine(cr, 42 + i * 11, 240, 40 + i * 12, 249, 0x7c8497, 1.0);
}

void drawFlame(cairo_t* cr, double w, double h, int flicker)
{
    const double cx = w / 2;
    auto drop = [&](double half, double top, double bottom, uint32_t c, double alpha) {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - half, top);
        cairo_curve_to(cr, cx - half, top + (bottom - top) * 0.5, cx - half * 0.3, bottom - 3, cx, bottom);
        cairo_curve_to(cr, cx + half * 0.3, bottom - 3, cx + half, top + (bottom - top) * 0.5, cx + half, top);
        cairo_curve_to(cr, cx + half * 0.5, top - 1, cx - half * 0.5, top - 1, cx - half, top);
        cairo_close_path(cr);
        setColour(cr, c, alpha);
        cairo_fill(cr);
    };
    // Odd flicker values shorten the outer drop by 1 unit, giving two frames; the inner drops stay
    // fixed and are drawn over it.
    const double wob = flicker % 2 ? 1.0 : 0.0;
    drop(w / 2 - 1, 1, h - 1 - wob, 0xff5a1f, 0.95);
    drop(w * 0.32, 1, h * 0.75, 0xffb52e, 1.0);
    drop(w * 0.16, 1, h * 0.45, 0xfff7c2, 1.0);
}

void drawGroundStrip(cairo_t* cr, double x, double y, double w, double h, uint32_t seed)
{
    Rng rng(seed);
    cairo_new_path(cr);
    // The soil starts 6 below y, so the grass cap, which reaches y + 13, hides its top.
    cairo_rectangle(cr, x, y + 6, w, h - 6);
    fillVertical(cr, y + 6, colour::earth, y + h, colour::earthDark);
    // The pebble count grows with area: a 440 by 50 strip gets 100, placed from y + 14 down.
    for (int i = 0; i < int(w * h / 220); ++i) {
        ellipsePath(cr, x + rng.uniform(0, w), y + rng.uniform(14, h), rng.uniform(1.5, 3.5),
                    rng.uniform(1.2, 2.5));
        setColour(cr, colour::pebble, 0.8);
        cairo_fill(cr);
    }
    cairo_new_path(cr);
    cairo_move_to(cr, x, y + 2);
    // The top edge waves every 6 units and the bottom returns every 8, giving the grass cap a
    // ragged outline.
    for (double xx = x; xx <= x + w; xx += 6)
        cairo_line_to(cr, xx, y + 2 + std::sin(xx * 0.4) * 1.2);
    cairo_line_to(cr, x + w, y + 12);
    for (double xx = x + w; xx >= x; xx -= 8)
        cairo_line_to(cr, xx, y + 11 + std::sin(xx * 0.7) * 2.0);
    cairo_close_path(cr);
    fillVertical(cr, y, colour::grass, y + 13, colour::grassDark, colour::ink, 0);
    strokeLine(cr, x, y + 1.5, x + w, y + 1.5, darker(colour::grassDark, 0.3), 1.5);
}

void paintClouds(cairo_t* cr, const SheetSpec& sheet)
{
    uint32_t seed = 11;
    // The seed starts at 11 and steps by 17 per rect, so each cloud in the sheet gets a different
    // seed.
    for (const ImageRect& r : sheet.rects) {
        inFrame(cr, r, 0, [&](double w, double h) {
            // Kinds 1 and 2 share three rows, so every cloud keeps 4 units
            // clear of its edges.
            drawCloud(cr, 4, 4, w - 8, h - 8, seed);
        });
        seed += 17;
    }
}

}  // namespace images
