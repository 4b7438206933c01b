// Full-screen pictures: the splash screen (empty and filled progress bar) and
// the eight intro slides with the skip button.

#include "Canvas.h"
#include "Creature.h"
#include "Painters.h"
#include "Scenery.h"

#include <cmath>
#include <string>

namespace images {

namespace {

// Slides pick kinds by position: slideGathering uses all ten, slideVillage the first six,
// slideStorm the first five and slideScattered entries 1 to 6.
const char* const kKinds[] = {"quorble", "quorbella", "fat", "diver", "pogo",
                              "evil", "ghost", "wheelquorble", "wheelie", "inverted"};

// Rests the creature's feet on feetY by lifting the origin 64 scaled units; at scale 0.95 and
// feetY 268 the top is 207.2. Facing left shifts by 32 and then mirrors, so a frame 32 units wide
// flips in place.
void creatureAt(cairo_t* cr, const std::string& kind, Pose pose, int frame, double x, double feetY,
                double scale, bool facingLeft = false)
{
    cairo_save(cr);
    cairo_translate(cr, x, feetY - 64 * scale);
    cairo_scale(cr, scale, scale);
    if (facingLeft) {
        cairo_translate(cr, 32, 0);
        cairo_scale(cr, -1, 1);
    }
    drawCreature(cr, kind, pose, frame);
    cairo_restore(cr);
}

// Lifting by 252 scaled units leaves the ramp, which reaches local y 250, just above bottomY; at
// scale 0.82 and bottomY 266 the top lands at 59.36.
void rocketAt(cairo_t* cr, double x, double bottomY, double scale)
{
    cairo_save(cr);
    cairo_translate(cr, x, bottomY - 252 * scale);
    cairo_scale(cr, scale, scale);
    drawRocket(cr);
    cairo_restore(cr);
}

void stars(cairo_t* cr, double w, double h, uint32_t seed, int count)
{
    // Draws come in a fixed order (x, y, radius, then alpha), so changing one draw shifts every
    // later star.
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const double x = rng.uniform(0, w);
        const double y = rng.uniform(0, h);
        const double r = rng.uniform(0.6, 1.8);
        // Radii above 1.4, the top third of the range, become starPath shapes; smaller ones stay
        // round dots.
        if (r > 1.4) {
            starPath(cr, x, y, r * 2.2, r * 0.7, 4);
        } else {
            cairo_new_path(cr);
            cairo_arc(cr, x, y, r, 0, 2 * kPi);
        }
        setColour(cr, 0xfffbe0, rng.uniform(0.6, 1.0));
        cairo_fill(cr);
    }
}

void nightSky(cairo_t* cr, double w, double h)
{
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, 0x121a4a, h, 0x4a3a8a);
}

// Daylight landscape: sky, sun, clouds, two hill bands and a ground strip.
void dayScene(cairo_t* cr, double w, double h, uint32_t seed, double groundY)
{
    // Layers go back to front, each later one covering the earlier.
    drawSky(cr, 0, 0, w, h);
    drawSun(cr, w * 0.12, h * 0.16, 22);
    drawCloud(cr, w * 0.3, h * 0.06, 110, 48, seed + 1);
    drawCloud(cr, w * 0.68, h * 0.14, 90, 40, seed + 2);
    cairo_save(cr);
    // Both bands end 10 units below groundY (groundY - 150 + 160 and groundY - 80 + 90), so their
    // bottoms are hidden under the ground strip.
    cairo_translate(cr, 0, groundY - 150);
    HillStyle back{0x9ad8a0, 0x5fae7a, 0x4d9468, 60, 22, 2, seed + 3};
    drawHillBand(cr, w, 160, back);
    drawCrestTrees(cr, w, back, 20, 0x6cc48a, 6, 1.2);
    cairo_restore(cr);
    cairo_save(cr);
    cairo_translate(cr, 0, groundY - 80);
    HillStyle front{0x78cc5c, 0x3f9a44, 0x2f7a36, 45, 14, 3, seed + 4};
    drawHillBand(cr, w, 90, front);
    cairo_restore(cr);
    // Overhanging 2 units left, right and below leaves no bare sheet edge.
    drawGroundStrip(cr, -2, groundY, w + 4, h - groundY + 2, seed + 5);
}

