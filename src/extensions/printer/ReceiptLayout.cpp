/*
 * Walks the text with a pen that keeps its place inside the margins, emitting one chunk for each
 * run of characters that fits the rest of the current line and counting pages as the pen passes
 * the bottom margin. Pen coordinates start at the top-left margin; each chunk adds the margins
 * back.
 */
#include "extensions/printer/ReceiptLayout.h"

#include <stdexcept>

namespace receipt {

namespace {

// The pen inside the margins; unsigned as the grid's arithmetic is.
class Pen {
public:
    explicit Pen(const Grid& grid) : g_(grid) {}

    unsigned remainingColumns() const
    {
        // Whole character cells left between the pen and the right margin: a usable width of 100
        // with charWidth 10 and x at 30 gives (100 - 30) / 10 = 7.
        return (static_cast<unsigned>(g_.pageWidth - g_.right) - x - static_cast<unsigned>(g_.left))
             / static_cast<unsigned>(g_.charWidth);
    }
    // Puts the pen at the right margin, so the next pass sees no columns and starts a new line; a
    // line feed therefore moves the pen down only when more text follows.
    void markLineFull() { x = static_cast<unsigned>(g_.pageWidth - g_.right - g_.left); }
    void advance(size_t characters) { x += static_cast<unsigned>(g_.charWidth) * static_cast<unsigned>(characters); }
    void newLine(Layout& layout)
    {
        y += static_cast<unsigned>(g_.lineHeight);
        x = 0;
        // The next line must fit entirely above the bottom margin; otherwise the pen starts a new
        // page at the top.
        if (y + static_cast<unsigned>(g_.lineHeight) > static_cast<unsigned>(g_.pageHeight - g_.bottom - g_.top)) {
            y = 0;
            ++layout.pages;
        }
    }

    unsigned x = 0, y = 0;

private:
    const Grid& g_;
};

} // namespace

Layout layOut(const std::string& text, const Grid& grid)
{
    if (grid.pageWidth - grid.left - grid.right <= 0 || grid.pageHeight - grid.top - grid.bottom <= 0)
        throw std::invalid_argument("Page margin can not be greater than page size");
    if (grid.charWidth <= 0)
        throw std::runtime_error("Character width is not positive");

    Layout layout;
    Pen pen(grid);
    size_t pos = 0;
    while (pos < text.size()) {
        unsigned cols = pen.remainingColumns();
        if (cols == 0) {
            pen.newLine(layout);
            cols = pen.remainingColumns();
            if (cols == 0)
                throw std::runtime_error("Page too narrow for one character");
        }
        size_t taken = 0;
        bool lineFeed = false;
        while (taken < cols && pos + taken < text.size()) {
            lineFeed = text[pos + taken] == '\n';
            ++taken;
            if (lineFeed)
                break;
        }
        // A lone line feed draws nothing, so "ab\n\ncd" puts "ab" on one line, leaves one empty
        // line and puts "cd" on the line after it.
        if (lineFeed && taken == 1) {
            pen.markLineFull();
            ++pos;
            continue;
        }
        // The line feed itself is never drawn, and the chunk's page is counted from zero.
        const std::string piece = text.substr(pos, lineFeed ? taken - 1 : taken);
        layout.chunks.push_back(Chunk{layout.pages - 1, grid.left + static_cast<int>(pen.x),
                                      grid.top + static_cast<int>(pen.y), piece});
        pos += taken;
        if (lineFeed)
            pen.markLineFull();
        else
            pen.advance(piece.size());
    }
    return layout;
}

} // namespace receipt
