// Menu pictures (folder "menu" and the first-start bubble): buttons, map
// squares, stars, the option icons, the menu backdrop and frame and the arcade
// give-up prompt.

#include "Canvas.h"
#include "Creature.h"
#include "Icons.h"
#include "Painters.h"

#include <cmath>
#include <string>

namespace images {

namespace {

// A screen with four corner marks: pointing out to the corners while the game
// is in a window (the press fills the screen), in towards the middle while it
// fills the screen (the press gives the window back).
void screenModeSymbol(cairo_t* cr, double cx, double cy, bool fullscreen)
{
    // The screen is drawn first so the corner marks sit on top of its outline.
    roundedRectPath(cr, cx - 20, cy - 15, 40, 30, 3);
    fillOutline(cr, 0x30304a, colour::ink, 1.6);
    const double arm = 7.5;
    for (double sx : {-1.0, 1.0})
        for (double sy : {-1.0, 1.0}) {
            // The corner of the mark and the directions its two arms go.
            const double x = fullscreen ? cx + sx * 5 : cx + sx * 15;
            const double y = fullscreen ? cy + sy * 3.5 : cy + sy * 10.5;
            const double ax = fullscreen ? sx * arm : -sx * arm;
            const double ay = fullscreen ? sy * arm * 0.8 : -sy * arm * 0.8;
            // The same L is stroked twice, wide and dark then narrower and white on top, which
            // leaves a dark edge. The path is rebuilt on each pass because cairo_stroke clears it.
            for (int pass = 0; pass < 2; ++pass) {
                cairo_new_path(cr);
                cairo_move_to(cr, x + ax, y);
                cairo_line_to(cr, x, y);
                cairo_line_to(cr, x, y + ay);
                setColour(cr, pass == 0 ? colour::ink : colour::white);
                cairo_set_line_width(cr, pass == 0 ? 5.0 : 3.0);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                cairo_stroke(cr);
            }
        }
}

void optionIcon(cairo_t* cr, const std::string& name, int frame, double w, double h)
{
    // Every option picture keeps two clear columns on each side: the toggles'
    // second frames share a column with their right-hand neighbours.
    const double cx = w / 2;
    const double cy = h / 2;
    // The check frame draws no button face and returns early. It is only a badge whose centre sits
    // 15 pixels in from the bottom-right corner.
    if (name == "check") {
        // Drawn over a chosen input button: a green tick badge in its corner.
        cairo_new_path(cr);
        cairo_arc(cr, w - 15, h - 15, 11, 0, 2 * kPi);
        fillOutline(cr, 0x43c25a, colour::ink, 2.0);
        checkSymbol(cr, w - 15, h - 15, 15);
        return;
    }
    // The face colour is picked before the button is drawn. Effects and music change colour
    // between frame 0 and frame 1, and frame 1 also selects their muted symbols further down.
    uint32_t face = 0x3d8bf2;
    if (name == "effects" || name == "music")
        face = frame == 0 ? 0xff9d2e : 0x9aa4b8;
    else if (name == "screenmode")
        face = 0xff9d2e;
    // The button spans 4 to w - 4. In a 64-wide frame the button leaves columns 0 to 3 and 60 to
    // 63 empty, so neither frame paints the button into a column shared with a neighbour.
    squareButton(cr, 4, 4, w - 8, h - 8, 12, face);
    if (name == "accelerometer") {
        // A tilted phone with motion marks.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_rotate(cr, -0.35);
        roundedRectPath(cr, -9, -15, 18, 30, 3.5);
        fillOutline(cr, 0x30304a, colour::ink, 1.6);
        roundedRectPath(cr, -6.5, -11, 13, 20, 1.5);
        setColour(cr, 0x9fe8ff);
        cairo_fill(cr);
        cairo_restore(cr);
        for (double dir : {-1.0, 1.0}) {
            cairo_new_path(cr);
            // Draws two arcs of radius 20, each 0.3 pi wide, centred on pi (left) and 0 (right).
            // Each arc starts from a new path so cairo does not join it to the one before.
            cairo_arc(cr, cx, cy, 20, dir < 0 ? kPi * 0.85 : -kPi * 0.15, dir < 0 ? kPi * 1.15 : kPi * 0.15);
            setColour(cr, colour::white);
            cairo_set_line_width(cr, 2.5);
            cairo_stroke(cr);
        }
    } else if (name == "touch") {
        roundedRectPath(cr, cx - 17, cy - 12, 34, 22, 3);
        fillOutline(cr, 0x30304a, colour::ink, 1.6);
        roundedRectPath(cr, cx - 14, cy - 9, 28, 16, 1.5);
        setColour(cr, 0x9fe8ff);
        cairo_fill(cr);
        fingerSymbol(cr, cx + 4, cy - 2, 22);
    } else if (name == "finger") {
        fingerSymbol(cr, cx, cy - 13, 28);
        for (double dir : {-1.0, 1.0}) {
            // Each triangle points away from the finger. For dir = 1 its tip is at (cx + 20, cy -
            // 8) and its base is on x = cx + 13.
            const double t[] = {cx + dir * 13, cy - 14, cx + dir * 20, cy - 8, cx + dir * 13, cy - 2};
            polygonPath(cr, t, 3);
            fillOutline(cr, colour::white, colour::ink, 1.2);
        }
    } else if (name == "gamepad") {
        cairo_new_path(cr);
        cairo_move_to(cr, cx - 14, cy - 9);
        cairo_line_to(cr, cx + 14, cy - 9);
        cairo_curve_to(cr, cx + 26, cy - 9, cx + 26, cy + 14, cx + 18, cy + 13);
        cairo_curve_to(cr, cx + 12, cy + 12, cx + 10, cy + 4, cx, cy + 4);
        cairo_curve_to(cr, cx - 10, cy + 4, cx - 12, cy + 12, cx - 18, cy + 13);
        cairo_curve_to(cr, cx - 26, cy + 14, cx - 26, cy - 9, cx - 14, cy - 9);
        cairo_close_path(cr);
        fillOutline(cr, 0xe8ecf4, colour::ink, 1.8);
        cairo_new_path(cr);
        // The two bars both centre on (cx - 11, cy - 1.3), forming the direction pad, and are
        // filled in one call.
        cairo_rectangle(cr, cx - 16, cy - 3, 10, 3.4);
        cairo_rectangle(cr, cx - 12.7, cy - 6.3, 3.4, 10);
        setColour(cr, 0x30304a);
        cairo_fill(cr);
        const uint32_t bc[] = {0x43c25a, colour::red, colour::gold, 0x3d8bf2};
        // The four buttons form a diamond four pixels out from (cx + 11, cy - 2), with colours
        // taken in step from bc.
        const double bp[][2] = {{11, 2}, {15, -2}, {7, -2}, {11, -6}};
        for (int i = 0; i < 4; ++i) {
            cairo_new_path(cr);
            cairo_arc(cr, cx + bp[i][0], cy + bp[i][1], 2.1, 0, 2 * kPi);
            fillOutline(cr, bc[i], colour::ink, 0.8);
        }
    } else if (name == "keyboard") {
        roundedRectPath(cr, cx - 19, cy - 11, 38, 22, 3);
        fillOutline(cr, 0xe8ecf4, colour::ink, 1.8);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 6; ++col) {
                // The bottom row keeps only columns 0 and 5. The space bar drawn after the loop
                // starts at cx - 10.6, where column 1 would begin, and fills the gap.
                if (row == 2 && col > 0 && col < 5)
                    continue;
                roundedRectPath(cr, cx - 16 + col * 5.4, cy - 8 + row * 5.6, 4.2, 4.2, 0.8);
                setColour(cr, 0x30304a);
                cairo_fill(cr);
            }
        roundedRectPath(cr, cx - 10.6, cy + 3.2, 21.6, 4.2, 0.8);
        setColour(cr, 0x30304a);
        cairo_fill(cr);
    } else if (name == "effects") {
        // Frame 1 is the off state: the muted symbol on the grey face.
        speakerSymbol(cr, cx, cy, 34, frame == 1);
    } else if (name == "music") {
        noteSymbol(cr, cx, cy, 34, frame == 1);
    } else if (name == "screenmode") {
        // Frame 1 gets the full-screen form, frame 0 the windowed one.
        screenModeSymbol(cr, cx, cy, frame == 1);
    }
}

void mapSquare(cairo_t* cr, double w, double h, const std::string& kind)
{
    // The map number is written over the middle, so the middle stays plain.
    uint32_t face = 0x3d8bf2;
    if (kind == "square_free")
        face = 0x43c25a;
    else if (kind == "square_locked")
        face = 0x9aa4b8;
    squareButton(cr, 4, 4, w - 8, h - 8, 12, face);
    // The badge sits near the bottom-right corner: a gold disc with a tick for free squares, a
    // padlock for locked ones, and nothing for plain squares.
    if (kind == "square_free") {
        cairo_new_path(cr);
        cairo_arc(cr, w - 13, h - 15, 8.5, 0, 2 * kPi);
        fillOutline(cr, colour::gold, colour::ink, 1.6);
        checkSymbol(cr, w - 13, h - 15, 11);
    } else if (kind == "square_locked") {
        padlockSymbol(cr, w - 14, h - 18, 16, colour::gold);
    }
}

void backButton(cairo_t* cr, double w, double h)
{
    // The map-select page crops one column less, so the button ends at 72.
    squareButton(cr, 2, 2, w - 4, h - 4, 12, 0xff9d2e);
    arrowSymbol(cr, w / 2, h / 2 - 1, 30, kPi);
}

void shareButton(cairo_t* cr)
{
    // The egg page crops 28 x 29, so the button fits inside that.
    squareButton(cr, 1.5, 1.5, 25, 26, 6, 0x4ab8f0);
    // The body and tail are each filled and outlined. A slightly smaller white ellipse is then
    // painted over the body, hiding the outline where the tail joins it. The three dots come last,
    // in the button colour.
    ellipsePath(cr, 14, 13.5, 8, 6);
    fillOutline(cr, colour::white, colour::ink, 1.2);
    const double tail[] = {9.5, 17.5, 7.5, 22.5, 13.5, 18.5};
    polygonPath(cr, tail, 3);
    fillOutline(cr, colour::white, colour::ink, 1.0);
    ellipsePath(cr, 14, 13.5, 7.3, 5.3);
    setColour(cr, colour::white);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        cairo_new_path(cr);
        cairo_arc(cr, 10.5 + i * 3.5, 13.5, 1.1, 0, 2 * kPi);
        setColour(cr, 0x4ab8f0);
        cairo_fill(cr);
    }
}

