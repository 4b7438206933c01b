#pragma once
// Font layer: one current TrueType font, text drawn in a box with alignment,
// colour and scale. Glyphs are rendered with FreeType (SDL2_ttf) and cached.
#include <cstdint>
#include <functional>
#include <string>

namespace font {

enum HAlign { ALIGN_LEFT = 0, ALIGN_CENTRE = 1, ALIGN_RIGHT = 2 };
enum VAlign { ALIGN_TOP = 0, ALIGN_MIDDLE = 1, ALIGN_BOTTOM = 2 };

class Font {
public:
    Font(const std::string& path, int pointSize);   // path as the file layer names it
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    bool isLoaded() const;
    void* handle() const { return handle_; }
    int pointSize() const { return pointSize_; }
private:
    void* handle_ = nullptr;   // TTF_Font
    int pointSize_ = 0;
};

void init();
void terminate();
void setCurrentFont(Font* font);        // null: text draws nothing
Font* currentFont();

void setColour(uint32_t abgr);
uint32_t getColour();
void setScale(int32_t fixed412);        // 4096 = 1.0, both axes
void setScale(int32_t sx412, int32_t sy412);
void setAlignment(int horizontal, int vertical);
void setRect(int32_t x, int32_t y, int32_t w, int32_t h);   // the box, in pixels

// Draws text in the current box with the current state. Not affected by the 2D transform.
void drawText(const char* text);
// Convenience: set box and alignment, then draw.
void drawText(const char* text, int32_t x, int32_t y, int32_t w, int32_t h, int halign, int valign);
int32_t textWidth(const char* text);    // pixels at the current scale
int32_t pixelSize();                    // the font's size in pixels at the current scale, 0 without a font

// What one drawText call put on the surface: the box of the glyphs' own pixels
// (not the line's blank margins), the font's pixel size and the colour.
struct TextDrawn {
    std::string text;
    int32_t left = 0, top = 0, right = 0, bottom = 0;   // pixels, right and bottom exclusive
    int32_t pixelSize = 0;
    uint32_t colour = 0;
};
// Called after every text drawn; tests install it to check a screen's layout.
// An empty function removes it.
void setTextObserver(std::function<void(const TextDrawn&)> observer);

} // namespace font
