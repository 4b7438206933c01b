// Our blitter against SDL's software renderer, drawing one full-window layer
// (960 x 640) over a frame: an opaque picture, a mostly transparent one (the
// sprites of a level), one enlarged twice, an opaque one enlarged by a quarter
// (an intro picture covering the window), one tinted translucent, one turned
// by 30 degrees; and a page of text: a rendered line, white glyphs tinted,
// drawn 20 times down the window (SDL draws text as a tinted texture copy).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/Blitter.h"

namespace {

// Both renderers draw into a frame of this size, and each iteration is counted as this many
// pixels.
constexpr int kWindowW = 960, kWindowH = 640;

enum class Layer { Opaque, MostlyTransparent, Enlarged, EnlargedOpaque, Tinted, Turned };

// The layer's picture: a gradient, fully opaque, or with soft-edged blobs on a
// transparent ground (about a sixth of it inked).
std::vector<uint32_t> layerPicture(int w, int h, bool opaque)
{
    // Each 160 by 160 tile of the transparent picture holds one disc and one bar. The disc has a
    // radius near 30 (about 2,800 pixels) and the bar is 100 by 10, so about 3,800 of 25,600
    // pixels are inked.
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t a = 255;
            if (!opaque) {
                const double dx = (x % 160) - 80.0, dy = (y % 160) - 80.0;
                // Alpha is fully opaque up to a distance of 29 from the tile centre and falls to
                // zero at 30, a one-pixel soft edge. At a distance of 29.5, for example, the clamp
                // gives 0.5 and the alpha is 127.
                a = static_cast<uint32_t>(std::clamp(30.0 - std::sqrt(dx * dx + dy * dy), 0.0, 1.0) * 255.0);
                if (a == 0 && (x % 160) < 100 && (y % 160) >= 150)
                    a = 255;   // ground-like bars
            }
            // The pixel is packed as ARGB8888 to match the streaming texture. At x = 300, y = 5
            // the red is 300 & 0xFF = 44, the green is 5 and the blue is 0x40.
            pixels[static_cast<size_t>(y) * w + x] = a << 24 | static_cast<uint32_t>(x & 0xFF) << 16 |
                                                     static_cast<uint32_t>(y & 0xFF) << 8 | 0x40;
        }
    return pixels;
}

