#pragma once
// The first-start slide show: eight full-screen pictures, each zooming in slowly
// and then fading out over the next one (the seventh also slides off to the
// left), a line of story text under the first ones, and a skip button that the
// first tap or confirm press brings up. When the last picture has faded, or in
// the tick skip is pressed, the show hands over to a new menu state; that change
// deletes the intro, so nothing of it is touched afterwards.
#include <cstdint>
#include <list>
#include <memory>

#include "core/Geometry.h"
#include "screens/ScreenContext.h"

class Button;
struct DrawContext;
class DrawableText;
class Engine;

class Intro {
public:
    static constexpr int kSlideCount = 8;
    static constexpr int32_t kFirstZoomTimer = 700;   // the first picture zooms longer
    static constexpr int32_t kNextZoomTimer = 950;
    static constexpr int32_t kZoomEnd = 1000;          // fading starts past this
    static constexpr int32_t kFadeEnd = 99;
    static constexpr uint32_t kShowClearColour = 0xFF000000;
    static constexpr uint32_t kNormalClearColour = 0xfff3ffca;

    // Starts with an empty texture cache and a black clear colour; resets the
    // game's frame timer, since loading the pictures takes a while. The menu it
    // hands over to gets the same context.
    explicit Intro(const ScreenContext& context);
    ~Intro();
    Intro(const Intro&) = delete;
    Intro& operator=(const Intro&) = delete;

    // Once per tick. May end the intro (a state change): return at once after it.
    void update();
    // Once per frame: the pictures covering the window, the story line and the
    // skip button on the centred stage.
    void render(const DrawContext& ctx);

    // (Re)creates the story line at the bottom of the screen.
    void showStoryText();
    // Creates the skip button if needed and places it at the bottom right.
    void showSkipButton();
    // After a change of the window's size: the same slide at the same moment,
    // with the story line, the skip button and the tap areas placed for the new size.
    void layOutAgain();
    // Sizes the pictures' tap areas to the whole window.
    void coverWindow();
    // The scale at which the 480 x 320 pictures cover the whole window.
    double pictureScale() const;
    // The skip button's action: the loading screen, then no slides left, so the
    // update that pressed it hands over to the menu.
    void skip();
    // Deletes the skip button and every slide; the story line stays.
    void clearSlides();
    // One tick of the front picture's fade.
    void advance();

    // The picture, drawn now in the current 2D state, covers the whole window
    // with opaque pixels, so nothing behind it shows.
    static bool hidesEverythingBehind(const Button& slide);

    // The front picture's alpha for a fade step: 254 at 0, 2 at 99.
    static uint8_t fadeAlpha(int32_t fade);

    const ScreenContext context;
    Engine& game;
    double scale = 1.0;
    std::list<std::unique_ptr<Button>> slides;   // front (current) first
    Vector2 tapPoint;
    std::unique_ptr<Button> skipButton;
    std::unique_ptr<DrawableText> storyText;
    int32_t fade = 0;
    int32_t timer = kFirstZoomTimer;

private:
    // The loading screen, a cleared texture cache and a new menu state. Deletes this intro.
    void handOverToMenu();
};
