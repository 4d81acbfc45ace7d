// Starting the game.
//
// The game has no option to stop after its first frame, so the way to the
// first presented frame is timed in-process through the same open and frame
// calls that main's play runs: openPlay (window, audio device, World, the
// five synthesised cues) and one playFrame (the title screen, drawn and
// presented). What a process adds before that, loading and starting the
// executable, is measured by --smoke-test, which opens nothing. --capture is
// timed as a whole process, as an automated caller sees it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/play.h"
#include "headless.h"
#include "platform/platform_testing.h"
#include "run_process.h"

namespace {

using Clock = std::chrono::steady_clock;

double secondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

// Argument 0 opens the window as the game does; 1 with the multisampled
// scene the game's own smooth edges replaced, for comparison.
void BM_FirstPresentedFrameInProcess(benchmark::State& state) {
    useHeadlessVideo();
    testingUseMultisampling(state.range(0) == 1);
    double openTotal = 0.0;   // s
    double frameTotal = 0.0;  // s
    for (auto _ : state) {
        PlaySession session;
        const auto start = Clock::now();
        if (!openPlay(session)) {
            state.SkipWithError("the play window could not be opened");
            testingUseMultisampling(false);
            return;
        }
        const auto opened = Clock::now();
        const bool drawn = playFrame(session);
        const auto presented = Clock::now();
        closePlay(session);
        if (!drawn) {
            state.SkipWithError("the first frame was not run");
            testingUseMultisampling(false);
            return;
        }
        state.SetIterationTime(secondsBetween(start, presented));
        openTotal += secondsBetween(start, opened);
        frameTotal += secondsBetween(opened, presented);
    }
    testingUseMultisampling(false);
    const double runs = static_cast<double>(state.iterations());
    state.counters["open_ms"] = openTotal * 1e3 / runs;
    state.counters["first_frame_ms"] = frameTotal * 1e3 / runs;
}

void BM_SmokeTestProcess(benchmark::State& state) {
    const char* const args[] = {"--smoke-test", nullptr};
    for (auto _ : state) {
        if (runGame(args) != 0) {
            state.SkipWithError("--smoke-test did not exit with 0");
            return;
        }
    }
}

void BM_CaptureProcess(benchmark::State& state) {
    useHeadlessVideo();
    char dir[] = "/tmp/vz_bench_XXXXXX";
    if (mkdtemp(dir) == nullptr) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::string path = std::string(dir) + "/capture.png";
    const char* const args[] = {"--capture", path.c_str(), nullptr};
    for (auto _ : state) {
        const int code = runGame(args);
        state.PauseTiming();
        const bool written = code == 0 && access(path.c_str(), F_OK) == 0;
        std::remove(path.c_str());
        state.ResumeTiming();
        if (!written) {
            state.SkipWithError("--capture did not write its image");
            break;
        }
    }
    rmdir(dir);
}

BENCHMARK(BM_FirstPresentedFrameInProcess)
    ->ArgName("multisampled")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);
BENCHMARK(BM_SmokeTestProcess)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_CaptureProcess)->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(8);

}  // namespace
