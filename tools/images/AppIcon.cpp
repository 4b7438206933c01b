#include "AppIcon.h"

#include "Canvas.h"
#include "Creature.h"

namespace images {

std::string appIconFile(int size)
{
    const std::string side = std::to_string(size);
    return "icons/hicolor/" + side + "x" + side + "/apps/quorble.png";
}

void paintAppIcon(cairo_t* cr)
{
    constexpr double kSide = 256.0;
    constexpr double kInset = 8.0;
    constexpr double kRadius = 44.0;
    const double inner = kSide - 2 * kInset;

    cairo_save(cr);
    roundedRectPath(cr, kInset, kInset, inner, inner, kRadius);
    cairo_clip_preserve(cr);
    fillVertical(cr, kInset, colour::skyTop, kSide - kInset, colour::skyBottom);

    // A sun behind the creature's head.
    cairo_new_path(cr);
    cairo_arc(cr, 188, 70, 30, 0, 2 * kPi);
    setColour(cr, 0xfff3a0, 0.9);
    cairo_fill(cr);

    // The grass hill the creature stands on, earth below it: two bands that
    // rise to the middle.
    const auto hill = [&](double edgeY, uint32_t fill, uint32_t outline, double width) {
        cairo_new_path(cr);
        cairo_move_to(cr, 0, edgeY);
        cairo_curve_to(cr, 70, edgeY - 28, 186, edgeY - 28, kSide, edgeY);
        cairo_line_to(cr, kSide, kSide);
        cairo_line_to(cr, 0, kSide);
        cairo_close_path(cr);
        fillOutline(cr, fill, outline, width);
    };
    hill(206, colour::grass, colour::grassDark, 4.0);
    hill(226, colour::earth, colour::earthDark, 3.0);
    cairo_restore(cr);

    // The creature's drawing fills x 3 to 29 and y 12 to 64 of its 32 x 64
    // box: scaled so that it stands tall in the middle, feet on the grass.
    constexpr double kScale = 3.5;
    cairo_save(cr);
    cairo_translate(cr, kSide / 2 - 16 * kScale, 204 - 64 * kScale);
    cairo_scale(cr, kScale, kScale);
    drawCreature(cr, "quorble", Pose::Stand, 0);
    cairo_restore(cr);

    // The frame around it all.
    roundedRectPath(cr, kInset, kInset, inner, inner, kRadius);
    setColour(cr, colour::ink);
    cairo_set_line_width(cr, 6.0);
    cairo_stroke(cr);
}

}  // namespace images
