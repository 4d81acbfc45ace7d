// Counts the program's heap allocations while a window is open. The test
// program replaces the global operator new (every variant) with one that
// counts and then takes memory from malloc; the window is opened only around
// the calls whose allocations are being counted, so gtest's own allocations
// never show.
#pragma once

// Opens the window: from now on every operator new counts.
void startCountingAllocations();
// Closes the window and returns how many allocations it saw.
long stopCountingAllocations();
