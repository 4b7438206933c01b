/*
 * Draws the creatures in every pose and frame, and paints the creature sheet from them. lookFor
 * turns a kind name into a Look (colour, body size, one optional extra), and poseShape turns a
 * pose and frame into a PoseShape (feet, lean, gaze, mouth, arms, bubble, wheel turn). drawLiving
 * combines the two and paints back to front, while drawDying has its own three-step drawing.
 * drawCreature wraps either one in save and restore and mirrors inverted looks, and paintCreatures
 * runs it over every frame of each kind's six strips. All coordinates are units of the 32 by 64
 * creature box.
 */
#include "Canvas.h"
#include "Creature.h"
#include "Painters.h"

#include <cmath>

namespace images {

namespace {

// Each look has at most one extra. It decides which props are drawn (stick, unicycle, wheels) and
// which face additions appear. For Ghost, it also makes the body a dome with a wavy hem and no
// feet.
enum class Extra { None, Bow, Mask, Horns, Ghost, Pogo, Unicycle, Wheels };

// The defaults describe the plain orange creature: a body 26 wide spanning y = 12 to 58 around its
// centre at 35.
struct Look {
    uint32_t body = colour::orange;
    uint32_t belly = 0;     // 0: no belly patch
    double rx = 13.0;       // body half width
    double ry = 23.0;       // body half height
    double cy = 35.0;       // body centre
    Extra extra = Extra::None;
    bool inverted = false;  // stands on its head
    // Applied to the body fill and outline, the feet, the mouth and ghost eyes.
    double alpha = 1.0;
};

// Kinds are matched by exact name, and any other kind keeps the defaults. Pogo and unicycle bodies
// are smaller and higher, spanning 8 to 38 and 8 to 44, leaving room below for the stick or the
// wheel; the fat body spans 15.5 to 58.5.
Look lookFor(const std::string& kind)
{
    Look l;
    if (kind == "quorbella") {
        l.body = 0xff7fbf;
        l.extra = Extra::Bow;
    } else if (kind == "fat") {
        l.body = 0xffa63d;
        l.belly = 0xffe0a8;
        l.rx = 14.6;
        l.ry = 21.5;
        l.cy = 37.0;
    } else if (kind == "diver") {
        l.extra = Extra::Mask;
    } else if (kind == "inverted") {
        l.body = 0xab7df2;
        l.inverted = true;
    } else if (kind == "pogo") {
        l.body = 0xffd23f;
        l.rx = 11.5;
        l.ry = 15.0;
        l.cy = 23.0;
        l.extra = Extra::Pogo;
    } else if (kind == "evil") {
        l.body = 0xc8283f;
        l.extra = Extra::Horns;
    } else if (kind == "ghost") {
        l.body = 0xeeeaff;
        l.alpha = 0.86;
        l.extra = Extra::Ghost;
    } else if (kind == "wheelquorble") {
        l.body = 0x38c7d8;
        l.rx = 12.5;
        l.ry = 18.0;
        l.cy = 26.0;
        l.extra = Extra::Unicycle;
    } else if (kind == "wheelie") {
        l.body = 0x7fd44c;
        l.ry = 21.0;
        l.cy = 33.0;
        l.extra = Extra::Wheels;
    }
    return l;
}

struct Foot {
    double x, y;
};

// The defaults describe the standing pose. Feet at y = 60.5 with a half height of 3.1 reach 63.6,
// just inside the 64-unit box.
struct PoseShape {
    Foot back{10, 60.5};
    Foot front{22, 60.5};
    double tilt = 0.0;      // degrees, positive leans forward
    double dy = 0.0;        // body offset
    double stretch = 1.0;   // vertical body stretch
    double lookX = 1.0;     // pupil offset
    double lookY = 0.0;
    enum Mouth { Smile, Open, Oh } mouth = Smile;
    bool armsUp = false;
    double armPhase = 0.0;
    int bubble = -1;        // swim bubble step, -1 none
    double spin = 0.0;      // wheel turn in radians
};

// Only Walk, Fall and Swim use the frame, by its parity, so frames 2 and 3 repeat 0 and 1. Jump
// ignores the frame, and Stand and Die keep every default.
PoseShape poseShape(Pose pose, int frame)
{
    PoseShape p;
    switch (pose) {
    case Pose::Stand:
        break;
    case Pose::Walk:
        if (frame % 2 == 0) {
            p.back = {7.5, 60.5};
            p.front = {24.0, 58.0};
            p.tilt = 3.0;
            p.spin = 0.0;
        } else {
            p.back = {12.5, 58.5};
            p.front = {19.5, 60.8};
            p.tilt = 1.5;
            p.dy = 0.8;
            // π/6 is half the π/3 between neighbouring spoke ends, so the wheel's look alternates
            // between the two walk frames.
            p.spin = kPi / 6;
        }
        break;
    case Pose::Jump:
        p.back = {11, 56.0};
        p.front = {21.5, 55.5};
        p.dy = -2.0;
        p.stretch = 1.04;
        p.lookY = -1.2;
        p.mouth = PoseShape::Oh;
        p.spin = kPi / 12;
        break;
    case Pose::Fall:
        p.back = frame % 2 ? Foot{9, 60.0} : Foot{7.5, 61.2};
        p.front = frame % 2 ? Foot{23.5, 61.2} : Foot{24.5, 60.0};
        p.lookY = -1.6;
        p.lookX = 0.4;
        p.mouth = PoseShape::Open;
        p.armsUp = true;
        p.armPhase = frame % 2 ? 1.0 : 0.0;
        p.spin = frame % 2 ? kPi / 4 : kPi / 8;
        break;
    case Pose::Swim:
        p.back = frame % 2 ? Foot{6.5, 57.5} : Foot{9.5, 61.0};
        p.front = frame % 2 ? Foot{15.5, 61.0} : Foot{12.5, 58.0};
        p.tilt = 3.0;
        p.mouth = PoseShape::Oh;
        // The bubble step is the frame's parity, 0 or 1, and drawLiving draws it.
        p.bubble = frame % 2;
        p.spin = frame % 2 ? kPi / 5 : 0.0;
        break;
    case Pose::Die:
        break;
    }
    return p;
}

// A foot is a flat ellipse a shade darker than the body, using the look's alpha.
void drawFoot(cairo_t* cr, const Look& l, Foot f)
{
    ellipsePath(cr, f.x, f.y, 5.2, 3.1);
    fillOutline(cr, darker(l.body, 0.28), colour::ink, 1.3, l.alpha);
}

// Draws a tyre, a light hub at 0.62 r, three spoke lines across the hub 60 degrees apart and
// turned by spin, and a red axle at 0.18 r. Each fillOutline consumes the path, so the next arc
// starts with no current point and no joining line.
void drawWheel(cairo_t* cr, double cx, double cy, double r, double spin)
{
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
    fillOutline(cr, 0x3a3a48, colour::ink, 1.2);
    cairo_arc(cr, cx, cy, r * 0.62, 0, 2 * kPi);
    fillOutline(cr, 0xd8dde6, colour::ink, 0.8);
    for (int i = 0; i < 3; ++i) {
        const double a = spin + i * kPi / 3;
        strokeLine(cr, cx - std::cos(a) * r * 0.6, cy - std::sin(a) * r * 0.6,
                   cx + std::cos(a) * r * 0.6, cy + std::sin(a) * r * 0.6, 0x6a7080, 0.9);
    }
    cairo_arc(cr, cx, cy, r * 0.18, 0, 2 * kPi);
    fillOutline(cr, colour::red, colour::ink, 0.6);
}

// Adds the body as a new sub-path centred on x = 16, the middle of the 32-unit box; wave only
// affects the ghost's hem. The egg is widest at cy + 0.1 ry and fuller at the bottom, where the
// control points sit at 0.6 rx against 0.78 rx at the top.
void bodyPath(cairo_t* cr, const Look& l, double cy, double ry, double wave)
{
    if (l.extra != Extra::Ghost) {
        // Egg shape: a little wider below the middle.
        const double cx = 16.0;
        const double top = cy - ry;
        const double bottom = cy + ry;
        cairo_new_sub_path(cr);
        cairo_move_to(cr, cx, top);
        cairo_curve_to(cr, cx + l.rx * 0.78, top, cx + l.rx, cy - ry * 0.35, cx + l.rx, cy + ry * 0.1);
        cairo_curve_to(cr, cx + l.rx, cy + ry * 0.72, cx + l.rx * 0.6, bottom, cx, bottom);
        cairo_curve_to(cr, cx - l.rx * 0.6, bottom, cx - l.rx, cy + ry * 0.72, cx - l.rx, cy + ry * 0.1);
        cairo_curve_to(cr, cx - l.rx, cy - ry * 0.35, cx - l.rx * 0.78, top, cx, top);
        cairo_close_path(cr);
        return;
    }
    // Ghost: a dome with a wavy hem instead of feet.
    const double cx = 16.0;
    const double top = cy - ry;
    // The sides run straight down to hem - 2, which is cy + ry + 1, so the hem hangs below where
    // an egg body would end.
    const double hem = cy + ry + 3.0;
    cairo_new_sub_path(cr);
    cairo_move_to(cr, cx - l.rx, cy);
    cairo_curve_to(cr, cx - l.rx, top - 1, cx + l.rx, top - 1, cx + l.rx, cy);
    cairo_line_to(cr, cx + l.rx, hem - 2);
    // Four scallops run from right to left, each 2 rx / 4 wide (6.5 for rx = 13). Their bulge
    // alternates in sign, and the caller flips wave between frames, so the hem ripples.
    const int waves = 4;
    const double step = 2 * l.rx / waves;
    for (int i = 0; i < waves; ++i) {
        const double x0 = cx + l.rx - i * step;
        const double lift = (i % 2 == 0) ? wave : -wave;
        cairo_curve_to(cr, x0 - step * 0.3, hem + 2 + lift, x0 - step * 0.7, hem + 2 - lift,
                       x0 - step, hem - 2);
    }
    cairo_close_path(cr);
}

// Both eyes sit right of the middle, at x = 18.6 and 24.9, as the creature faces right. Ghosts get
// solid dark ovals that ignore the gaze; the others get white eyes with pupils moved by lookX and
// lookY.
void drawEyes(cairo_t* cr, const Look& l, const PoseShape& p, double eyeY)
{
    const double ex[2] = {18.6, 24.9};
    const bool ghost = l.extra == Extra::Ghost;
    for (double x : ex) {
        if (ghost) {
            ellipsePath(cr, x, eyeY, 2.4, 3.4);
            setColour(cr, 0x2a2346, l.alpha);
            cairo_fill(cr);
            highlight(cr, x - 0.6, eyeY - 1.4, 0.7, 0.9, 0.8);
            continue;
        }
        ellipsePath(cr, x, eyeY, 3.5, 4.6);
        fillOutline(cr, colour::white, colour::ink, 1.0);
        ellipsePath(cr, x + p.lookX, eyeY + p.lookY + 0.4, 1.9, 2.3);
        setColour(cr, 0x1b1530);
        cairo_fill(cr);
        highlight(cr, x + p.lookX - 0.6, eyeY + p.lookY - 0.5, 0.6, 0.7, 0.95);
    }
    // The bow look gets three lashes above each eye, and the horned look gets two brows slanting
    // down toward the middle.
    if (l.extra == Extra::Bow) {
        for (double x : ex) {
            for (int i = -1; i <= 1; ++i)
                strokeLine(cr, x + i * 1.6, eyeY - 4.4, x + i * 2.3, eyeY - 6.4, colour::ink, 0.7);
        }
    }
    if (l.extra == Extra::Horns) {
        strokeLine(cr, 15.8, eyeY - 6.8, 21.0, eyeY - 4.2, 0x2b0a12, 1.5);
        strokeLine(cr, 28.2, eyeY - 6.4, 24.0, eyeY - 4.2, 0x2b0a12, 1.5);
    }
}

// The horned look always grins with a fang, whatever mouth the pose asks for.
void drawMouth(cairo_t* cr, const Look& l, const PoseShape& p, double y)
{
    cairo_new_path(cr);
    if (l.extra == Extra::Horns) {
        // A sly grin with one fang.
        cairo_move_to(cr, 18.5, y - 0.5);
        cairo_curve_to(cr, 20.5, y + 3.2, 25.5, y + 3.2, 28.0, y - 1.2);
        setColour(cr, 0x2b0a12);
        cairo_set_line_width(cr, 1.1);
        cairo_stroke(cr);
        const double fang[] = {21.0, y + 1.2, 23.0, y + 1.7, 21.8, y + 3.6};
        polygonPath(cr, fang, 3);
        setColour(cr, colour::white);
        cairo_fill(cr);
        return;
    }
    switch (p.mouth) {
    case PoseShape::Smile:
        // In cairo's downward y, angles 0.2π to 0.8π lie below the arc's centre, so this arc
        // curves up at both ends into a smile.
        cairo_arc(cr, 23.0, y - 2.5, 3.2, kPi * 0.2, kPi * 0.8);
        setColour(cr, colour::ink, l.alpha);
        cairo_set_line_width(cr, 1.1);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke(cr);
        break;
    case PoseShape::Open:
        ellipsePath(cr, 23.0, y + 0.5, 2.6, 2.8);
        fillOutline(cr, 0x8c1c2c, colour::ink, 0.9, l.alpha);
        break;
    case PoseShape::Oh:
        ellipsePath(cr, 23.5, y, 1.5, 1.8);
        fillOutline(cr, 0x8c1c2c, colour::ink, 0.9, l.alpha);
        break;
    }
}

// dy moves the handle, the pegs and the top of the pole; the pole's bottom stays at 49 because its
// height is 31 - dy. The stick is painted before the body so the body covers the pole.
void drawPogoStick(cairo_t* cr, double dy)
{
    // Pole behind the body, handle bar, foot pegs and the spring.
    roundedRectPath(cr, 14.8, 18 + dy, 2.4, 31 - dy, 1.0);
    fillOutline(cr, 0xb8c0cc, colour::ink, 0.9);
    roundedRectPath(cr, 5.5, 16.5 + dy, 21, 2.6, 1.2);
    fillOutline(cr, 0xb8c0cc, colour::ink, 0.9);
    ellipsePath(cr, 6.0, 17.8 + dy, 2.2, 1.8);
    fillOutline(cr, colour::red, colour::ink, 0.8);
    ellipsePath(cr, 26.0, 17.8 + dy, 2.2, 1.8);
    fillOutline(cr, colour::red, colour::ink, 0.8);
    roundedRectPath(cr, 8.0, 42.5 + dy, 16, 2.4, 1.0);
    fillOutline(cr, 0x6a7080, colour::ink, 0.8);
    // Spring from the pegs down to the foot of the stick.
    const double top = 45.5 + dy;
    const double bottom = 59.0;
    const int coils = 5;
    cairo_new_path(cr);
    cairo_move_to(cr, 16, top);
    for (int i = 0; i < coils; ++i) {
        const double y0 = top + (bottom - top) * (i + 0.5) / coils;
        cairo_line_to(cr, i % 2 ? 11.5 : 20.5, y0);
    }
    cairo_line_to(cr, 16, bottom);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 2.4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke_preserve(cr);
    setColour(cr, 0xe8eef6);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The foot pad from 59 to 63.2 stays fixed at the bottom whatever the squash.
    roundedRectPath(cr, 12.0, 59.0, 8, 4.2, 2.0);
    fillOutline(cr, 0x3a3a48, colour::ink, 0.9);
}

void drawLiving(cairo_t* cr, const Look& l, Pose pose, int frame)
{
    PoseShape p = poseShape(pose, frame);
    const double ry = l.ry * p.stretch;
    // Stretch grows the body upward only: cy moves up by the extra height, so the bottom stays at
    // l.cy + l.ry + dy. A default jump gives ry = 23.92, cy = 32.08 and a bottom at 56.
    double cy = l.cy + p.dy - (ry - l.ry);

    if (l.extra == Extra::Pogo) {
        // The stick bounces: compressed while walking, stretched in the air.
        double squash = 0.0;
        // Walk frame 1 squashes the stick by 3, and jump and fall stretch it by 1. The body
        // follows the stick and ignores the pose's dy, and the feet rest on the peg bar.
        if (pose == Pose::Walk)
            squash = frame % 2 ? 3.0 : 0.0;
        else if (pose == Pose::Jump || pose == Pose::Fall)
            squash = -1.0;
        drawPogoStick(cr, squash);
        cy = l.cy + squash;
        p.back = {11.0, 41.5 + squash};
        p.front = {21.0, 41.5 + squash};
        p.tilt = 0.0;
    }
    if (l.extra == Extra::Unicycle) {
        // The seat post runs from just inside the body's bottom to the wheel's hub at 55, and the
        // lean is halved.
        strokeLine(cr, 16, cy + ry - 2, 16, 55, colour::ink, 2.6);
        strokeLine(cr, 16, cy + ry - 2, 16, 55, 0xb8c0cc, 1.3);
        drawWheel(cr, 16, 55, 8.3, p.spin);
        p.back = {12.5 - std::cos(p.spin) * 2, 55 - std::sin(p.spin) * 2};
        p.front = {19.5 + std::cos(p.spin) * 2, 55 + std::sin(p.spin) * 2};
        p.tilt *= 0.5;
    }

    cairo_save(cr);
    // Lean around the feet.
    cairo_translate(cr, 16, 60);
    cairo_rotate(cr, p.tilt * kPi / 180.0);
    cairo_translate(cr, -16, -60);

    // Arms flail above the head while falling.
    if (p.armsUp && l.extra != Extra::Ghost) {
        // armPhase 0 or 1 raises the left arm's tip by 2 and lowers the right one's by 2, so the
        // arms alternate between the fall frames.
        const double a = p.armPhase * 2.0;
        strokeLine(cr, 16 - l.rx + 2, cy - 2, 16 - l.rx - 2.5, cy - 9 - a, colour::ink, 3.0, l.alpha);
        strokeLine(cr, 16 - l.rx + 2, cy - 2, 16 - l.rx - 2.5, cy - 9 - a, darker(l.body, 0.15), 1.6, l.alpha);
        strokeLine(cr, 16 + l.rx - 2, cy - 2, 16 + l.rx + 2.0, cy - 11 + a, colour::ink, 3.0, l.alpha);
        strokeLine(cr, 16 + l.rx - 2, cy - 2, 16 + l.rx + 2.0, cy - 11 + a, darker(l.body, 0.15), 1.6, l.alpha);
    }

    // Back foot behind the body.
    if (l.extra == Extra::Wheels) {
        // Ghosts and unicycle riders draw no back foot, and the wheeled look rolls on a wheel at
        // the foot's x.
        drawWheel(cr, p.back.x, 58.3, 5.2, p.spin);
    } else if (l.extra != Extra::Ghost && l.extra != Extra::Unicycle) {
        drawFoot(cr, l, p.back);
    }

    if (l.extra == Extra::Mask) {
        // Snorkel behind the head.
        cairo_new_path(cr);
        // The snorkel uses the unstretched l.ry, so it does not follow the pose's stretch.
        cairo_move_to(cr, 9.5, cy - l.ry * 0.45);
        cairo_line_to(cr, 7.0, cy - l.ry * 0.45);
        cairo_curve_to(cr, 5.0, cy - l.ry * 0.45, 5.0, cy - l.ry - 2, 5.0, cy - l.ry - 6);
        setColour(cr, colour::ink);
        cairo_set_line_width(cr, 3.4);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_stroke_preserve(cr);
        setColour(cr, colour::gold);
        cairo_set_line_width(cr, 2.0);
        cairo_stroke(cr);
    }

    // Walking and swimming flip the ghost hem's wave between ±1.2 by frame; the other poses use
    // 0.6.
    const double wave = (pose == Pose::Walk || pose == Pose::Swim) ? (frame % 2 ? 1.2 : -1.2) : 0.6;
    bodyPath(cr, l, cy, ry, wave);
    // The shade's light point sits up and left of centre, fading through the body colour to a
    // darker rim at radius rx + 0.6 ry.
    cairo_pattern_t* shade = cairo_pattern_create_radial(16 - l.rx * 0.35, cy - ry * 0.45, 1.0,
                                                          16, cy, l.rx + ry * 0.6);
    addStop(shade, 0.0, lighter(l.body, 0.35), l.alpha);
    addStop(shade, 0.6, l.body, l.alpha);
    addStop(shade, 1.0, darker(l.body, 0.18), l.alpha);
    cairo_set_source(cr, shade);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(shade);
    setColour(cr, colour::ink, l.alpha);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);

