// What every benchmark that opens a window shares: no display needed, and
// the layer's log lines kept out of the benchmark's table.
#pragma once

// Puts SDL on its offscreen video driver unless the caller chose a driver,
// for this process and the games it starts: the benchmarks measure the game
// headless, and the play window is a visible one, which only opens headless
// on that driver. Keeps the layer's log to errors: a failure skips the
// benchmark with its reason instead.
void useHeadlessVideo();