struct Scene {
    explicit Scene(Layer layer)
    {
        // The turned layer starts from the same half-size picture as the enlarged one and is drawn
        // at twice its size.
        const bool enlarged = layer == Layer::Enlarged || layer == Layer::Turned;
        // For EnlargedOpaque the source is 768 by 512, and 768 times 1.25 is 960, so it fills the
        // window.
        sourceW = enlarged ? kWindowW / 2 : layer == Layer::EnlargedOpaque ? kWindowW * 4 / 5 : kWindowW;
        sourceH = enlarged ? kWindowH / 2 : layer == Layer::EnlargedOpaque ? kWindowH * 4 / 5 : kWindowH;
        picture = layerPicture(sourceW, sourceH, layer == Layer::Opaque || layer == Layer::EnlargedOpaque);
        // Spans are built once here, outside the timed loop, so only the draw is measured.
        spans = blit::Spans::of(source());
        quad.x1 = kWindowW;
        quad.y1 = kWindowH;
        quad.sw = sourceW;
        quad.sh = sourceH;
        if (layer == Layer::Tinted) {
            const uint8_t tint[4] = {128, 128, 255, 192};   // memory order B, G, R, A
            std::copy(tint, tint + 4, quad.factors);
        }
        // Both renderers write into this surface, whose pitch target() turns into a stride.
        frame = SDL_CreateRGBSurfaceWithFormat(0, kWindowW, kWindowH, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(frame);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, sourceW, sourceH);
        // The pitch is sourceW * 4 because the picture vector is packed with no row padding.
        SDL_UpdateTexture(texture, nullptr, picture.data(), sourceW * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        const SDL_Color colour{quad.factors[2], quad.factors[1], quad.factors[0], quad.factors[3]};
        // Each row is {x, y, u, v}, listed top-left, bottom-left, bottom-right, top-right. SDL
        // takes uv in 0..1.
        const float corners[4][4] = {{0, 0, 0, 0}, {0, kWindowH, 0, 1}, {kWindowW, kWindowH, 1, 1}, {kWindowW, 0, 1, 0}};
        for (int i = 0; i < 4; ++i)
            vertices[i] = SDL_Vertex{SDL_FPoint{corners[i][0], corners[i][1]}, colour,
                                     SDL_FPoint{corners[i][2], corners[i][3]}};
        // turn() runs after the vertices are filled, so it replaces only their positions and keeps
        // their colour and uv.
        if (layer == Layer::Turned)
            turn();
    }
    // The picture at twice its size, turned by 30 degrees about the window's
    // centre: the corners as SDL takes them, and the two triangles ours draws.
    void turn()
    {
        // For corner 0 (dx -480, dy -320) this gives x = 480 - 415.7 + 160, about 224, and y = 320
        // - 240 - 277.1, about -197. The turned corners fall outside the window, so clipping is
        // part of the work.
        const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
        const int uvs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int i = 0; i < 4; ++i) {
            const double dx = (uvs[i][0] - 0.5) * kWindowW, dy = (uvs[i][1] - 0.5) * kWindowH;
            // Positions are rounded to whole pixels before both renderers receive them, so both
            // draw the same shape.
            const int x = static_cast<int>(std::lround(kWindowW / 2 + dx * c - dy * s));
            const int y = static_cast<int>(std::lround(kWindowH / 2 + dx * s + dy * c));
            vertices[i].position = SDL_FPoint{static_cast<float>(x), static_cast<float>(y)};
            for (int t = 0; t < 2; ++t)
                for (int k = 0; k < 3; ++k)
                    if (kTriangleCorners[t][k] == i) {
                        // Our triangles take the rounded position doubled, and uv in source pixels
                        // rather than in 0..1.
                        triangles[t].x[k] = 2 * x;
                        triangles[t].y[k] = 2 * y;
                        triangles[t].u[k] = uvs[i][0] * sourceW;
                        triangles[t].v[k] = uvs[i][1] * sourceH;
                    }
        }
    }
    // These are the same index triples SDL is given in BM_SdlBlit, so both renderers split the
    // quad along the same diagonal.
    static constexpr int kTriangleCorners[2][3] = {{0, 1, 2}, {0, 2, 3}};
    ~Scene()
    {
        // The texture is destroyed before the renderer that made it, and the renderer before the
        // surface it draws into.
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(frame);
    }
    // The struct owns raw SDL handles, so a copy would free them twice.
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    blit::ConstPixels source() const { return blit::ConstPixels{picture.data(), sourceW, sourceH, sourceW}; }
    blit::Pixels target() const
    {
        // SDL's pitch is in bytes; dividing by 4 gives the stride in uint32_t pixels.
        return blit::Pixels{static_cast<uint32_t*>(frame->pixels), kWindowW, kWindowH, frame->pitch / 4};
    }

    int sourceW = 0, sourceH = 0;
    std::vector<uint32_t> picture;
    blit::Spans spans;
    blit::Quad quad;
    SDL_Surface* frame = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    SDL_Vertex vertices[4];
    blit::Triangle triangles[2];
};

void BM_OurBlit(benchmark::State& state, Layer layer)
{
    Scene scene(layer);
    blit::Scratch scratch;
    for (auto _ : state) {
        // The turned layer goes through the triangle path, one call per triangle. Every other
        // layer is one quad draw using the precomputed spans.
        if (layer == Layer::Turned)
            for (const blit::Triangle& triangle : scene.triangles)
                blit::draw(scene.target(), scene.source(), triangle, scratch);
        else
            blit::draw(scene.target(), scene.source(), &scene.spans, scene.quad, scratch);
        // This keeps the compiler from treating the frame writes as dead, since nothing reads the
        // frame.
        benchmark::ClobberMemory();
    }
    // The label names the kernel set that blit::bestKernels picks on this machine.
    state.SetLabel(blit::bestKernels().name);
    state.SetItemsProcessed(state.iterations() * kWindowW * kWindowH);
}

void BM_SdlBlit(benchmark::State& state, Layer layer)
{
    Scene scene(layer);
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    for (auto _ : state) {
        // Indices 0,1,2 and 0,2,3 make the two triangles of the quad from the four vertices.
        SDL_RenderGeometry(scene.renderer, scene.texture, scene.vertices, 4, indices, 6);
        // SDL batches render commands, so the flush makes the drawing happen inside the timed
        // iteration.
        SDL_RenderFlush(scene.renderer);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWindowW * kWindowH);
}