// The outlined dark pill is always drawn; only a filled bar adds the gradient, stripes and shine.
void progressBar(cairo_t* cr, double x, double y, double w, double h, bool filled)
{
    roundedRectPath(cr, x, y, w, h, h / 2);
    setColour(cr, 0x1a1030, 0.55);
    cairo_fill_preserve(cr);
    setColour(cr, colour::white);
    cairo_set_line_width(cr, 3.0);
    cairo_stroke(cr);
    if (!filled)
        return;
    roundedRectPath(cr, x + 3, y + 3, w - 6, h - 6, (h - 6) / 2);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
    addStop(p, 0, 0xfff27a);
    addStop(p, 0.5, 0xffc93c);
    addStop(p, 1, 0xf08a1a);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // Stripes every 14 units stop 10 short of the right end so none crosses the cap; for the
    // splash bar (x 90, w 300) sx runs 96 to 376, which gives 21 stripes.
    for (double sx = x + 6; sx < x + w - 10; sx += 14) {
        const double q[] = {sx, y + h - 4, sx + 6, y + 4, sx + 10, y + 4, sx + 4, y + h - 4};
        polygonPath(cr, q, 4);
        setColour(cr, colour::white, 0.25);
        cairo_fill(cr);
    }
    roundedRectPath(cr, x + 8, y + 4.5, w - 16, 2.5, 1.2);
    setColour(cr, colour::white, 0.5);
    cairo_fill(cr);
}

// A dark copy offset by 2 and 3 units, with a wider last argument, goes first and forms a shadow.
void title(cairo_t* cr, double cx, double y, double size)
{
    drawText(cr, "QUORBLE", cx + 2, y + 3, size, 0x1a1030, 0x1a1030, size * 0.22);
    drawText(cr, "QUORBLE", cx, y, size, colour::gold, colour::ink, size * 0.16);
}

}  // namespace

void paintSplash(cairo_t* cr, const SheetSpec& sheet, bool filled)
{
    const double w = sheet.width;
    const double h = sheet.height;
    dayScene(cr, w, h, 40, 262);
    rocketAt(cr, 352, 266, 0.82);
    // A crowd marching to the rocket.
    const char* crowd[] = {"quorble", "quorbella", "fat", "diver", "pogo", "quorble", "wheelie"};
    // Seven creatures 40 apart from x 34 to 274; odd ones walk on frame 1, even ones stand, and
    // the fifth is 4 units higher.
    for (int i = 0; i < 7; ++i)
        creatureAt(cr, crowd[i], i % 2 ? Pose::Walk : Pose::Stand, i % 2, 34 + i * 40,
                   268 - (i == 4 ? 4 : 0), 0.95);
    title(cr, w / 2, 92, 64);
    progressBar(cr, 90, 284, 300, 22, filled);
}

