// Where the busy frame's pixels come from. A software GL (llvmpipe on the
// desktop, SwiftShader in a browser that refuses the GPU) pays for every
// pixel each triangle covers, and phones draw at two or three times the
// pixels across, so the overdraw is what the frame costs there.
//
// Each source is drawn alone, as the frame draws it (the world's layers in
// the shaking camera), and its counters name it: pixels written (a pixel
// counts once for every triangle over it), vertices and draw calls. The
// flash is the busy frame against the same frame with the flash spent;
// "rest" is what the frame draws beyond the named sources (crosshair,
// banners, the shake label). "frame" is the whole busy frame, and
// screens_per_frame its pixels over the window's.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "busy_world.h"
#include "game/vector_math.h"
#include "headless.h"
#include "platform/platform_testing.h"
#include "render/palette.h"
#include "render/render.h"

namespace {

constexpr int kWidth = 1280;  // px
constexpr int kHeight = 720;  // px
constexpr float kDrawAlpha = 0.5f;

struct Cost {
    double pixels;
    long vertices;
    long draws;
};

template <typename Draw>
Cost costOf(Draw draw) {
    BeginDrawing();
    ClearBackground(Color{0, 0, 0, 255});  // as play does
    const double pixels = testingPixelsFilled();
    const long vertices = testingVerticesDrawn();
    const long draws = testingDrawCalls();
    draw();
    EndDrawing();
    return Cost{testingPixelsFilled() - pixels, testingVerticesDrawn() - vertices,
                testingDrawCalls() - draws};
}

template <typename Draw>
Cost inCamera(const World& world, Draw draw) {
    return costOf([&] {
        BeginMode2D(shakeCamera(world));
        draw();
        EndMode2D();
    });
}

void report(benchmark::State& state, const std::string& name, const Cost& cost) {
    state.counters[name + "_px"] = cost.pixels;
    state.counters[name + "_vertices"] = static_cast<double>(cost.vertices);
    state.counters[name + "_draws"] = static_cast<double>(cost.draws);
}

void BM_FrameOverdraw(benchmark::State& state) {
    if (!openBenchWindow(state, kWidth, kHeight)) return;
    testingCountPixels(true);
    loadBackdrop();
    auto world = std::make_unique<World>();
    buildBusyWorld(*world);
    const InputFrame input = busyInput();
    const World& w = *world;
    const float flash = world->flash;

    struct Source {
        const char* name;
        Cost cost;
    };
    Cost frame = {};
    Cost spent = {};
    Source sources[] = {
        {"backdrop", {}}, {"walls", {}},   {"hosts", {}},   {"shots", {}}, {"body", {}},
        {"round", {}},    {"sparks", {}},  {"preview", {}}, {"hud", {}},
    };
    for (auto _ : state) {
        frame = costOf([&] { drawFrame(w, kDrawAlpha, input.mouse, input.focusHeld); });
        world->flash = 0.0f;
        spent = costOf([&] { drawFrame(w, kDrawAlpha, input.mouse, input.focusHeld); });
        world->flash = flash;
        sources[0].cost = costOf([&] { drawBackdrop(w); });
        sources[1].cost = inCamera(w, [&] { drawWalls(w); });
        sources[2].cost = inCamera(w, [&] { drawHosts(w, kDrawAlpha); });
        sources[3].cost = inCamera(w, [&] { drawShots(w, kDrawAlpha); });
        sources[4].cost = inCamera(w, [&] { drawPlayerBody(w, kDrawAlpha); });
        sources[5].cost = inCamera(w, [&] { drawRound(w, kDrawAlpha); });
        sources[6].cost = inCamera(w, [&] { drawSparks(w); });
        sources[7].cost = inCamera(w, [&] { drawPreview(w); });
        sources[8].cost = costOf([&] { drawHud(w, InputDevice::KeyboardMouse); });
    }
    Cost rest = spent;
    for (const Source& source : sources) {
        report(state, source.name, source.cost);
        rest.pixels -= source.cost.pixels;
        rest.vertices -= source.cost.vertices;
    }
    report(state, "flash", Cost{frame.pixels - spent.pixels, frame.vertices - spent.vertices,
                                frame.draws - spent.draws});
    state.counters["rest_px"] = rest.pixels;
    state.counters["rest_vertices"] = static_cast<double>(rest.vertices);
    report(state, "frame", frame);
    state.counters["screens_per_frame"] = frame.pixels / (double(kWidth) * double(kHeight));
    unloadBackdrop();
    testingCountPixels(false);
    CloseWindow();
}

BENCHMARK(BM_FrameOverdraw)->Iterations(1);

}  // namespace