// A page of text: one rendered line drawn 20 times down the window, tinted
// orange. Null without the DejaVu font.
struct TextPage {
    TextPage()
    {
        const char* path = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        // TTF_Init is called only when no earlier instance has done it. On failure the object
        // stays empty and ready() is false.
        if (!std::filesystem::exists(path) || (!TTF_WasInit() && TTF_Init() != 0))
            return;
        TTF_Font* font = TTF_OpenFont(path, 22);
        if (!font)
            return;
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, "The crowd waits at the gate: level 12 of 40, 7 saved",
                                                       SDL_Color{255, 255, 255, 255});
        TTF_CloseFont(font);
        if (!rendered)
            return;
        // The line is converted to ARGB8888, the same layout as the layer pictures.
        line = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (!line)
            return;
        spans = blit::Spans::of(source());
        frame = SDL_CreateRGBSurfaceWithFormat(0, kWindowW, kWindowH, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(frame);
        texture = SDL_CreateTextureFromSurface(renderer, line);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        // This colour mod (255, 192, 64) is the same orange as our tint {64, 192, 255, 255} in B,
        // G, R, A order.
        SDL_SetTextureColorMod(texture, 255, 192, 64);
    }
    ~TextPage()
    {
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(frame);
        SDL_FreeSurface(line);
    }
    TextPage(const TextPage&) = delete;
    TextPage& operator=(const TextPage&) = delete;
    // The texture is made last, so its presence means every earlier step succeeded.
    bool ready() const { return texture != nullptr; }
    blit::ConstPixels source() const
    {
        return blit::ConstPixels{static_cast<const uint32_t*>(line->pixels), line->w, line->h, line->pitch / 4};
    }
    SDL_Rect place(int i) const { return SDL_Rect{10, i * kWindowH / kLines, line->w, line->h}; }
    static constexpr int kLines = 20;
    SDL_Surface* line = nullptr;
    blit::Spans spans;
    SDL_Surface* frame = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
};

void BM_OurText(benchmark::State& state)
{
    TextPage page;
    if (!page.ready()) {
        state.SkipWithError("no DejaVu font");
        return;
    }
    const blit::Pixels target{static_cast<uint32_t*>(page.frame->pixels), kWindowW, kWindowH, page.frame->pitch / 4};
    blit::Scratch scratch;
    blit::Quad quad;
    quad.sw = page.line->w;
    quad.sh = page.line->h;
    const uint8_t tint[4] = {64, 192, 255, 255};   // memory order B, G, R, A
    std::copy(tint, tint + 4, quad.factors);
    for (auto _ : state) {
        // Each line gets its own quad at the place SDL copies it to; the spans of the one rendered
        // line are shared by all 20.
        for (int i = 0; i < TextPage::kLines; ++i) {
            const SDL_Rect at = page.place(i);
            quad.x0 = at.x, quad.y0 = at.y, quad.x1 = at.x + at.w, quad.y1 = at.y + at.h;
            blit::draw(target, page.source(), &page.spans, quad, scratch);
        }
        benchmark::ClobberMemory();
    }
    state.SetLabel(blit::bestKernels().name);
}

void BM_SdlText(benchmark::State& state)
{
    TextPage page;
    if (!page.ready()) {
        state.SkipWithError("no DejaVu font");
        return;
    }
    for (auto _ : state) {
        for (int i = 0; i < TextPage::kLines; ++i) {
            const SDL_Rect at = page.place(i);
            SDL_RenderCopy(page.renderer, page.texture, nullptr, &at);
        }
        SDL_RenderFlush(page.renderer);
        benchmark::ClobberMemory();
    }
}

// Ours and SDL's are registered in pairs so each case reports next to its counterpart.
BENCHMARK(BM_OurText);
BENCHMARK(BM_SdlText);
BENCHMARK_CAPTURE(BM_OurBlit, opaque, Layer::Opaque);
BENCHMARK_CAPTURE(BM_SdlBlit, opaque, Layer::Opaque);
BENCHMARK_CAPTURE(BM_OurBlit, mostly_transparent, Layer::MostlyTransparent);
BENCHMARK_CAPTURE(BM_SdlBlit, mostly_transparent, Layer::MostlyTransparent);
BENCHMARK_CAPTURE(BM_OurBlit, enlarged, Layer::Enlarged);
BENCHMARK_CAPTURE(BM_SdlBlit, enlarged, Layer::Enlarged);
BENCHMARK_CAPTURE(BM_OurBlit, enlarged_opaque, Layer::EnlargedOpaque);
BENCHMARK_CAPTURE(BM_SdlBlit, enlarged_opaque, Layer::EnlargedOpaque);
BENCHMARK_CAPTURE(BM_OurBlit, tinted, Layer::Tinted);
BENCHMARK_CAPTURE(BM_SdlBlit, tinted, Layer::Tinted);
BENCHMARK_CAPTURE(BM_OurBlit, turned, Layer::Turned);
BENCHMARK_CAPTURE(BM_SdlBlit, turned, Layer::Turned);

} // namespace
