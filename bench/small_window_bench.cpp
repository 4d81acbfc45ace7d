// The busiest frame drawn into windows smaller than the drawing, where the
// picture is shown below full size (a 700 px wide window is 0.55x, a phone's
// landscape page about 0.42x of its CSS width at devicePixelRatio 1), and at
// full size for comparison. Argument: the window's width in px, 16:9.
// cpu_ms_per_frame is the process's CPU time per frame, all threads, as in
// BM_WindowFrameBusy.
#include <benchmark/benchmark.h>

#include <memory>

#include "busy_world.h"
#include "headless.h"
#include "platform/platform_testing.h"
#include "render/render.h"
#include "thread_clock.h"

namespace {

constexpr int kGameWidth = 1280, kGameHeight = 720;  // px
constexpr float kDrawAlpha = 0.5f;
constexpr Color kClearColor = {0, 0, 0, 255};
constexpr int kWarmUpFrames = 3;

void BM_WindowFrameBusySmall(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    if (!openBenchWindow(state, kGameWidth, kGameHeight)) return;
    testingResizeWindow(width, width * kGameHeight / kGameWidth);
    loadBackdrop();
    auto world = std::make_unique<World>();
    buildBusyWorld(*world);
    const InputFrame input = busyInput();
    auto frame = [&] {
        BeginDrawing();
        ClearBackground(kClearColor);
        drawFrame(*world, kDrawAlpha, input.mouse, input.focusHeld);
        EndDrawing();
        testingFinishFrames();
    };
    for (int i = 0; i < kWarmUpFrames; ++i) frame();
    double cpu = 0.0;  // s
    for (auto _ : state) {
        const double start = processCpuSeconds();
        frame();
        cpu += processCpuSeconds() - start;
    }
    state.counters["cpu_ms_per_frame"] = cpu * 1e3 / static_cast<double>(state.iterations());
    unloadBackdrop();
    CloseWindow();
}

BENCHMARK(BM_WindowFrameBusySmall)
    ->ArgName("width")
    ->Arg(1280)
    ->Arg(700)
    ->Arg(540)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

}  // namespace
