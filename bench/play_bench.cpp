// Frames per second of the real play loop (openPlay, playFrame), as a player
// sees them: the title screen, then chamber 1 played by a scripted hand that
// sweeps the mouse round the arena and fires every half second, then that run
// paused with the hand at rest (a still screen, which draws nothing). The
// game caps itself at 144 frames per second; a software GL must hold 60.
//
// Meant for a real display: run under Xvfb with SDL_VIDEODRIVER unset, on
// its own, e.g.
//   xvfb-run -s "-screen 0 1920x1080x24" build-bench/bench/vz_bench
//       --benchmark_filter=BM_Play  (one line)
// Elsewhere it runs on whatever video driver SDL picks (the other benchmarks
// of the same run choose the offscreen one).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "game/play.h"
#include "platform/platform_testing.h"
#include "thread_clock.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kSeconds = 6.0;        // of play measured per scene
constexpr double kSettleSeconds = 1.0;  // before measuring: shaders compiled, the banner gone
constexpr float kSweepRadius = 260.0f;  // px round the window's middle
constexpr float kSweepRate = 1.3f;      // rad/s
constexpr double kFireEvery = 0.5;      // s
constexpr double kPauseAt = 0.5;        // s: the paused scene's ESC

enum class Scene { Title, ChamberOne, Paused };

// One frame of the scripted hand: the mouse on its circle, a click now and
// then; or, for the paused scene, ESC once and then nothing.
void scriptedHand(Scene scene, double t, double* lastFire) {
    if (scene == Scene::Paused) {
        if (*lastFire == 0.0 && t >= kPauseAt) {
            testingPushKey(KEY_ESCAPE, true);
            testingPushKey(KEY_ESCAPE, false);
            *lastFire = t;
        }
        return;
    }
    const float a = kSweepRate * static_cast<float>(t);
    testingPushMouseMove(640.0f + kSweepRadius * std::cos(a), 360.0f + 0.6f * kSweepRadius * std::sin(a));
    if (scene == Scene::ChamberOne && t - *lastFire >= kFireEvery) {
        testingPushMouseButton(MOUSE_BUTTON_LEFT, true);
        testingPushMouseButton(MOUSE_BUTTON_LEFT, false);
        *lastFire = t;
    }
}

void BM_PlayFramesPerSecond(benchmark::State& state) {
    const Scene scene = static_cast<Scene>(state.range(0));
    for (auto _ : state) {
        PlaySession session;
        if (!openPlay(session)) {
            state.SkipWithError("the play window could not be opened");
            return;
        }
        if (scene != Scene::Title) {
            testingPushKey(KEY_ENTER, true);
            testingPushKey(KEY_ENTER, false);
        }
        const auto start = Clock::now();
        double lastFire = 0.0;
        std::vector<double> frameMs;
        auto measuredFrom = start;
        double cpuFrom = 0.0;  // s
        bool measuring = false;
        for (;;) {
            const double t = std::chrono::duration<double>(Clock::now() - start).count();
            if (!measuring && t >= kSettleSeconds) {
                measuring = true;
                measuredFrom = Clock::now();
                cpuFrom = processCpuSeconds();
            }
            if (t >= kSettleSeconds + kSeconds) break;
            scriptedHand(scene, t, &lastFire);
            if (!playFrame(session)) break;
            if (measuring) frameMs.push_back(1e3 * GetFrameTime());
        }
        const double measured = std::chrono::duration<double>(Clock::now() - measuredFrom).count();
        const double cpu = processCpuSeconds() - cpuFrom;
        const GameMode mode = session.world->mode;
        closePlay(session);
        if (scene == Scene::ChamberOne && mode != GameMode::Playing) {
            state.SkipWithError("the run was not in play at the end");
            return;
        }
        if (scene == Scene::Paused && mode != GameMode::Paused) {
            state.SkipWithError("the run was not paused at the end");
            return;
        }
        if (frameMs.empty()) {
            state.SkipWithError("no frame was measured");
            return;
        }
        std::sort(frameMs.begin(), frameMs.end());
        state.counters["fps"] = static_cast<double>(frameMs.size()) / measured;
        // The frame limiter's wait is spun for its last millisecond, so this
        // is an upper bound on what drawing and presenting a frame costs.
        state.counters["cpu_ms_per_frame"] = 1e3 * cpu / static_cast<double>(frameMs.size());
        state.counters["p95_frame_ms"] = frameMs[frameMs.size() * 95 / 100];
        state.counters["worst_frame_ms"] = frameMs.back();
    }
}

BENCHMARK(BM_PlayFramesPerSecond)
    ->ArgName("scene")
    ->Arg(static_cast<int>(Scene::Title))
    ->Arg(static_cast<int>(Scene::ChamberOne))
    ->Arg(static_cast<int>(Scene::Paused))
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace
