// Start-up cost of the sound manager: every effect slot decoded into memory, read
// from the data root the build assembles (build/data beside the benchmark, or QUORBLE_DATA_DIR).
// Run with --benchmark_repetitions=7 for the median.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/SoundManager.h"
#include "platform/Platform.h"
#include "support/platform_env.h"

namespace {

void BM_DecodeEverySlot(benchmark::State& state)
{
    const std::string data = testsupport::shippedDataRoot();
    const testsupport::TempDir user;
    platform::Options options;
    options.dataRoot = data;
    options.userRoot = user.path();
    options.virtualClock = true;
    platform::init(options);

    int slots = 0;
    long samples = 0;
    for (auto _ : state) {
        SoundManager sound;
        slots = 0;
        samples = 0;
        for (int slot = 0; slot < SoundManager::kSlotCount; ++slot) {
            if (sound.slotData[slot]) ++slots;
            samples += sound.slotSamples[slot];
        }
        benchmark::DoNotOptimize(samples);
    }
    state.counters["slots"] = slots;
    state.counters["seconds_of_sound"] = samples / 44100.0;

    platform::shutdown();
}
BENCHMARK(BM_DecodeEverySlot)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