namespace {

void slideHome(cairo_t* cr, double w, double h)
{
    // A little green planet with round houses under the night sky.
    nightSky(cr, w, h);
    stars(cr, w, h, 3, 90);
    cairo_new_path(cr);
    // With its centre at 1.45h and radius 1.05h, only the disc's cap shows; its top is at 0.4h,
    // where the gradient starts.
    cairo_arc(cr, w / 2, h * 1.45, h * 1.05, 0, 2 * kPi);
    fillVertical(cr, h * 0.4, 0x7ad86a, h, 0x2f7a3a, colour::ink, 3.0);
    const double xs[] = {120, 190, 290, 360};
    for (int i = 0; i < 4; ++i) {
        const double x = xs[i];
        // The house base is the disc's top edge at x, from the circle equation, plus 4 to sink the
        // dome in; |x - w/2| must stay under 1.05h for the root to be real.
        const double base = h * 1.45 - std::sqrt(std::pow(h * 1.05, 2) - std::pow(x - w / 2, 2)) + 4;
        cairo_new_path(cr);
        cairo_arc(cr, x, base, 22 + (i % 2) * 6, kPi, 2 * kPi);
        cairo_close_path(cr);
        fillOutline(cr, i % 2 ? 0xffb347 : 0xff7fbf, colour::ink, 2.5);
        roundedRectPath(cr, x - 6, base - 14, 12, 14, 5);
        fillOutline(cr, 0xfff3b0, colour::ink, 1.5);
    }
    // The crescent is a pale disc covered by an offset disc in the night sky's top colour.
    cairo_new_path(cr);
    cairo_arc(cr, w * 0.82, h * 0.2, 26, 0, 2 * kPi);
    fillOutline(cr, 0xfff6d0, 0xd8c890, 2.0);
    cairo_new_path(cr);
    cairo_arc(cr, w * 0.82 + 11, h * 0.2 - 6, 22, 0, 2 * kPi);
    setColour(cr, 0x121a4a);
    cairo_fill(cr);
}

void slideVillage(cairo_t* cr, double w, double h)
{
    dayScene(cr, w, h, 50, 250);
    const double xs[] = {60, 170, 300, 400};
    for (int i = 0; i < 4; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, xs[i], 252, 34, kPi, 2 * kPi);
        cairo_close_path(cr);
        fillOutline(cr, i % 2 ? 0xffb347 : 0x7fc8ff, colour::ink, 2.5);
        roundedRectPath(cr, xs[i] - 9, 230, 18, 22, 8);
        fillOutline(cr, 0x9a6236, colour::ink, 1.8);
    }
    // Every third creature jumps and sits 22 units higher; odd ones face left.
    for (int i = 0; i < 6; ++i)
        creatureAt(cr, kKinds[i], i % 3 == 0 ? Pose::Jump : Pose::Walk, i % 2, 40 + i * 72,
                   i % 3 == 0 ? 240 : 262, 1.0, i % 2 == 1);
}

void slideStorm(cairo_t* cr, double w, double h)
{
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, 0x2a1a4a, h, 0x8a3a5a);
    stars(cr, w, h * 0.6, 9, 40);
    // A comet streaking in.
    cairo_new_path(cr);
    cairo_move_to(cr, 40, 20);
    cairo_line_to(cr, 300, 120);
    cairo_line_to(cr, 290, 140);
    cairo_close_path(cr);
    // Alpha running from 0 at the tail to 0.9 at the head fades the streak.
    cairo_pattern_t* tail = cairo_pattern_create_linear(40, 20, 300, 130);
    addStop(tail, 0, 0xffd23f, 0.0);
    addStop(tail, 1, 0xffd23f, 0.9);
    cairo_set_source(cr, tail);
    cairo_fill(cr);
    cairo_pattern_destroy(tail);
    cairo_new_path(cr);
    cairo_arc(cr, 305, 132, 22, 0, 2 * kPi);
    fillOutline(cr, 0xff8a2e, 0x8a2a10, 3.0);
    highlight(cr, 298, 124, 8, 5, 0.6);
    drawGroundStrip(cr, -2, 262, w + 4, 60, 7);
    for (int i = 0; i < 5; ++i)
        creatureAt(cr, kKinds[i], Pose::Fall, i % 2, 60 + i * 80, 266, 1.0);
}

void slideScattered(cairo_t* cr, double w, double h)
{
    drawSky(cr, 0, 0, w, h);
    drawCloud(cr, 20, 200, 160, 70, 4);
    drawCloud(cr, 280, 230, 180, 80, 5);
    drawCloud(cr, 320, 30, 120, 50, 6);
    const double pos[][3] = {{60, 110, -0.5}, {180, 60, 0.4}, {260, 170, -0.2},
                             {360, 120, 0.7}, {420, 250, -0.6}, {120, 260, 0.3}};
    for (int i = 0; i < 6; ++i) {
        cairo_save(cr);
        // Rotates about pos[i][0..1]; drawing at (-16, 32) centres the 32 by 64 frame on that
        // point, so each creature spins about its middle.
        cairo_translate(cr, pos[i][0], pos[i][1]);
        cairo_rotate(cr, pos[i][2]);
        creatureAt(cr, kKinds[i + 1], Pose::Fall, i % 2, -16, 32, 1.0);
        cairo_restore(cr);
    }
}

void slideFinding(cairo_t* cr, double w, double h)
{
    dayScene(cr, w, h, 60, 260);
    rocketAt(cr, 290, 266, 0.95);
    creatureAt(cr, "quorble", Pose::Jump, 0, 150, 250, 1.6);
    starPath(cr, 215, 120, 12, 5, 5);
    fillOutline(cr, colour::gold, colour::ink, 2.0);
    drawText(cr, "!", 232, 112, 40, colour::white, colour::ink, 5);
}

