#pragma once
// The receipt drawn as a PDF document: the grid of ReceiptLayout on the
// printable area of the media, in a monospace font measured by the extent of two
// characters ("\xCD" and "j", Latin-1), the text's bytes read as Latin-1.
#include <string>

#include "extensions/printer/ReceiptLayout.h"

namespace receipt {

// A sheet and its unprintable borders, in hundredths of a millimetre (as CUPS
// gives media sizes).
struct Media {
    int width = 21000, length = 29700;   // A4
    int left = 0, top = 0, right = 0, bottom = 0;
};

constexpr int kDeviceDpi = 300;       // device pixels of the grid
constexpr double kFontPoints = 10.0;  // the printer's default font size

// The grid of the media's printable area with the font's measures; margins 0.
// Throws PrintError "GetDeviceCaps failed" for an area without size and
// "GetTextExtentPoint failed" when the font cannot be measured.
Grid measureGrid(const Media& media);

// The whole document, one PDF page per layout page. Throws PrintError (and the
// layout's errors) when a step fails.
std::string renderPdf(const std::string& text, const Media& media);

} // namespace receipt
