#pragma once
// Finds where a picture was drawn in a frame, the way a player's eye does: by
// the picture's own main colour. The test then clicks there, so positions come
// from what is on screen, not from the layout code.
#include <cstdint>
#include <string>
#include <vector>

#include "support/Pixels.h"

namespace framesearch {

struct Spot {
    int x = 0, y = 0;            // centre of the patch's bounding box
    int left = 0, top = 0, right = 0, bottom = 0;
    int pixels = 0;
};

// The picture's main colour (0xAABBGGRR): the average of its busiest range of
// close colours, leaving out near-black outlines and near-white highlights; 0
// when unreadable. With a width, only that part of the sheet counts (one frame
// of a strip). Look for it with a tolerance of about 12.
uint32_t mainColour(const std::string& pngPath, int left = 0, int top = 0, int width = 0, int height = 0);

// A part of a picture file (the whole file when width is 0).
struct Picture {
    std::string path;
    int left = 0, top = 0, width = 0, height = 0;
};

// The most common colour of target (as mainColour) that appears in none of
// the others, so a patch of it belongs to target alone; 0 when there is none.
uint32_t distinctColour(const Picture& target, const std::vector<Picture>& others);

// Connected patches of pixels within tolerance of colour, largest first;
// patches smaller than minPixels are left out.
std::vector<Spot> findColour(const testsupport::Pixels& frame, uint32_t colour, int minPixels, int tolerance = 3);

// The current frame's patches of the picture's main colour.
std::vector<Spot> findPicture(const std::string& pngPath, int minPixels);
std::vector<Spot> findColourNow(uint32_t colour, int minPixels, int tolerance = 3);

} // namespace framesearch
