// The calling thread's CPU time, for figures that other work on a shared
// machine should not inflate.
#pragma once

#include <time.h>

inline double threadCpuSeconds() {
    timespec now = {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}

// CPU time of the whole process, every thread: what a frame costs on a
// software GL, whose rasteriser runs on threads of its own.
inline double processCpuSeconds() {
    timespec now = {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + 1e-9 * static_cast<double>(now.tv_nsec);
}
