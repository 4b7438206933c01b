#pragma once
// What the three graphics files share: the frame and the renderer's choice
// (Graphics.cpp), textures and their decoding (Texture.cpp), and quads handed
// to our blitter or to SDL (QuadDrawing.cpp). Their state is one object,
// DrawState; the helpers here are those more than one of them uses. Only
// src/platform/ includes this header.
#include "platform/Blitter.h"

#include <SDL.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace gfx::detail {

struct DrawState {
    uint32_t clearColour = 0xff000000;
    // Quad submissions, and what our blitter drew of them (see submissionCount).
    uint64_t submissions = 0;
    uint64_t ownStretches = 0;
    uint64_t ownBlits = 0;
    uint64_t ownTurns = 0;
    int alphaMode = 0;
    // Rows of the window from this one down are left out of our blitter's draws.
    int leftOutFrom = std::numeric_limits<int>::max();

    // Pending fills: one batch of triangles with the alpha mode they were queued in.
    std::vector<SDL_Vertex> fillVertices;
    std::vector<int> fillIndices;
    int fillAlphaMode = 0;
    // Fills are drawn with this small white texture: SDL's untextured path draws
    // rectangle-shaped geometry without additive blending on the software renderer.
    SDL_Texture* white = nullptr;

    // Reused by drawQuads so a submission does not allocate once warmed up.
    std::vector<SDL_Vertex> quadVertices;
    std::vector<int> quadIndices;
    // Buffers the blitter reuses, so that a draw does not allocate once warmed up.
    blit::Scratch blitScratch;
    // Small stretched pictures kept between draws.
    blit::StretchCache stretchCache;
};

// The one drawing state of the process; it outlives a restart of the graphics.
DrawState& drawState();

SDL_BlendMode blendFor(int alphaMode);
// The colour (0xAABBGGRR) as SDL takes it; alpha mode 1 halves its alpha.
SDL_Color toColor(uint32_t abgr, int alphaMode);
// Textures are kept in the screen's channel order, with alpha.
uint32_t textureFormat();
// The screen's channel order with an alpha channel.
uint32_t textureFormatFor(uint32_t screen);
// The alpha mask of a 32-bit texture format.
uint32_t alphaMask(uint32_t format);
// A PNG or JPEG file decoded, when the size it declares is one the game uses;
// null otherwise.
SDL_Surface* loadImageFile(const std::string& realPath);

} // namespace gfx::detail