void friendsButton(cairo_t* cr, double w, double h)
{
    squareButton(cr, 1.5, 1.5, w - 3, h - 3, 7, 0x4a6ad8);
    // Each entry is the head's x, y and a size. The body ellipse is centred 2.3 sizes below the
    // head and drawn before it. The larger third person comes last, so it overlaps the two behind.
    const double people[][3] = {{11, 13, 4.2}, {21, 13, 4.2}, {16, 15.5, 5}};
    for (const auto& p : people) {
        ellipsePath(cr, p[0], p[1] + p[2] * 2.3, p[2] * 1.4, p[2] * 1.2);
        fillOutline(cr, colour::white, colour::ink, 1.0);
        cairo_new_path(cr);
        cairo_arc(cr, p[0], p[1], p[2] * 0.8, 0, 2 * kPi);
        fillOutline(cr, colour::white, colour::ink, 1.0);
    }
}

void oggBadge(cairo_t* cr, double w, double h)
{
    roundedRectPath(cr, 1, 1, w - 2, h - 2, 5);
    fillVertical(cr, 1, 0xfff3d0, h - 1, 0xf2cf7a, colour::ink, 1.5);
    // A small sound wave and "ogg".
    drawText(cr, "ogg", w / 2 + 3, h / 2 + 3.5, 10, 0x30304a);
    // A small dark ellipse at the left edge, beside the text, which is shifted 3 pixels right of
    // centre.
    ellipsePath(cr, 5.5, h / 2, 2.2, 3.5);
    setColour(cr, 0x30304a);
    cairo_fill(cr);
}