    if (l.belly) {
        ellipsePath(cr, 17.5, cy + ry * 0.35, l.rx * 0.62, ry * 0.45);
        setColour(cr, l.belly, 0.9);
        cairo_fill(cr);
    }
    highlight(cr, 16 - l.rx * 0.45, cy - ry * 0.55, l.rx * 0.22, ry * 0.16, 0.5);

    // The face hangs off eyeY = cy - 0.45 ry, so it follows the stretched body, and the mouth sits
    // 9.5 below it.
    const double eyeY = cy - ry * 0.45;
    // Blush.
    if (l.extra != Extra::Ghost) {
        ellipsePath(cr, 26.4, eyeY + 6.5, 2.2, 1.3);
        setColour(cr, 0xff5a7a, 0.45);
        cairo_fill(cr);
    }
    drawEyes(cr, l, p, eyeY);
    drawMouth(cr, l, p, eyeY + 9.5);

    // Extras are painted after the face so the bow, the mask and the horns lie over the body.
    switch (l.extra) {
    case Extra::Bow: {
        const double bx = 13.0;
        const double by = cy - ry + 1.0;
        const double left[] = {bx, by, bx - 6.5, by - 4.0, bx - 6.0, by + 3.5};
        const double right[] = {bx, by, bx + 6.5, by - 4.5, bx + 6.0, by + 3.0};
        polygonPath(cr, left, 3);
        fillOutline(cr, 0xff2f6d, colour::ink, 1.0);
        polygonPath(cr, right, 3);
        fillOutline(cr, 0xff2f6d, colour::ink, 1.0);
        ellipsePath(cr, bx, by, 2.0, 2.0);
        fillOutline(cr, 0xffd1e2, colour::ink, 0.9);
        break;
    }
    case Extra::Mask: {
        // The mask's glass spans x = 13.6 to 29.6, over both eyes, and its strap runs from the
        // body's left edge to it.
        roundedRectPath(cr, 13.6, eyeY - 5.6, 16.0, 11.0, 4.0);
        setColour(cr, 0x9fe8ff, 0.55);
        cairo_fill_preserve(cr);
        setColour(cr, 0x24506e);
        cairo_set_line_width(cr, 2.0);
        cairo_stroke(cr);
        highlight(cr, 18.0, eyeY - 2.8, 2.2, 1.1, 0.8);
        strokeLine(cr, 16 - l.rx + 0.6, eyeY - 1.0, 13.6, eyeY - 1.0, 0x24506e, 2.0);
        break;
    }
    case Extra::Horns: {
        const double top = cy - ry;
        const double h1[] = {9.5, top + 4.5, 8.0, top - 3.5, 13.5, top + 1.5};
        const double h2[] = {20.5, top + 1.0, 25.0, top - 4.0, 24.5, top + 4.0};
        polygonPath(cr, h1, 3);
        fillOutline(cr, 0x3b1020, colour::ink, 0.9);
        polygonPath(cr, h2, 3);
        fillOutline(cr, 0x3b1020, colour::ink, 0.9);
        break;
    }
    default:
        break;
    }

