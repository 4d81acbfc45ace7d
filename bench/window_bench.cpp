// The busiest frame drawn the way play draws it: into the window, presented,
// vsync off. Argument 0 is the game's frame: smooth edges from the shapes'
// own fringes, drawn straight onto the window, the backdrop one texture.
// 1 is the frame as the game drew it before, for comparison: a 4x
// multisampled scene buffer, resolved and copied onto the window, and the
// backdrop drawn as shapes. 2 is that multisampled frame with the backdrop
// texture, which sets the two ways of smoothing edges side by side alone.
//
// BM_WindowFrameBackdrop is the floor under every frame: the same window
// and path with nothing but the backdrop drawn (the ground and the arena
// frame), so the busy frame's figure over it is what the game's own shapes,
// text and panels cost.
//
// vertices_per_frame counts what the frame hands the GL (three a triangle),
// pixels_per_frame the pixels its triangles cover (a pixel once for every
// triangle over it; counted here, as play does not), draws_per_frame its
// draw calls.
// cpu_ms_per_frame is the process's CPU time per frame, all threads: on a
// software GL the rasteriser's threads do most of the work, and CPU time is
// what a shared machine's other load inflates least. Each frame is waited
// for (testingFinishFrames), as a swap with vsync on would.
//
// BM_WindowFrameCounted draws ten of the busy (0) or backdrop-only (1)
// frames for counting instructions under callgrind
// (bench/frame_instructions.sh): counting is switched on for those frames
// only, not for opening the window or llvmpipe compiling its shaders, and a
// build counts the same instructions run after run, however loaded the
// machine, where CPU time swings by a third. Outside valgrind the requests
// do nothing.
#include <benchmark/benchmark.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#else
#define CALLGRIND_START_INSTRUMENTATION
#define CALLGRIND_STOP_INSTRUMENTATION
#define CALLGRIND_ZERO_STATS
#define CALLGRIND_DUMP_STATS_AT(name)
#endif

#include <memory>

#include "busy_world.h"
#include "headless.h"
#include "platform/platform_testing.h"
#include "render/render.h"
#include "thread_clock.h"

namespace {

constexpr int kWidth = 1280;  // px
constexpr int kHeight = 720;  // px
constexpr float kDrawAlpha = 0.5f;
constexpr Color kClearColor = {0, 0, 0, 255};
constexpr int kWarmUpFrames = 3;  // shaders compiled, buffers made

void drawBusyPicture(const World& world, const InputFrame& input) {
    drawFrame(world, kDrawAlpha, input.mouse, input.focusHeld);
}

void drawBackdropPicture(const World& world, const InputFrame&) { drawBackdrop(world); }

using Picture = void (*)(const World&, const InputFrame&);

void drawWindowFrame(Picture picture, const World& world, const InputFrame& input) {
    BeginDrawing();
    ClearBackground(kClearColor);
    picture(world, input);
    EndDrawing();
    testingFinishFrames();
}

void timeWindowFrames(benchmark::State& state, Picture picture, bool multisampled,
                      bool backdropTexture, bool counted = false) {
    testingUseMultisampling(multisampled);
    const bool open = openBenchWindow(state, kWidth, kHeight);
    testingUseMultisampling(false);
    if (!open) return;
    if (multisampled && testingMsaaSamples() < 4) {
        state.SkipWithError("the GL refused a multisampled scene");
        CloseWindow();
        return;
    }
    if (backdropTexture) loadBackdrop();  // as play does
    // Counted frames are play's own, which counts no pixels.
    testingCountPixels(!counted);
    auto world = std::make_unique<World>();
    buildBusyWorld(*world);
    const InputFrame input = busyInput();
    for (int i = 0; i < kWarmUpFrames; ++i) drawWindowFrame(picture, *world, input);
    double cpu = 0.0;  // s
    const long vertices = testingVerticesDrawn();
    const double pixels = testingPixelsFilled();
    const long draws = testingDrawCalls();
    if (counted) {
        CALLGRIND_START_INSTRUMENTATION;
        CALLGRIND_ZERO_STATS;
    }
    for (auto _ : state) {
        const double start = processCpuSeconds();
        drawWindowFrame(picture, *world, input);
        cpu += processCpuSeconds() - start;
    }
    if (counted) {
        CALLGRIND_STOP_INSTRUMENTATION;
        CALLGRIND_DUMP_STATS_AT("frames");
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["cpu_ms_per_frame"] = cpu * 1e3 / frames;
    state.counters["vertices_per_frame"] = static_cast<double>(testingVerticesDrawn() - vertices) / frames;
    if (!counted) state.counters["pixels_per_frame"] = (testingPixelsFilled() - pixels) / frames;
    state.counters["draws_per_frame"] = static_cast<double>(testingDrawCalls() - draws) / frames;
    testingCountPixels(false);
    unloadBackdrop();
    CloseWindow();
}

void BM_WindowFrameBusy(benchmark::State& state) {
    timeWindowFrames(state, drawBusyPicture, state.range(0) >= 1, state.range(0) != 1);
}

void BM_WindowFrameBackdrop(benchmark::State& state) {
    timeWindowFrames(state, drawBackdropPicture, false, true);
}

void BM_WindowFrameCounted(benchmark::State& state) {
    timeWindowFrames(state, state.range(0) == 0 ? drawBusyPicture : drawBackdropPicture, false,
                     true, true);
}

BENCHMARK(BM_WindowFrameBackdrop)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(60);

BENCHMARK(BM_WindowFrameCounted)
    ->ArgName("backdrop")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

BENCHMARK(BM_WindowFrameBusy)
    ->ArgName("multisampled")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(60);

}  // namespace