void startButton(cairo_t* cr, double w, double h)
{
    squareButton(cr, 3, 3, w - 6, h - 6, 24, 0x43c25a);
    cairo_new_path(cr);
    // The dark disc is centred at x = 36 and the play symbol sits 2 pixels right of it; the label
    // is placed at x = 108.
    cairo_arc(cr, 36, h / 2 - 2, 20, 0, 2 * kPi);
    fillOutline(cr, 0x2f9a3a, colour::ink, 2.0);
    playSymbol(cr, 38, h / 2 - 2, 24);
    drawText(cr, "PLAY", 108, h / 2 + 10, 30, colour::white, colour::ink, 5);
}

void bubble(cairo_t* cr, double w, double h)
{
    // A speech bubble whose tail points up and left at the first pack.
    cairo_new_path(cr);
    // Tail and body are two subpaths of one path. With the winding rule, their overlap fills as
    // one shape.
    cairo_move_to(cr, 40, 36);
    cairo_line_to(cr, 14, 4);
    cairo_line_to(cr, 66, 30);
    cairo_close_path(cr);
    cairo_new_sub_path(cr);
    roundedRectPath(cr, 8, 28, w - 16, h - 34, 30);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    // The path is copied because cairo_stroke consumes it. The 6-pixel outline is stroked first
    // and the fill from the copy is drawn over it, so only the outer edge shows and the seam
    // between tail and body is covered. The copy is freed only after cairo_append_path has used
    // it.
    cairo_path_t* path = cairo_copy_path(cr);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 6.0);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    cairo_append_path(cr, path);
    fillVertical(cr, 0, 0xffffff, h, 0xfff1c8);
    cairo_path_destroy(path);
    highlight(cr, 60, 44, 30, 6, 0.8);
}