    // The front foot comes last so it overlaps the body's bottom.
    if (l.extra == Extra::Wheels) {
        drawWheel(cr, p.front.x, 58.3, 5.2, p.spin);
    } else if (l.extra != Extra::Ghost && l.extra != Extra::Unicycle) {
        drawFoot(cr, l, p.front);
    }
    cairo_restore(cr);

    // The bubble is drawn after the restore so it rises straight instead of leaning. Step 1 sits 5
    // higher, 1.5 further left and 0.4 larger than step 0.
    if (p.bubble >= 0) {
        const double bx = 28.0 - p.bubble * 1.5;
        const double by = eyeY - 8.0 - p.bubble * 5.0;
        cairo_new_path(cr);
        cairo_arc(cr, bx, by, 1.7 + p.bubble * 0.4, 0, 2 * kPi);
        setColour(cr, 0xdff6ff, 0.8);
        cairo_fill_preserve(cr);
        setColour(cr, 0x2f7fc0, 0.9);
        cairo_set_line_width(cr, 0.7);
        cairo_stroke(cr);
    }
}

// Draws an ink X of half size r, used for the dead eyes.
void drawCross(cairo_t* cr, double x, double y, double r)
{
    strokeLine(cr, x - r, y - r, x + r, y + r, colour::ink, 1.3);
    strokeLine(cr, x - r, y + r, x + r, y - r, colour::ink, 1.3);
}

// Death in three steps: squashed with crossed eyes, flattened under circling
// stars, and a little soul floating up from the puddle.
void drawDying(cairo_t* cr, const Look& l, int frame)
{
    // Frames 0, 1 and 2 widen the body by 1, 2 and 3. Frame 0 spans 25.5 to 61.5, and frame 1 is
    // flatter, spanning 40.5 to 63.5. The copy drops any extra, so ghosts die as plain egg shapes
    // too, though still without feet.
    const double rx = l.rx + 1.0 + frame;
    const double ry = frame == 0 ? 18.0 : 11.5;
    const double cy = frame == 0 ? 43.5 : 52.0;
    Look flat = l;
    flat.rx = rx;
    flat.extra = Extra::None;
    if (frame < 2) {
        if (l.extra != Extra::Ghost) {
            drawFoot(cr, l, {5.5, 61.0});
            drawFoot(cr, l, {26.5, 61.0});
        }
        bodyPath(cr, flat, cy, ry, 1.0);
        fillOutline(cr, l.body, colour::ink, 1.5, l.alpha);
        highlight(cr, 16 - rx * 0.45, cy - ry * 0.5, 2.5, 2.0, 0.45);
        const double eyeY = cy - ry * 0.35;
        drawCross(cr, 19.0, eyeY, 2.0);
        drawCross(cr, 25.5, eyeY, 2.0);
        ellipsePath(cr, 22.5, eyeY + 6.0, 2.0, 1.4);
        fillOutline(cr, 0xff7a8a, colour::ink, 0.8);
        // On frame 1, three stars circle over the head, 120 degrees apart on a flat ellipse of 10
        // by 3.5 around (16, 30).
        if (frame == 1) {
            for (int i = 0; i < 3; ++i) {
                const double a = i * 2.0 * kPi / 3.0 + 0.4;
                starPath(cr, 16 + std::cos(a) * 10.0, 30 + std::sin(a) * 3.5, 3.2, 1.4, 5);
                fillOutline(cr, colour::gold, colour::ink, 0.7);
            }
        }
        return;
    }
    // A puddle of the body's colour and the soul rising.
    ellipsePath(cr, 16, 60.0, 15.0, 3.6);
    fillOutline(cr, l.body, colour::ink, 1.2, l.alpha);
    // Frames from 2 up show the puddle and a soul: a ghost-shaped body of rx 8 around y = 28,
    // white and translucent, with a halo at y = 14 and two eyes.
    Look soul = l;
    soul.rx = 8.0;
    soul.extra = Extra::Ghost;
    bodyPath(cr, soul, 28.0, 10.0, 1.0);
    setColour(cr, colour::white, 0.75);
    cairo_fill_preserve(cr);
    setColour(cr, colour::ink, 0.5);
    cairo_set_line_width(cr, 1.0);
    cairo_stroke(cr);
    ellipsePath(cr, 16, 14.0, 6.0, 1.8);
    setColour(cr, colour::gold, 0.95);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    ellipsePath(cr, 14.0, 26.0, 1.0, 1.4);
    ellipsePath(cr, 18.5, 26.0, 1.0, 1.4);
    setColour(cr, colour::ink, 0.7);
    cairo_fill(cr);
}

}  // namespace

