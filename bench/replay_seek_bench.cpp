// A skip back while watching a crafted replay: every step a run of its own
// (the aim moves a sixteenth of a pixel each step), up to 1.7 million runs,
// the most four hours of play allow. Standing still, the body is lost after
// some 550 steps, where the viewer ends; a step back from there replays the
// run from its start, so its cost must follow the steps it replays, not the
// replay's count of runs: the time per seek should stay flat from a thousand
// runs to 1.7 million. Opening the replay counts its steps once, and that
// alone grows with the runs.
#include <benchmark/benchmark.h>

#include <memory>

#include "replay/replay_viewer.h"

namespace {

constexpr uint32_t kWatchedTo = kReplayMaxSteps;  // as far as the run goes
constexpr uint32_t kSeekTo = 500;                  // steps

Replay oneStepRuns(uint32_t runs) {
    Replay replay = {};
    replay.build = replayBuildId();
    replay.platform = replayPlatform();
    replay.end = RunEnd::Restarted;
    replay.inputs.reserve(runs);
    for (uint32_t i = 0; i < runs; ++i) {
        InputFrame in = {};
        in.mouse = {640.0f + (i % 2) / 16.0f, 360.0f};
        replay.inputs.push_back(InputRun{in, 1});
    }
    return replay;
}

void BM_SeekBackInOneStepRuns(benchmark::State& state) {
    const Replay replay = oneStepRuns(static_cast<uint32_t>(state.range(0)));
    auto world = std::make_unique<World>();
    initWorld(*world);
    world->audioReady = false;
    ReplayViewer viewer = {};
    openViewer(viewer, replay, *world);
    for (auto _ : state) {
        state.PauseTiming();
        seekViewer(viewer, kWatchedTo);
        state.ResumeTiming();
        seekViewer(viewer, kSeekTo);
        benchmark::DoNotOptimize(world->rngState);
    }
    state.counters["runs"] = static_cast<double>(replay.inputs.size());
    state.counters["steps_replayed"] = viewer.cursor.step;
    seekViewer(viewer, kWatchedTo);
    state.counters["run_ended_at"] = viewer.cursor.step;
}
BENCHMARK(BM_SeekBackInOneStepRuns)->Arg(1000)->Arg(100000)->Arg(kReplayMaxSteps)->Unit(benchmark::kMicrosecond);

void BM_OpenOneStepRuns(benchmark::State& state) {
    const Replay replay = oneStepRuns(static_cast<uint32_t>(state.range(0)));
    auto world = std::make_unique<World>();
    initWorld(*world);
    ReplayViewer viewer = {};
    for (auto _ : state) {
        openViewer(viewer, replay, *world);
        benchmark::DoNotOptimize(viewer.total);
    }
    state.counters["runs"] = static_cast<double>(replay.inputs.size());
}
BENCHMARK(BM_OpenOneStepRuns)->Arg(1000)->Arg(100000)->Arg(kReplayMaxSteps)->Unit(benchmark::kMicrosecond);

}  // namespace