void menuBackdrop(cairo_t* cr, double w, double h)
{
    // Sky brightening towards the bottom centre, where the light rays start.
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    fillVertical(cr, 0, 0x3fa8ea, h, 0x9ee6ff);
    // A radial glow centred on the bottom middle, from radius 10 out to 1.1 times the height,
    // fading to transparent at the rim.
    cairo_pattern_t* glow = cairo_pattern_create_radial(w / 2, h, 10, w / 2, h, h * 1.1);
    addStop(glow, 0, 0xfffbd0, 0.95);
    addStop(glow, 0.5, 0xfff0a0, 0.35);
    addStop(glow, 1, 0xfff0a0, 0.0);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, glow);
    cairo_fill(cr);
    cairo_pattern_destroy(glow);
    // A fixed seed makes the star positions depend only on it and the sheet size. The stars stay
    // in the top 45 percent of the height.
    Rng rng(12);
    for (int i = 0; i < 14; ++i) {
        const double x = rng.uniform(10, w - 10);
        const double y = rng.uniform(8, h * 0.45);
        starPath(cr, x, y, rng.uniform(2, 4), 1.0, 4);
        setColour(cr, colour::white, 0.6);
        cairo_fill(cr);
    }
}

void menuFrame(cairo_t* cr, double w, double h)
{
    // A soft vignette and leafy corners; the middle stays clear.
    cairo_pattern_t* v = cairo_pattern_create_radial(w / 2, h / 2, h * 0.45, w / 2, h / 2, w * 0.62);
    addStop(v, 0, 0x1a1030, 0.0);
    addStop(v, 1, 0x1a1030, 0.22);
    cairo_new_path(cr);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, v);
    cairo_fill(cr);
    cairo_pattern_destroy(v);
    // Draws five leaves fanned around one corner's diagonal, at (i - 2) * 0.35 radians (from -0.7
    // to 0.7) around 45 degrees. dirX and dirY mirror the fan so each call points into the sheet.
    // Odd leaves sit 6 further out and are lighter.
    auto leaves = [&](double x, double y, double dirX, double dirY) {
        for (int i = 0; i < 5; ++i) {
            const double a = (i - 2) * 0.35;
            cairo_save(cr);
            cairo_translate(cr, x, y);
            cairo_scale(cr, dirX, dirY);
            cairo_rotate(cr, kPi / 4 + a);
            ellipsePath(cr, 20 + (i % 2) * 6, 0, 20 - std::abs(i - 2) * 3, 7);
            // The transform is restored before filling. The path keeps its scaled shape, but the
            // outline width is then measured without the mirroring scale.
            cairo_restore(cr);
            fillOutline(cr, i % 2 ? 0x5cc45a : 0x3f9f3a, colour::ink, 1.5);
        }
    };
    leaves(0, 0, 1, 1);
    leaves(w, 0, -1, 1);
    leaves(0, h, 1, -1);
    leaves(w, h, -1, -1);
    roundedRectPath(cr, 2, 2, w - 4, h - 4, 18);
    setColour(cr, 0x1a1030, 0.5);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
}

