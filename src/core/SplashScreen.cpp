/*
 * Shows the start-up splash: a backdrop stretched over the whole surface, and a foreground whose
 * left part is revealed in proportion to a loading percentage. instance creates one global splash
 * on first use, and destroy deletes it. The constructor loads both textures, starts decoding the
 * foreground ahead, and draws and flushes the backdrop without presenting it. Each draw repaints a
 * complete frame, flushes the sprite batch, shows the surface and yields to the device.
 */
#include "core/SplashScreen.h"

#include <algorithm>

#include "core/SpriteBatcher.h"
#include "core/TextureCache.h"
#include "platform/Draw2D.h"
#include "platform/Graphics.h"
#include "platform/s3eDevice.h"
#include "platform/s3eSurface.h"

namespace {
// Owned by this file: created by instance, deleted and cleared by destroy.
SplashScreen* gSplash = nullptr;

// Orientation does not matter: a 320 by 480 surface still gives a long side of 480 and a short
// side of 320.
void surfaceSides(int& longSide, int& shortSide)
{
    const int w = s3eSurfaceGetInt(S3E_SURFACE_WIDTH);
    const int h = s3eSurfaceGetInt(S3E_SURFACE_HEIGHT);
    longSide = std::max(w, h);
    shortSide = std::min(w, h);
}
}

SplashScreen::SplashScreen()
{
    background_ = loadTexture("splash_bg.png", "gfx/");
    foreground_ = loadTexture("splash_fg.png", "gfx/");
    draw2d::surfaceClear(0);
    int longSide = 0, shortSide = 0;
    surfaceSides(longSide, shortSide);
    // The bar's picture decodes off the game thread while the backdrop decodes
    // here: both cover the window, 480 units of assetScale pixels across it.
    if (foreground_)
        foreground_->decodeAhead(longSide / (480.0 * (assetScale > 0 ? assetScale : 1)));
    drawBackground(longSide, shortSide);
    sourceX_ = 0;
    sourceY_ = 0;
    sourceWidth_ = 480;
    sourceHeight_ = 320;
}

SplashScreen::~SplashScreen()
{
    // Nothing of ours may stay queued once the textures go.
    flushSprites();
}

void SplashScreen::drawBackground(int longSide, int shortSide)
{
    drawImageRegion(background_.get(), Point16{0, 0},
                    Size16{static_cast<int16_t>(longSide), static_cast<int16_t>(shortSide)},
                    Point16{0, 0}, Size16{480, 320});
    flushSprites();
}

void SplashScreen::draw(int percent)
{
    draw2d::surfaceClear(0);
    s3eDeviceBacklightOn();
    int longSide = 0, shortSide = 0;
    surfaceSides(longSide, shortSide);
    drawBackground(longSide, shortSide);
    // Destination and source shrink by the same fraction, so the revealed part is not squeezed: at
    // 50 percent on a 960-pixel long side, 480 pixels show 240 of the 480 source units.
    const int width = static_cast<int>(longSide / 100.0 * percent);
    const int sourceWidth = static_cast<int>(sourceWidth_ / 100.0 * percent);
    drawImageRegion(foreground_.get(), Point16{0, 0},
                    Size16{static_cast<int16_t>(width), static_cast<int16_t>(shortSide)},
                    Point16{sourceX_, sourceY_}, Size16{static_cast<int16_t>(sourceWidth), sourceHeight_});
    s3eDeviceBacklightOn();
    flushSprites();
    draw2d::surfaceShow();
    // Lets the device handle its events between frames, since loading otherwise holds the game
    // thread.
    s3eDeviceYield(0);
    s3eDeviceBacklightOn();
}

SplashScreen* SplashScreen::instance()
{
    if (!gSplash)
        gSplash = new SplashScreen();
    return gSplash;
}

SplashScreen* SplashScreen::existing() { return gSplash; }

void SplashScreen::destroy()
{
    delete gSplash;
    gSplash = nullptr;
}
