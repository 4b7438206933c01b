#pragma once
// One line of a table: its cells drawn right-aligned at fixed column edges, so
// the columns of every line of the table stand exactly under each other
// whatever the font's glyph widths (no padding with spaces). The line's text is
// its cells joined by single spaces.
#include <string>
#include <vector>

#include "core/DrawableText.h"

class ColumnText : public DrawableText {
public:
    // rightEdges: each cell's right edge in 480-wide units, one per cell.
    ColumnText(double y, std::vector<std::string> cells, std::vector<double> rightEdges, double scale);

    void draw(const DrawContext& ctx) override;

    // The column edges for lines of cells at a text scale: each column as wide
    // as its widest cell measured in the game font, gap units between columns,
    // the whole table centred on the 480-unit screen.
    static std::vector<double> measureColumns(const std::vector<std::vector<std::string>>& lines, double scale,
                                              double gap);

    std::vector<std::string> cells;
    std::vector<double> rightEdges;
};