void giveUpPrompt(cairo_t* cr, double w, double h)
{
    // A zero-radius rounded rectangle over the whole sheet dims everything behind the panel at 55
    // percent.
    roundedRectPath(cr, 0, 0, w, h, 0);
    setColour(cr, 0x1a1030, 0.55);
    cairo_fill(cr);
    roundedRectPath(cr, 60, 30, w - 120, h - 60, 24);
    fillVertical(cr, 30, 0xfffaf0, h - 30, 0xf6e2b8, 0x8a5a30, 5);
    drawText(cr, "CONTINUE?", w / 2, 88, 34, colour::gold, colour::ink, 6);
    // Continue on the left, give up on the right.
    roundButton(cr, w / 2 - 80, 160, 34, 0x43c25a);
    playSymbol(cr, w / 2 - 78, 160, 36);
    roundButton(cr, w / 2 + 80, 160, 34, 0xf0433a);
    // A little white flag: giving up.
    strokeLine(cr, w / 2 + 70, 182, w / 2 + 70, 136, colour::ink, 5);
    strokeLine(cr, w / 2 + 70, 182, w / 2 + 70, 136, 0xd8dde6, 2.5);
    cairo_new_path(cr);
    cairo_move_to(cr, w / 2 + 71, 138);
    cairo_curve_to(cr, w / 2 + 82, 132, w / 2 + 88, 146, w / 2 + 100, 140);
    cairo_line_to(cr, w / 2 + 100, 160);
    cairo_curve_to(cr, w / 2 + 88, 166, w / 2 + 82, 152, w / 2 + 71, 158);
    cairo_close_path(cr);
    fillOutline(cr, colour::white, colour::ink, 2.0);
    drawText(cr, "GO ON", w / 2 - 80, 220, 18, 0x2f7a36);
    drawText(cr, "GIVE UP", w / 2 + 80, 220, 18, 0xb83030);
}

void pointer(cairo_t* cr, double w, double h)
{
    // Points down and to the left, at the button it sits beside.
    cairo_save(cr);
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, kPi * 0.75);
    // Seven points of an arrow pointing along +x, from the tail at -23 to the tip at 25.3.
    // Rotating by 0.75 pi turns +x into (-0.71, 0.71), which is down and to the left in cairo's
    // y-down space.
    const double a[] = {-23, -7.4, 2.3, -7.4, 2.3, -20.7, 25.3, 0, 2.3, 20.7, 2.3, 7.4, -23, 7.4};
    polygonPath(cr, a, 7);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    fillVertical(cr, -21, 0xfff27a, 21, 0xf0a020, colour::ink, 3.0);
    cairo_restore(cr);
}

}  // namespace

