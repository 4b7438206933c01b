// Our blitter against SDL's software renderer, drawing one full-window layer
// (960 x 640) over a frame: an opaque picture, a mostly transparent one (the
// sprites of a level), one enlarged twice, and one tinted translucent.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/Blitter.h"

namespace {

constexpr int kWindowW = 960, kWindowH = 640;

enum class Layer { Opaque, MostlyTransparent, Enlarged, Tinted };

// The layer's picture: a gradient, fully opaque, or with soft-edged blobs on a
// transparent ground (about a sixth of it inked).
std::vector<uint32_t> layerPicture(int w, int h, bool opaque)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint32_t a = 255;
            if (!opaque) {
                const double dx = (x % 160) - 80.0, dy = (y % 160) - 80.0;
                a = static_cast<uint32_t>(std::clamp(30.0 - std::sqrt(dx * dx + dy * dy), 0.0, 1.0) * 255.0);
                if (a == 0 && (x % 160) < 100 && (y % 160) >= 150)
                    a = 255;   // ground-like bars
            }
            pixels[static_cast<size_t>(y) * w + x] = a << 24 | static_cast<uint32_t>(x & 0xFF) << 16 |
                                                     static_cast<uint32_t>(y & 0xFF) << 8 | 0x40;
        }
    return pixels;
}

struct Scene {
    explicit Scene(Layer layer)
    {
        const bool enlarged = layer == Layer::Enlarged;
        sourceW = enlarged ? kWindowW / 2 : kWindowW;
        sourceH = enlarged ? kWindowH / 2 : kWindowH;
        picture = layerPicture(sourceW, sourceH, layer == Layer::Opaque);
        spans = blit::Spans::of(source());
        quad.x1 = kWindowW;
        quad.y1 = kWindowH;
        quad.sw = sourceW;
        quad.sh = sourceH;
        if (layer == Layer::Tinted) {
            const uint8_t tint[4] = {128, 128, 255, 192};   // memory order B, G, R, A
            std::copy(tint, tint + 4, quad.factors);
        }
        frame = SDL_CreateRGBSurfaceWithFormat(0, kWindowW, kWindowH, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(frame);
        texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, sourceW, sourceH);
        SDL_UpdateTexture(texture, nullptr, picture.data(), sourceW * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        const SDL_Color colour{quad.factors[2], quad.factors[1], quad.factors[0], quad.factors[3]};
        const float corners[4][4] = {{0, 0, 0, 0}, {0, kWindowH, 0, 1}, {kWindowW, kWindowH, 1, 1}, {kWindowW, 0, 1, 0}};
        for (int i = 0; i < 4; ++i)
            vertices[i] = SDL_Vertex{SDL_FPoint{corners[i][0], corners[i][1]}, colour,
                                     SDL_FPoint{corners[i][2], corners[i][3]}};
    }
    ~Scene()
    {
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(frame);
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    blit::ConstPixels source() const { return blit::ConstPixels{picture.data(), sourceW, sourceH, sourceW}; }
    blit::Pixels target() const
    {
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
};

void BM_OurBlit(benchmark::State& state, Layer layer)
{
    Scene scene(layer);
    blit::Scratch scratch;
    for (auto _ : state) {
        blit::draw(scene.target(), scene.source(), &scene.spans, scene.quad, scratch);
        benchmark::ClobberMemory();
    }
    state.SetLabel(blit::bestKernels().name);
    state.SetItemsProcessed(state.iterations() * kWindowW * kWindowH);
}

void BM_SdlBlit(benchmark::State& state, Layer layer)
{
    Scene scene(layer);
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    for (auto _ : state) {
        SDL_RenderGeometry(scene.renderer, scene.texture, scene.vertices, 4, indices, 6);
        SDL_RenderFlush(scene.renderer);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kWindowW * kWindowH);
}

BENCHMARK_CAPTURE(BM_OurBlit, opaque, Layer::Opaque);
BENCHMARK_CAPTURE(BM_SdlBlit, opaque, Layer::Opaque);
BENCHMARK_CAPTURE(BM_OurBlit, mostly_transparent, Layer::MostlyTransparent);
BENCHMARK_CAPTURE(BM_SdlBlit, mostly_transparent, Layer::MostlyTransparent);
BENCHMARK_CAPTURE(BM_OurBlit, enlarged, Layer::Enlarged);
BENCHMARK_CAPTURE(BM_SdlBlit, enlarged, Layer::Enlarged);
BENCHMARK_CAPTURE(BM_OurBlit, tinted, Layer::Tinted);
BENCHMARK_CAPTURE(BM_SdlBlit, tinted, Layer::Tinted);

} // namespace
