// The creatures: small round characters with big eyes and feet. Each kind has
// its own look; the same drawing is used by the creature sheet and by the
// bigger pictures (splash, menu, intro, pack pictures).
#pragma once

#include <cairo.h>

#include <string>

namespace images {

enum class Pose { Stand, Walk, Jump, Fall, Swim, Die };

// Draws one creature of `kind` (a kind file name such as "quorble" or "diver")
// facing right, in a 32 x 64 box at the origin, its feet on the box's bottom.
// `frame` picks the step of walk, fall, swim (0, 1) and die (0 to 2).
void drawCreature(cairo_t* cr, const std::string& kind, Pose pose, int frame);

}  // namespace images
