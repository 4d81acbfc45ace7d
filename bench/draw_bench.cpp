// One drawFrame of the busiest World into a 1280 x 720 render texture, in a
// hidden window with the capture mode's flags.
//
// The game cannot wait for the GL to finish, so "submit" is the time until
// EndTextureMode returns, measured with the GL idle (the previous frame read
// back, untimed, before each one): what one frame costs the game's thread.
// A software GL may not start rasterising until something needs the pixels,
// so the frame's whole cost shows only with the read-back
// (LoadImageFromTexture + UnloadImage), which waits for it.
#include <benchmark/benchmark.h>

#include <bitset>
#include <chrono>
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
// The busy frame shows about ninety colours at 4 bits a channel; a handful
// means little or nothing was drawn and the timings would be of an empty frame.
constexpr int kLeastColours = 24;

struct DrawSetup {
    std::unique_ptr<World> world;
    InputFrame input;
    RenderTexture2D target;
};

void drawBusyFrame(const DrawSetup& setup) {
    BeginTextureMode(setup.target);
    ClearBackground(kClearColor);
    drawFrame(*setup.world, kDrawAlpha, setup.input.mouse, setup.input.focusHeld);
    EndTextureMode();
}

// Reading the frame back waits for the GL to finish it.
void readBack(const DrawSetup& setup) {
    Image image = LoadImageFromTexture(setup.target.texture);
    benchmark::DoNotOptimize(image.data);
    UnloadImage(image);
}

// Distinct colours of the frame, each channel cut to 4 bits.
int readBackColourCount(const DrawSetup& setup) {
    Image image = LoadImageFromTexture(setup.target.texture);
    if (image.data == nullptr) return 0;
    const unsigned char* px = static_cast<const unsigned char*>(image.data);
    std::bitset<4096> seen;
    const long count = static_cast<long>(image.width) * image.height;
    for (long i = 0; i < count; ++i) {
        seen.set((px[4 * i] >> 4) << 8 | (px[4 * i + 1] >> 4) << 4 | px[4 * i + 2] >> 4);
    }
    UnloadImage(image);
    return static_cast<int>(seen.count());
}

// Opens the window and the render texture and draws one checked frame, which
// also builds the font atlas. False, with the benchmark skipped, on failure.
bool openDrawSetup(benchmark::State& state, DrawSetup& setup) {
    if (!openBenchWindow(state, kWidth, kHeight)) return false;
    setup.world = std::make_unique<World>();
    buildBusyWorld(*setup.world);
    setup.input = busyInput();
    loadBackdrop();  // as the capture mode does
    setup.target = LoadRenderTexture(kWidth, kHeight);
    if (setup.target.id == 0) {
        state.SkipWithError("no render texture");
        unloadBackdrop();
        CloseWindow();
        return false;
    }
    drawBusyFrame(setup);
    const int colours = readBackColourCount(setup);
    if (colours < kLeastColours) {
        state.SkipWithError("the frame came back (nearly) empty");
        UnloadRenderTexture(setup.target);
        unloadBackdrop();
        CloseWindow();
        return false;
    }
    state.counters["colours"] = colours;
    return true;
}

void closeDrawSetup(DrawSetup& setup) {
    UnloadRenderTexture(setup.target);
    unloadBackdrop();
    CloseWindow();
}

// cpu_us_per_frame is this thread's CPU time for the submit, which other work
// on a shared machine does not inflate.
void BM_DrawFrameSubmitFromIdle(benchmark::State& state) {
    DrawSetup setup;
    if (!openDrawSetup(state, setup)) return;
    double cpu = 0.0;  // s
    for (auto _ : state) {
        readBack(setup);
        const double cpuStart = threadCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        drawBusyFrame(setup);
        const auto end = std::chrono::steady_clock::now();
        cpu += threadCpuSeconds() - cpuStart;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    state.counters["cpu_us_per_frame"] = cpu * 1e6 / static_cast<double>(state.iterations());
    closeDrawSetup(setup);
}

// cpu_ms_per_frame is the process's CPU time, all threads (the software
// GL's rasteriser among them), comparable with BM_WindowFrameBusy's.
void BM_DrawFrameWithReadBack(benchmark::State& state) {
    DrawSetup setup;
    if (!openDrawSetup(state, setup)) return;
    double cpu = 0.0;  // s
    for (auto _ : state) {
        const double start = processCpuSeconds();
        drawBusyFrame(setup);
        readBack(setup);
        cpu += processCpuSeconds() - start;
    }
    state.counters["cpu_ms_per_frame"] = cpu * 1e3 / static_cast<double>(state.iterations());
    closeDrawSetup(setup);
}

// The frame into the render texture, waited for (no read-back): its whole
// cost in the process's CPU time, all threads, as BM_WindowFrameBusy counts it.
void BM_DrawFrameToTexture(benchmark::State& state) {
    DrawSetup setup;
    if (!openDrawSetup(state, setup)) return;
    double cpu = 0.0;  // s
    for (auto _ : state) {
        const double start = processCpuSeconds();
        drawBusyFrame(setup);
        testingFinishFrames();
        cpu += processCpuSeconds() - start;
    }
    state.counters["cpu_ms_per_frame"] = cpu * 1e3 / static_cast<double>(state.iterations());
    closeDrawSetup(setup);
}

BENCHMARK(BM_DrawFrameSubmitFromIdle)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300);
BENCHMARK(BM_DrawFrameWithReadBack)->UseRealTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_DrawFrameToTexture)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
