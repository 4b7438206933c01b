#pragma once
// Text with a black outline, as the arcade screens draw it: four black copies
// moved diagonally by the outline's width (as DrawableText's), then the white text. The font's alignment
// and scale are those in force; the font colour is left white.
#include <cstdint>
#include <string>

void drawOutlinedText(int16_t x, int16_t y, int16_t width, int16_t height, const std::string& text);
// A line across the whole surface, 100 pixels high, at y.
void drawOutlinedTextLine(int16_t y, const std::string& text);