void paintMenu(cairo_t* cr, const SheetSpec& sheet)
{
    // The picture is chosen by sheet.param; a param that matches no branch leaves the surface
    // untouched.
    const double w = sheet.width;
    const double h = sheet.height;
    const std::string& p = sheet.param;
    if (p == "optionbuttons" || p == "screenmode") {
        // These sheets are painted frame by frame. eachFrame calls the lambda with a frame index
        // and size, and optionIcon picks the picture from the rectangle's name.
        for (const ImageRect& r : sheet.rects)
            eachFrame(cr, r, [&](int i, double fw, double fh) { optionIcon(cr, r.name, i, fw, fh); });
    } else if (p == "menubutton") {
        squareButton(cr, 1.5, 1.5, w - 3, h - 3, 7, 0xff9d2e);
        pauseSymbol(cr, w / 2, h / 2 - 1, 22);
    } else if (p == "selected") {
        pointer(cr, w, h);
    } else if (p == "yes") {
        roundButton(cr, w / 2, h / 2, w / 2 - 3, 0x43c25a);
        checkSymbol(cr, w / 2, h / 2, 34);
    } else if (p == "no") {
        roundButton(cr, w / 2, h / 2, w / 2 - 3, 0xf0433a);
        crossSymbol(cr, w / 2, h / 2, 36);
    } else if (p == "later") {
        roundButton(cr, w / 2, h / 2, w / 2 - 3, 0x3d8bf2);
        clockSymbol(cr, w / 2, h / 2, 40);
    } else if (p == "startbutton") {
        startButton(cr, w, h);
    } else if (p == "guide") {
        squareButton(cr, 1.5, 1.5, w - 3, h - 3, 7, 0x3d8bf2);
        questionSymbol(cr, w / 2, h / 2 - 1, 24);
    } else if (p == "options") {
        squareButton(cr, 1.5, 1.5, w - 3, h - 3, 7, 0x9b5de5);
        gearSymbol(cr, w / 2, h / 2 - 1, 24);
    } else if (p == "archievements") {
        squareButton(cr, 1.5, 1.5, w - 3, h - 3, 7, 0xff9d2e);
        cupSymbol(cr, w / 2, h / 2, 24, colour::gold);
    } else if (p == "introbutton") {
        squareButton(cr, 1.5, 1.5, w - 3, h - 3, 7, 0xf0433a);
        cairo_save(cr);
        // The creature is moved into the button and shrunk, 0.45 across and 0.36 down. The restore
        // returns the context to unscaled drawing.
        cairo_translate(cr, w / 2 - 7.5, 4.5);
        cairo_scale(cr, 0.45, 0.36);
        drawCreature(cr, "quorble", Pose::Stand, 0);
        cairo_restore(cr);
    } else if (p == "quit") {
        // Raspberry: told apart from the intro button's red at a glance.
        squareButton(cr, 1.5, 1.5, w - 3, h - 3, 7, 0xd6336c);
        powerSymbol(cr, w / 2, h / 2, 24);
    } else if (p == "ogg") {
        oggBadge(cr, w, h);
    } else if (p == "facebook") {
        friendsButton(cr, w, h);
    } else if (p == "twitter") {
        shareButton(cr);
    } else if (p == "back") {
        // Passes 73 rather than the sheet's 74, the width of the map_select crop, so the button
        // also fits inside that crop.
        backButton(cr, 73, h);
    } else if (p == "download") {
        // An arrow down onto a tray.
        roundButton(cr, w / 2, h / 2, w / 2 - 3, 0x3d8bf2);
        arrowSymbol(cr, w / 2, h / 2 - 4, 30, kPi / 2);
        roundedRectPath(cr, w / 2 - 15, h / 2 + 12, 30, 5, 1.5);
        fillOutline(cr, colour::white, colour::ink, 1.4);
    } else if (p == "eggs") {
        // Two eggs, one of them spotted.
        roundButton(cr, w / 2, h / 2, w / 2 - 3, 0x43c25a);
        ellipsePath(cr, w / 2 - 9, h / 2 + 2, 9, 12);
        fillOutline(cr, 0xfff3d0, colour::ink, 1.4);
        ellipsePath(cr, w / 2 + 9, h / 2 + 2, 9, 12);
        fillOutline(cr, 0xffd0e8, colour::ink, 1.4);
        const double spots[][2] = {{6, -3}, {11, 6}};
        for (const auto& spot : spots) {
            cairo_new_path(cr);
            cairo_arc(cr, w / 2 + spot[0], h / 2 + spot[1], 2.2, 0, 2 * kPi);
            setColour(cr, 0x9b5de5);
            cairo_fill(cr);
        }
    } else if (p == "square" || p == "square_free" || p == "square_locked") {
        mapSquare(cr, w, h, p);
    } else if (p == "star_full") {
        // The last argument is the filled fraction: 1 here, 0.5 for star_half and 0.0 for
        // star_full_white.
        starShape(cr, w / 2, h / 2 + 0.5, w / 2 - 1, colour::gold, 1.0);
    } else if (p == "star_half") {
        starShape(cr, w / 2, h / 2 + 0.5, w / 2 - 1, colour::gold, 0.5);
    } else if (p == "star_full_white") {
        starShape(cr, w / 2, h / 2 + 0.5, w / 2 - 1, colour::gold, 0.0);
    } else if (p == "play") {
        roundButton(cr, w / 2, h / 2, w / 2 - 3, 0x43c25a);
        // The play symbol sits 2 pixels right of centre, as it does on the start button and the
        // give-up prompt.
        playSymbol(cr, w / 2 + 2, h / 2, 32);
    } else if (p == "info") {
        roundButton(cr, w / 2, h / 2, w / 2 - 3, 0x3d8bf2);
        infoSymbol(cr, w / 2, h / 2, 40);
    } else if (p == "exit") {
        roundButton(cr, w / 2, h / 2, w / 2 - 3, 0xf0433a);
        exitSymbol(cr, w / 2, h / 2, 36);
    } else if (p == "replay") {
        roundButton(cr, w / 2, h / 2, w / 2 - 3, 0xff9d2e);
        replaySymbol(cr, w / 2, h / 2, 40);
    } else if (p == "add") {
        roundButton(cr, w / 2, h / 2, w / 2 - 3, 0x3d8bf2);
        plusSymbol(cr, w / 2, h / 2, 36);
    } else if (p == "next") {
        roundButton(cr, w / 2, h / 2, w / 2 - 3, 0x43c25a);
        nextSymbol(cr, w / 2, h / 2, 36);
    } else if (p == "background") {
        menuBackdrop(cr, w, h);
    } else if (p == "foreground") {
        menuFrame(cr, w, h);
    } else if (p == "arcade_give_up") {
        giveUpPrompt(cr, w, h);
    } else if (p == "bouble") {
        bubble(cr, w, h);
    }
}

}  // namespace images
