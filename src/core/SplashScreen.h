#pragma once
// The start-up splash: a background and a foreground revealed left to right as
// loading progresses.
#include <cstdint>
#include <memory>

namespace gfx { class Texture; }

class SplashScreen {
public:
    SplashScreen();
    ~SplashScreen();
    SplashScreen(const SplashScreen&) = delete;
    SplashScreen& operator=(const SplashScreen&) = delete;

    // Draws one complete frame with the bar at percent (0 to 100) and presents it.
    void draw(int percent);

    // The global splash, created on first call.
    static SplashScreen* instance();
    // Deletes the global splash and clears its pointer.
    static void destroy();
    // The global splash if it exists, else null (does not create it).
    static SplashScreen* existing();

private:
    void drawBackground(int longSide, int shortSide);

    std::unique_ptr<gfx::Texture> background_;
    std::unique_ptr<gfx::Texture> foreground_;
    int16_t sourceX_ = 0, sourceY_ = 0;
    int16_t sourceWidth_ = 480, sourceHeight_ = 320;
};
