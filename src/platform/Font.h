#pragma once
// Font layer: one current TrueType font, text drawn in a box with alignment,
// colour and scale. Glyphs are rendered with FreeType (SDL2_ttf) and cached.
#include <cstdint>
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

} // namespace font
