#pragma once
// A short lesson at the start of a level: a sample picture over the screen's
// height and, in a rounded box, one line of text at a time. A tap or a confirm
// press shows the next line; after the last one the box closes and the level runs.
#include <memory>
#include <string>
#include <vector>

#include "core/Drawable.h"
#include "core/DrawableText.h"

class InputManager;

class TutorialBox {
public:
    TutorialBox() = default;
    ~TutorialBox() = default;
    TutorialBox(const TutorialBox&) = delete;
    TutorialBox& operator=(const TutorialBox&) = delete;

    // Takes the sample picture (or none), placed at (0, 0).
    void setSample(std::unique_ptr<Drawable> picture);
    void addLine(const std::string& line) { lines.push_back(line); }
    void activate() { active = true; }
    bool isActive() const { return active; }
    // Shows the first line, then advances on a tap or a fresh confirm press of
    // input (none: the box stays on its line).
    void update(InputManager* input);
    void draw(const DrawContext& ctx);

    // The rounded box: a rectangle grown by radius on every side, round corners.
    static void drawRoundedBox(int16_t x, int16_t y, int16_t width, int16_t height, int16_t radius);

    std::vector<std::string> lines;
    size_t current = 0;                  // index of the line shown (valid while text exists)
    std::unique_ptr<DrawableText> text;
    std::unique_ptr<Drawable> sample;
    bool active = false;

private:
    void showLine(size_t index);
};