// Save and restore keep the inverted flip, and any state set while drawing, from reaching the
// caller. Dying creatures are never flipped.
void drawCreature(cairo_t* cr, const std::string& kind, Pose pose, int frame)
{
    const Look l = lookFor(kind);
    cairo_save(cr);
    if (pose == Pose::Die) {
        drawDying(cr, l, frame);
    } else {
        if (l.inverted) {
            // Standing on its head: the picture is mirrored top to bottom.
            cairo_translate(cr, 0, 64);
            cairo_scale(cr, 1, -1);
        }
        drawLiving(cr, l, pose, frame);
    }
    cairo_restore(cr);
}

void paintCreatures(cairo_t* cr, const SheetSpec& sheet)
{
    // Paints one named strip of the sheet; eachFrame clips each frame and passes its index as the
    // pose frame.
    auto strip = [&](const std::string& rectName, const std::string& kind, Pose pose) {
        eachFrame(cr, sheet.rect(rectName), [&](int i, double w, double) {
            // For example, a 64-wide frame gives a scale of 2.
            if (w > 32) {
                // Death frames are 64 wide but drawn at the creature's
                // 32-unit width, so they are painted stretched to twice the
                // width and look right once squeezed.
                cairo_scale(cr, w / 32.0, 1.0);
            }
            drawCreature(cr, kind, pose, i);
        });
    };
    // Each row's kind gets six strips, named kind plus _stand, _walk, _jump, _fall, _swim and
    // _die.
    for (const CreatureRow& row : creatureRows()) {
        const std::string& k = row.kind;
        strip(k + "_stand", k, Pose::Stand);
        strip(k + "_walk", k, Pose::Walk);
        strip(k + "_jump", k, Pose::Jump);
        strip(k + "_fall", k, Pose::Fall);
        strip(k + "_swim", k, Pose::Swim);
        strip(k + "_die", k, Pose::Die);
    }
    // default_die uses the quorble, which lookFor gives the default look.
    strip("default_die", "quorble", Pose::Die);
}

}  // namespace images
