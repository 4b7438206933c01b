/*
 * Paints every frame of the overlay, menu, trophy, egg and map-pack sheets as the same light grey
 * rounded box with an ink outline.
 */
#include "Canvas.h"
#include "Painters.h"

namespace images {
namespace {
void placeholder(cairo_t* cr, const SheetSpec& s)
{
    for (const ImageRect& r : s.rects)
        eachFrame(cr, r, [&](int, double w, double h) {
            // The one-unit inset keeps the 1.0-wide outline, centred on the path, inside the
            // frame.
            roundedRectPath(cr, 1, 1, w - 2, h - 2, 3);
            fillOutline(cr, 0xdddddd, colour::ink, 1.0);
        });
}
}  // namespace
void paintOverlay(cairo_t* cr, const SheetSpec& s) { placeholder(cr, s); }
void paintMenu(cairo_t* cr, const SheetSpec& s) { placeholder(cr, s); }
void paintTrophy(cairo_t* cr, const SheetSpec& s) { placeholder(cr, s); }
void paintEgg(cairo_t* cr, const SheetSpec& s) { placeholder(cr, s); }
void paintMapPack(cairo_t* cr, const SheetSpec& s) { placeholder(cr, s); }
}  // namespace images
