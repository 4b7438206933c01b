#pragma once
// The receipt's layout on a fixed character grid: line by line and page by page,
// no word wrap. A pure function of the page, its margins, the character width and
// the line height, so it is tested on its own; the page drawing places each chunk
// where this says.
#include <string>
#include <vector>

namespace receipt {

// Everything in device pixels.
struct Grid {
    int pageWidth = 0, pageHeight = 0;   // the printable area
    int left = 0, top = 0, right = 0, bottom = 0;
    int charWidth = 0, lineHeight = 0;
};

// One piece of text drawn as one string with its top-left corner at (x, y).
struct Chunk {
    int page;
    int x, y;
    std::string text;
};

struct Layout {
    std::vector<Chunk> chunks;
    int pages = 1;
};

// Lays text out: a line feed moves the following text to the next line (a text
// ending in one adds no empty line, two in a row leave one empty line), a line
// longer than the page is cut at the last column, and a line that would not fit
// above the bottom margin starts a new page.
// Throws std::invalid_argument "Page margin can not be greater than page size"
// when the margins leave no page area, and std::runtime_error when not even one
// character cell fits on a line or the character width is not positive.
Layout layOut(const std::string& text, const Grid& grid);

} // namespace receipt
