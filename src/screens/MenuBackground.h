#pragma once
// The living scene behind every menu page: a sky backdrop with turning light
// rays, two drifting clouds, two hill layers scrolling at different speeds, a
// scrolling ground strip, a foreground frame, and a row of creatures that hop
// when the player taps or presses jump. One creature stands there for every 2 %
// of the built-in map packs the player has completed.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Drawable.h"
#include "platform/ScreenLayer.h"
#include "screens/LightRays.h"

class Box;
class Quorble;
struct QuorbleType;

class MenuBackground {
public:
    // The screen sides are read through the references on every tick and frame;
    // the scale is taken now. packPercent is the built-in packs' completion in
    // hundredths of a percent; kind is the creatures' kind (the default kind when null).
    MenuBackground(const int32_t& shortSide, const int32_t& longSide, int32_t packPercent,
                   QuorbleType* kind);
    ~MenuBackground();
    MenuBackground(const MenuBackground&) = delete;
    MenuBackground& operator=(const MenuBackground&) = delete;

    // Starts decoding the scene's large pictures off the game thread at the size
    // a window of these sides draws them (see gfx::Texture::decodeAhead).
    static void decodeAhead(int32_t longSide, int32_t shortSide);

    // One tick. hop: the player asks for a jump or the pointer is down.
    void update(bool hop);
    // After a change of the window's size: the scale that covers it, and the
    // ground, hills and creatures at the new bottom edge; the scene moves on
    // from where it was.
    void layOutAgain();
    // One frame at the scene's own scale. The scene is the first thing in a
    // frame: its sky covers the whole window.
    void draw(const DrawContext& ctx);
    // The sky of a frame: the backdrop with the rays over it. The backdrop is
    // kept as a picture of the screen (made again when the screen's size or the
    // transform changes) and the rays are blended into a copy of it.
    void drawSky(const DrawContext& ctx);

    // The window in scene units: the scene is drawn at the scale that covers
    // the whole window with its 480 x 320 units (scale).
    double height() const;
    double width() const;
    // The line the creatures stand on.
    double groundLine() const { return height() - 84.0; }
    // The top edge of the ground strip, the line the scene's ground draws.
    double groundTop() const { return height() - 20.0; }

    std::vector<std::unique_ptr<Quorble>> creatures;
    std::unique_ptr<Box> ground;
    const int32_t* shortSide;
    const int32_t* longSide;
    Drawable backdrop;
    Drawable foreground;
    Drawable backHill;
    Drawable frontHill;
    Drawable clouds[2];
    LightRays rays;
    double scale;

private:
    void drawTiled(const DrawContext& ctx, Drawable& hill);
    void placeHills();

    gfx::ScreenLayer sky_;
};
