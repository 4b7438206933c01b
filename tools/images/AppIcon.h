// The game's icon: the desktop menu, the window's title bar and the task
// switcher show it. A quorble standing on a grass hill under the sky, on a
// rounded square, drawn from the same creature as the game's sheets.
#pragma once

#include <cairo.h>

#include <string>

namespace images {

// The sizes the icon is written in, in pixels (square).
inline constexpr int kAppIconSizes[4] = {48, 64, 128, 256};

// Where the icon of one size lives in the data root: the hicolor theme's
// layout, so an install copies the folder as it is.
std::string appIconFile(int size);

// Paints the icon into a 256 x 256 unit box at the origin; the rest of the
// surface stays transparent.
void paintAppIcon(cairo_t* cr);

}  // namespace images