void slideGathering(cairo_t* cr, double w, double h)
{
    dayScene(cr, w, h, 70, 262);
    rocketAt(cr, 360, 268, 0.8);
    for (int i = 0; i < 10; ++i)
        creatureAt(cr, kKinds[i], Pose::Walk, i % 2, 8 + i * 33, 268, 0.9);
}

void slideLiftOff(cairo_t* cr, double w, double h)
{
    drawSky(cr, 0, 0, w, h);
    drawCloud(cr, 20, 40, 130, 55, 8);
    drawCloud(cr, 330, 70, 120, 50, 9);
    drawGroundStrip(cr, -2, 275, w + 4, 50, 3);
    cairo_save(cr);
    // Drawn first and starting at y 218, just above the body's lower end near 219.4, so the rocket
    // hides the top of the flame.
    cairo_translate(cr, 240 - 64 * 0.9 + 40 * 0.9, 230 - 12);
    cairo_scale(cr, 2.2, 2.4);
    drawFlame(cr, 30, 31, 1);
    cairo_restore(cr);
    rocketAt(cr, 240 - 64 * 0.9, 232, 0.9);
    for (int i = 0; i < 6; ++i) {
        ellipsePath(cr, 150 + i * 36, 270 - (i % 2) * 6, 22, 14);
        setColour(cr, 0xe8e8f0, 0.9);
        cairo_fill(cr);
    }
}

void slideSpace(cairo_t* cr, double w, double h)
{
    nightSky(cr, w, h);
    stars(cr, w, h, 21, 120);
    cairo_new_path(cr);
    cairo_arc(cr, w * 0.8, h * 0.75, 70, 0, 2 * kPi);
    fillVertical(cr, h * 0.75 - 70, 0x7ad86a, h * 0.75 + 70, 0x2f7a3a, colour::ink, 3.0);
    cairo_save(cr);
    // Shifting by (-64, -126) after the rotate and scale makes rocket point (64, 126), on its
    // axis, the pivot at (150, 130).
    cairo_translate(cr, 150, 130);
    cairo_rotate(cr, 1.87);
    cairo_scale(cr, 0.55, 0.55);
    cairo_translate(cr, -64, -126);
    drawRocket(cr);
    cairo_save(cr);
    // The flame spans rocket x 40 to 88, centred on the axis at 64, and starts under the body at y
    // 232.
    cairo_translate(cr, 40, 232);
    cairo_scale(cr, 1.6, 2.0);
    drawFlame(cr, 30, 31, 0);
    cairo_restore(cr);
    cairo_restore(cr);
}

void skipButton(cairo_t* cr, double w, double h)
{
    // The label sits 8 left of centre to leave room for the arrow, a triangle 10 wide and 14 tall
    // ending 12 from the right.
    roundedRectPath(cr, 2, 2, w - 4, h - 4, 10);
    fillVertical(cr, 2, 0xffe27a, h - 2, 0xf0a020, colour::ink, 2.5);
    drawText(cr, "SKIP", w / 2 - 8, h / 2 + 6.5, 18, colour::white, colour::ink, 3);
    const double a[] = {w - 22, h / 2 - 7, w - 12, h / 2, w - 22, h / 2 + 7};
    polygonPath(cr, a, 3);
    fillOutline(cr, colour::white, colour::ink, 1.6);
}

}  // namespace

void paintIntro(cairo_t* cr, const SheetSpec& sheet)
{
    const double w = sheet.width;
    const double h = sheet.height;
    const std::string& p = sheet.param;
    // Exact text matches pick a slide; any other value, including an empty param, falls through to
    // the space slide.
    if (p == "skip") {
        skipButton(cr, w, h);
        return;
    }
    if (p == "01") slideHome(cr, w, h);
    else if (p == "02") slideVillage(cr, w, h);
    else if (p == "03") slideStorm(cr, w, h);
    else if (p == "04") slideScattered(cr, w, h);
    else if (p == "05") slideFinding(cr, w, h);
    else if (p == "06") slideGathering(cr, w, h);
    else if (p == "07") slideLiftOff(cr, w, h);
    else slideSpace(cr, w, h);
}

}  // namespace images
