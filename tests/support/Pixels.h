#pragma once
// A picture as the tests look at it: a frame the game presented, or a PNG file
// read from disk, held as w x h pixels 0xAABBGGRR (red in the low byte, the
// form of the game's own colours), row by row from the top. One form for both,
// so a frame and the file it should show compare pixel by pixel.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

struct Pixels {
    int w = 0, h = 0;
    std::vector<uint32_t> rgba;

    bool empty() const { return rgba.empty(); }
    uint32_t at(int x, int y) const { return rgba[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)]; }
    // One channel of a pixel, 0 to 255: 0 red, 1 green, 2 blue, 3 alpha.
    int channel(int x, int y, int c) const { return static_cast<int>((at(x, y) >> (8 * c)) & 0xFF); }
};

// The PNG file at a real path (not a game path); empty when it cannot be read.
Pixels loadPng(const std::string& realPath);
// The renderer's current frame (platform::readFrame); false, and frame empty,
// without a renderer.
bool grabFrame(Pixels& frame);
// The renderer's current frame, which the test expects to be w x h; a failed
// expectation of the running test otherwise.
Pixels expectFrame(int w, int h);

} // namespace testsupport
