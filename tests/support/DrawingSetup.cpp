/*
 * Sets up and tears down the shared drawing state for tests, writes PNG sprite sheets and reads
 * rendered pixels back. The constructor puts the 2D layer, asset set and interface scale into
 * fixed values and empties the texture cache. The destructor draws out pending sprites, clears the
 * cache and restores the same values, so the next test starts from identical settings. Sheets are
 * built pixel by pixel from a callback into a buffer that SDL_image saves, and the member writers
 * only put the temporary data root in front of the game path.
 */
#include "support/DrawingSetup.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "core/DrawScale.h"
#include "core/Drawable.h"
#include "core/SpriteBatcher.h"
#include "core/TextureCache.h"
#include "platform/Draw2D.h"
#include "platform/Graphics.h"

DrawingSetup::DrawingSetup()
{
    // Throwing here leaves no half-built object, so the destructor never flushes or clears on a
    // layer that failed to start.
    if (!gfx::init())
        throw std::runtime_error("cannot start the graphics layer");
    draw2d::init();
    draw2d::setTransform(draw2d::Matrix::identity());
    draw2d::setImageTransform(0);
    draw2d::setColour(0xFFFFFFFF);
    assetSetFolder = "1024/";
    assetScale = 1;
    drawscale::setInterfaceScale(1.0);
    clearTextureCache();   // sheets an earlier test left behind (or failed to load) are not reused
}

DrawingSetup::~DrawingSetup()
{
    // Pending sprites are drawn out before the cache is emptied, so nothing batched is left
    // waiting once the cache is cleared.
    flushSprites();
    clearTextureCache();
    draw2d::setTransform(draw2d::Matrix::identity());
    draw2d::setImageTransform(0);
    assetSetFolder = "1024/";
    assetScale = 1;
    drawscale::setInterfaceScale(1.0);
}

void DrawingSetup::writeSheet(const std::string& gamePath, int width, int height,
                              const std::function<uint32_t(int x, int y)>& colourAt) const
{
    // The game path is joined with a single "/", so it is taken as relative:
    // "gfx/1024/world/a.png" lands at <dataRoot>/gfx/1024/world/a.png.
    writeSheetPng(roots.dataRoot + "/" + gamePath, width, height, colourAt);
}

void DrawingSetup::writeSolid(const std::string& gamePath, int width, int height, uint32_t colour) const
{
    writeSolidPng(roots.dataRoot + "/" + gamePath, width, height, colour);
}

void DrawingSetup::clearScreen() const
{
    gfx::setClearColour(0xFF000000);
    gfx::clear();
}

void writeSheetPng(const std::string& realPath, int width, int height,
                   const std::function<uint32_t(int x, int y)>& colourAt)
{
    std::filesystem::create_directories(std::filesystem::path(realPath).parent_path());
    // The size_t casts keep width*height from overflowing int. Pixels are stored row by row at
    // y*width+x, so (3,2) on a 10-wide sheet is index 23.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = colourAt(x, y);
    // ABGR8888 reads each uint32 as 0xAABBGGRR, the game's colour order, with a pitch of width*4
    // bytes. The surface uses the vector's memory, so the vector must live until the surface is
    // freed.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4,
                                                              SDL_PIXELFORMAT_ABGR8888);
    if (!surface)
        throw std::runtime_error("cannot make a surface");
    const int result = IMG_SavePNG(surface, realPath.c_str());
    // The surface is freed before the result is checked, so a failed save still releases it.
    SDL_FreeSurface(surface);
    if (result != 0)
        throw std::runtime_error("cannot write " + realPath);
}

void writeSolidPng(const std::string& realPath, int width, int height, uint32_t colour)
{
    writeSheetPng(realPath, width, height, [colour](int, int) { return colour; });
}

uint32_t readScreenPixel(int x, int y)
{
    SDL_Renderer* renderer = gfx::renderer();
    if (!renderer)
        return 0;
    // Rasterising first makes the read see everything drawn so far.
    gfx::rasterise();
    uint32_t pixel = 0;
    const SDL_Rect rect{x, y, 1, 1};
    if (SDL_RenderReadPixels(renderer, &rect, SDL_PIXELFORMAT_ABGR8888, &pixel, 4) != 0)
        return 0;
    return pixel;
}

DrawContext drawContextAsNow()
{
    // Only the transform and scale are filled in; every other field keeps DrawContext's defaults.
    DrawContext ctx;
    ctx.transform = draw2d::getTransform();
    ctx.scale = drawscale::interfaceScale();
    return ctx;
}
