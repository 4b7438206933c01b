// The sprite batch: cost of queuing one quad, and submissions of a frame of 2,000
// quads of one sheet (250 per submission: 8).
#include <benchmark/benchmark.h>

#include <memory>

#include "core/SpriteBatcher.h"
#include "core/TextureCache.h"
#include "platform/Draw2D.h"
#include "support/DrawingSetup.h"

namespace {

struct Sheet {
    Sheet()
    {
        setup.writeSolid("gfx/1024/bench/sheet.png", 512, 512, 0xFFFFFFFF);
        texture = getTexture("bench/sheet.png", "gfx/");
        draw2d::setTransform(draw2d::Matrix::scaled(1.5));
    }
    DrawingSetup setup;
    gfx::Texture* texture = nullptr;
};

Sheet& sheet()
{
    static Sheet instance;
    return instance;
}

// Queuing alone: 250 quads per iteration, the flush kept out of the timing.
void BM_QueueQuad(benchmark::State& state)
{
    const gfx::Texture* texture = sheet().texture;
    for (auto _ : state) {
        for (int i = 0; i < kSpriteBatchCapacity; ++i) {
            const int16_t x = static_cast<int16_t>((i * 37) % 900);
            const int16_t frame = static_cast<int16_t>((i % 15) * 33);
            drawImageRegion(texture, {x, 100}, {32, 32}, {frame, 0}, {32, 32});
        }
        state.PauseTiming();
        flushSprites();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSpriteBatchCapacity);
}
BENCHMARK(BM_QueueQuad);

// A frame of 2,000 quads of one sheet, drawn to the screen.
void BM_FrameOf2000Quads(benchmark::State& state)
{
    const gfx::Texture* texture = sheet().texture;
    uint64_t submissions = 0;
    for (auto _ : state) {
        const uint64_t before = gfx::submissionCount();
        for (int i = 0; i < 2000; ++i) {
            const int16_t x = static_cast<int16_t>((i * 37) % 900);
            const int16_t y = static_cast<int16_t>((i * 13) % 600);
            drawImageRegion(texture, {x, y}, {8, 8}, {0, 0}, {32, 32});
        }
        flushSprites();
        submissions = gfx::submissionCount() - before;
    }
    state.counters["submissions_per_frame"] = static_cast<double>(submissions);
    state.SetItemsProcessed(state.iterations() * 2000);
}
BENCHMARK(BM_FrameOf2000Quads)->Unit(benchmark::kMicrosecond);

} // namespace
