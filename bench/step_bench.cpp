// One fixed step of the busiest World.
//
// A batch of steps runs from a fresh copy of the prepared World, so every
// step sees full pools; only the steps are timed (manual time), the restore
// between batches is not. The reported time is per batch; the ns_per_step
// counter is the figure that matters, and cpu_ns_per_step is the same in this
// thread's CPU time, which other work on a shared machine does not inflate.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>

#include "busy_world.h"
#include "game/step.h"
#include "thread_clock.h"

namespace {

void BM_StepWorldBusiest(benchmark::State& state) {
    auto prepared = std::make_unique<World>();
    auto world = std::make_unique<World>();
    buildBusyWorld(*prepared);
    const InputFrame input = busyInput();

    // The layout must survive a whole batch, or the later steps measure a
    // quieter World.
    if (const char* fault = busyWorldFault(*prepared)) {
        state.SkipWithError(fault);
        return;
    }
    std::memcpy(world.get(), prepared.get(), sizeof(World));
    for (int i = 0; i < kBusyBatchSteps; ++i) stepWorld(*world, input, kStep);
    if (const char* fault = busyWorldFault(*world)) {
        state.SkipWithError(fault);
        return;
    }

    double timed = 0.0;  // s
    double cpu = 0.0;    // s
    for (auto _ : state) {
        std::memcpy(world.get(), prepared.get(), sizeof(World));
        benchmark::ClobberMemory();
        const double cpuStart = threadCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kBusyBatchSteps; ++i) {
            stepWorld(*world, input, kStep);
        }
        benchmark::ClobberMemory();
        const auto end = std::chrono::steady_clock::now();
        cpu += threadCpuSeconds() - cpuStart;
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        timed += seconds;
        benchmark::DoNotOptimize(world->rngState);
    }
    const double steps = static_cast<double>(state.iterations()) * kBusyBatchSteps;
    state.counters["ns_per_step"] = timed * 1e9 / steps;
    state.counters["cpu_ns_per_step"] = cpu * 1e9 / steps;
    state.counters["world_bytes"] = static_cast<double>(sizeof(World));
}

BENCHMARK(BM_StepWorldBusiest)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.5)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
