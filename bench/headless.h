// What every benchmark that opens a window shares: no display needed, and
// the layer's log lines kept out of the benchmark's table.
#pragma once

#include <benchmark/benchmark.h>

// Puts SDL on its offscreen video driver unless the caller chose a driver,
// for this process and the games it starts: the benchmarks measure the game
// headless, and the play window is a visible one, which only opens headless
// on that driver. Keeps the layer's log to errors: a failure skips the
// benchmark with its reason instead.
void useHeadlessVideo();

// Opens the benchmarks' hidden window of width x height on that driver, with
// the game's smooth edges. False, with the benchmark skipped, when it cannot.
bool openBenchWindow(benchmark::State& state, int width, int height);
