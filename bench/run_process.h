// Starting the game executable as a child process, for the benchmarks that
// measure the whole process.
#pragma once

// Runs VZ_GAME_EXE, or the executable VZ_BENCH_GAME names when set (another
// build of the game, to compare their starts side by side), with the given
// arguments (nullptr-terminated, without the program name), its standard
// output thrown away, and waits for it. Returns its exit code, or -1 when it
// could not be started or did not exit normally.
int runGame(const char* const* args);
