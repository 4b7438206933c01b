// The game-pad poll the input manager makes on every tick through the bindings:
// with no pad plugged in (every desktop without one) and with one virtual pad.
#include <benchmark/benchmark.h>

#include "core/ExtXInput.h"
#include "support/VirtualPad.h"
#include "support/platform_env.h"

namespace {

void PadPollNoPad(benchmark::State& state)
{
    testsupport::PlatformEnv env;
    if (!xq_xinputAvailable()) {
        state.SkipWithError("libxq_xinput.so not beside the game library");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(xq_xinputUpdate());
}
BENCHMARK(PadPollNoPad);

void PadPollOnePadReadAll(benchmark::State& state)
{
    testsupport::PlatformEnv env;
    if (!xq_xinputAvailable()) {
        state.SkipWithError("libxq_xinput.so not beside the game library");
        return;
    }
    VirtualPad pad;
    pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 20000);
    for (auto _ : state) {
        xq_xinputUpdate();
        double sum = xq_xinputGetLeftStickX(0) + xq_xinputGetLeftStickY(0) + xq_xinputGetDPadX(0)
                   + xq_xinputGetDPadY(0) + xq_xinputGetA(0) + xq_xinputGetB(0) + xq_xinputGetBack(0)
                   + xq_xinputGetStart(0);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(PadPollOnePadReadAll);

} // namespace
