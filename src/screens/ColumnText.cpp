/*
 * Lays out one table line of cells right-aligned at shared column edges. measureColumns sets the
 * font scale, takes each column's widest cell, and centres the table on the 480-unit screen to get
 * the edges. draw then renders each cell in a box reaching from the screen's left edge to its
 * column edge.
 */
#include "screens/ColumnText.h"

#include <algorithm>

#include "core/DrawScale.h"
#include "platform/Font.h"

namespace {

std::string joined(const std::vector<std::string>& cells)
{
    std::string line;
    for (const std::string& cell : cells)
        line += (line.empty() ? "" : " ") + cell;
    return line;
}

} // namespace

ColumnText::ColumnText(double y, std::vector<std::string> lineCells, std::vector<double> edges, double textScale)
    : DrawableText(0.0, y, joined(lineCells), textScale), cells(std::move(lineCells)), rightEdges(std::move(edges))
{
}

void ColumnText::draw(const DrawContext& ctx)
{
    // The copy lets each cell change text and box without disturbing this line's own joined text
    // and size.
    DrawableText cell(*this);
    cell.alignment = 2;
    // Cells without a matching edge, or edges without a cell, are skipped.
    for (size_t i = 0; i < cells.size() && i < rightEdges.size(); ++i) {
        // The cell's box runs from the screen's left edge to its column's right edge.
        cell.text = cells[i];
        cell.position.x = 0.0;
        cell.setBoxSize(Size16{static_cast<int16_t>(rightEdges[i]), boxSize.h});
        cell.draw(ctx);
    }
}

std::vector<double> ColumnText::measureColumns(const std::vector<std::vector<std::string>>& lines, double textScale,
                                               double gap)
{
    // Dividing the measured pixels by ui converts them to 480-wide units; a non-positive interface
    // scale falls back to 1.
    const double ui = drawscale::interfaceScale() > 0.0 ? drawscale::interfaceScale() : 1.0;
    font::setScale(static_cast<int32_t>(std::max(textScale, kMinScale) * 0.5 * ui * 4096.0));
    std::vector<double> widths;
    for (const auto& line : lines)
        for (size_t i = 0; i < line.size(); ++i) {
            // A line with more cells opens new columns; a shorter line leaves later columns
            // untouched.
            if (widths.size() <= i)
                widths.push_back(0.0);
            widths[i] = std::max(widths[i], font::textWidth(line[i].c_str()) / ui);
        }
    double total = 0.0;
    for (double w : widths)
        total += w;
    total += gap * static_cast<double>(widths.empty() ? 0 : widths.size() - 1);
    std::vector<double> edges;
    // Example: widths 40 and 60 with gap 12 give total 112, start x 184, and edges 225 and 297.
    double x = 240.0 - total / 2.0;
    for (double w : widths) {
        x += w;
        edges.push_back(x + 1.0);   // a unit more for the outline
        x += gap;
    }
    return edges;
}
