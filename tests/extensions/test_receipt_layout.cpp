// The receipt's character grid, and the PDF page drawn from it read back as text.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "extensions/printer/ReceiptLayout.h"
#include "extensions/printer/ReceiptPage.h"
#include "support/PrivateScheduler.h"
#include "support/platform_env.h"

namespace {

using receipt::Grid;
using receipt::layOut;

// Where a chunk landed, in cells: page, column, row.
struct Cell {
    // page counts pages from 0; column and row are cells counted from the grid's top-left corner
    // inside the margins, as cells() works them out. The defaulted == lets EXPECT_EQ compare whole
    // vectors of cells field by field.
    int page, column, row;
    std::string text;
    bool operator==(const Cell&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and prints a failing Cell in this form
// instead of as raw bytes.
void PrintTo(const Cell& c, std::ostream* os)
{
    *os << "{page " << c.page << ", col " << c.column << ", row " << c.row << ", \"" << c.text << "\"}";
}

// 40 columns of 10 px, 5 rows of 20 px.
Grid grid40x5()
{
    // 400 / 10 gives 40 columns and 100 / 20 gives 5 rows; the margins stay at the Grid defaults.
    Grid g;
    g.pageWidth = 400;
    g.pageHeight = 100;
    g.charWidth = 10;
    g.lineHeight = 20;
    return g;
}

// Turns each chunk's pen position in pixels back into a cell: subtract the margin, then divide by
// the cell size. For example x 20 with left 20 and charWidth 10 gives column 0, and y 30 with top
// 10 and lineHeight 20 gives row 1.
std::vector<Cell> cells(const receipt::Layout& layout, const Grid& g)
{
    std::vector<Cell> out;
    for (const receipt::Chunk& c : layout.chunks)
        out.push_back(Cell{c.page, (c.x - g.left) / g.charWidth, (c.y - g.top) / g.lineHeight, c.text});
    return out;
}

// The cases show that the layout wraps at the column count and not at word breaks. 38 'c' plus "
// word" is 43 characters, so the cut falls after " w". Empty text still counts as one page.
TEST(ReceiptGrid, LinesColumnsAndPages)
{
    const std::string forty(40, 'a');
    struct Case {
        const char* what;
        std::string text;
        std::vector<Cell> expected;
        int pages;
    };
    const Case cases[] = {
        {"two lines ending in line feeds make no third line", "one\ntwo\n",
         {{0, 0, 0, "one"}, {0, 0, 1, "two"}}, 1},
        {"two line feeds leave one empty line", "one\n\ntwo", {{0, 0, 0, "one"}, {0, 0, 2, "two"}}, 1},
        {"a line of 50 on 40 columns goes on at the next line's start", std::string(50, 'b'),
         {{0, 0, 0, std::string(40, 'b')}, {0, 0, 1, std::string(10, 'b')}}, 1},
        {"a full line followed by a line feed is followed by an empty line", forty + "\nx",
         {{0, 0, 0, forty}, {0, 0, 2, "x"}}, 1},
        {"a leading line feed starts on the second line", "\nx", {{0, 0, 1, "x"}}, 1},
        {"a sixth line on a five-line page starts a new page", "1\n2\n3\n4\n5\n6",
         {{0, 0, 0, "1"}, {0, 0, 1, "2"}, {0, 0, 2, "3"}, {0, 0, 3, "4"}, {0, 0, 4, "5"}, {1, 0, 0, "6"}}, 2},
        {"nothing to print", "", {}, 1},
        {"a line cut inside a word", std::string(38, 'c') + " word",
         {{0, 0, 0, std::string(38, 'c') + " w"}, {0, 0, 1, "ord"}}, 1},
    };
    // Each case gets a fresh grid, and its description goes with every failure so the failing row
    // can be named.
    for (const Case& c : cases) {
        const Grid g = grid40x5();
        const receipt::Layout layout = layOut(c.text, g);
        EXPECT_EQ(cells(layout, g), c.expected) << c.what;
        EXPECT_EQ(layout.pages, c.pages) << c.what;
    }
}

TEST(ReceiptGrid, MarginsShrinkTheGridAndOffsetThePen)
{
    Grid g = grid40x5();
    g.left = 20;
    g.right = 20;
    g.top = 10;
    g.bottom = 10;   // 36 columns; (100 - 10 - 10) / 20 = 4 rows a page
    // The 37 'm' fill row 0 with 36 and put one 'm' on row 1, and n and o land on rows 2 and 3.
    // That makes p the fifth row on a four-row page, so it moves to page 1.
    const receipt::Layout layout = layOut(std::string(37, 'm') + "\nn\no\np", g);
    ASSERT_EQ(layout.chunks.size(), 5u);
    EXPECT_EQ(layout.chunks[0].text.size(), 36u);
    EXPECT_EQ(layout.chunks[0].x, 20);
    EXPECT_EQ(layout.chunks[0].y, 10);
    EXPECT_EQ(layout.chunks[1].text, "m");
    // The pen y is top + row * lineHeight: 10 + 1 * 20 = 30. Row 3 gives 10 + 60 = 70.
    EXPECT_EQ(layout.chunks[1].y, 30);
    EXPECT_EQ(layout.chunks[3].text, "o");
    EXPECT_EQ(layout.chunks[3].page, 0);
    EXPECT_EQ(layout.chunks[3].y, 70);
    EXPECT_EQ(layout.chunks[4].text, "p");
    EXPECT_EQ(layout.chunks[4].page, 1);
    // A new page starts again at the top margin, not at 0.
    EXPECT_EQ(layout.chunks[4].y, 10);
}

TEST(ReceiptGrid, PagesThatCannotHoldTextEndTheJob)
{
    struct Bad {
        const char* what;
        int pageWidth, pageHeight, left, right, top, bottom, charWidth;
        bool marginError;
    };
    // Margins that add up to exactly the page size already count as a margin error (200 + 200 =
    // 400, 60 + 40 = 100). A zero character width, or one wider than the 400 px page, fails in
    // another way.
    const Bad cases[] = {
        {"margins wider than the page", 400, 100, 200, 200, 0, 0, 10, true},
        {"margins taller than the page", 400, 100, 0, 0, 60, 40, 10, true},
        {"no character width", 400, 100, 0, 0, 0, 0, 0, false},
        {"a character wider than the page", 400, 100, 0, 0, 0, 0, 401, false},
    };
    // A case that lays out is a failure. std::invalid_argument must carry the margin message. Any
    // other std::runtime_error is accepted only for the cases that are not about margins.
    for (const Bad& c : cases) {
        Grid g = grid40x5();
        g.pageWidth = c.pageWidth;
        g.pageHeight = c.pageHeight;
        g.left = c.left;
        g.right = c.right;
        g.top = c.top;
        g.bottom = c.bottom;
        g.charWidth = c.charWidth;
        try {
            layOut("some text\n", g);
            ADD_FAILURE() << c.what << ": laid out";
        } catch (const std::invalid_argument& e) {
            EXPECT_TRUE(c.marginError) << c.what;
            EXPECT_STREQ(e.what(), "Page margin can not be greater than page size");
        } catch (const std::runtime_error&) {
            EXPECT_FALSE(c.marginError) << c.what;
        }
    }
}

// The text pdftotext finds in a PDF, page breaks as form feeds.
std::string pdfText(const std::string& pdf)
{
    // pdftotext reads from a path, so the rendered bytes are written into a temporary folder
    // first.
    testsupport::TempDir dir;
    const std::string path = dir.path() + "/receipt.pdf";
    testsupport::writeFile(path, pdf);
    return testsupport::pdfText(path);
}

TEST(ReceiptPage, DrawsTheLinesInOrderInAMonospaceGrid)
{
    receipt::Media narrow;   // an 80 mm receipt roll, 100 mm long
    narrow.width = 8000;
    narrow.length = 10000;
    narrow.left = narrow.right = 300;
    const receipt::Grid grid = receipt::measureGrid(narrow);
    EXPECT_EQ(grid.pageWidth, 874);   // 74 mm at 300 dpi
    EXPECT_GT(grid.charWidth, 20);    // a 10 pt monospace cell is about 25 px
    EXPECT_GT(grid.lineHeight, grid.charWidth);
    // The '=' line is exactly one row wide, so it must come back whole, not wrapped.
    const int columns = grid.pageWidth / grid.charWidth;

    // The last line goes in as single-byte Latin-1 characters and is expected back from pdftotext
    // as their UTF-8 sequences.
    const std::string text = "QUORBLE ARCADE\n\nRANK 3 SCORE 1234\nCODE AB12-CD34\n" + std::string(columns, '=')
                           + "\n\xC4rger \xFC" "ber nichts\n";
    const std::string pdf = receipt::renderPdf(text, narrow);
    ASSERT_EQ(pdf.rfind("%PDF", 0), 0u);
    const std::string got = pdfText(pdf);
    // at moves past each match, so every expected line must appear after the one before it. A
    // missing line leaves at unchanged, so the lines after it are still looked for.
    size_t at = 0;
    for (const std::string& line : std::vector<std::string>{"QUORBLE ARCADE", "RANK 3 SCORE 1234", "CODE AB12-CD34",
                                    std::string(columns, '='), "\xC3\x84rger \xC3\xBC" "ber nichts"}) {
        const size_t found = got.find(line, at);
        EXPECT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << got;
        if (found != std::string::npos)
            at = found + line.size();
    }
}

TEST(ReceiptPage, LongReceiptsGoOnToMorePages)
{
    receipt::Media small;
    small.width = 8000;
    small.length = 3000;   // a few lines per page
    std::string text;
    for (int i = 0; i < 40; ++i)
        text += "LINE " + std::to_string(i) + "\n";
    const std::string got = pdfText(receipt::renderPdf(text, small));
    size_t pages = 0;
    for (char c : got)
        pages += c == '\f';
    // Each page break in the extracted text is a form feed, so more than two of them means the 40
    // lines spread over at least three pages.
    EXPECT_GT(pages, 2u) << got;
    EXPECT_LT(got.find("LINE 0\n"), got.find("LINE 39")) << got;
}

} // namespace
