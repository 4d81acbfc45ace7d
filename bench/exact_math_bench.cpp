// The step's own sine, cosine, arc tangent and power against the platform's
// float functions, on arguments as the step makes them: angles in [-pi, 2 pi),
// unit directions, the two damping steps. ns per call is the figure (a run of
// 1024 calls per iteration; the results summed so none is left out).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "game/world.h"
#include "round/exact_math.h"

namespace {

constexpr int kCalls = 1024;

std::vector<float> angles() {
    std::vector<float> out(kCalls);
    for (int i = 0; i < kCalls; ++i) {
        out[i] = -3.1415927f + 9.424778f * static_cast<float>((i * 389) % kCalls) / kCalls;
    }
    return out;
}

template <float (*F)(float)>
void BM_OneArgument(benchmark::State& state) {
    const std::vector<float> in = angles();
    for (auto _ : state) {
        float sum = 0.0f;
        for (float a : in) sum += F(a);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["ns_per_call"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kCalls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <float (*F)(float, float)>
void BM_Atan2(benchmark::State& state) {
    const std::vector<float> in = angles();
    std::vector<float> ys(kCalls), xs(kCalls);
    for (int i = 0; i < kCalls; ++i) {
        ys[i] = std::sin(in[i]);
        xs[i] = std::cos(in[i]);
    }
    for (auto _ : state) {
        float sum = 0.0f;
        for (int i = 0; i < kCalls; ++i) sum += F(ys[i], xs[i]);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["ns_per_call"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kCalls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

template <float (*F)(float, float)>
void BM_Damping(benchmark::State& state) {
    volatile float base = 0.025f;
    for (auto _ : state) {
        float sum = 0.0f;
        for (int i = 0; i < kCalls; ++i) sum += F(base, (i & 1) ? kStep : 0.38f * kStep);
        benchmark::DoNotOptimize(sum);
    }
    state.counters["ns_per_call"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * kCalls, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A direction, as a turn, a volley or a spark makes one.
float exactDirection(float x) {
    const SineCosine both = exactSinCos(x);
    return both.sin + both.cos;
}
float platformDirection(float x) { return sinf(x) + cosf(x); }
float platformSin(float x) { return sinf(x); }
float platformCos(float x) { return cosf(x); }
float platformAtan2(float y, float x) { return atan2f(y, x); }
float platformPow(float b, float e) { return powf(b, e); }

BENCHMARK(BM_OneArgument<exactSin>)->Name("BM_Sin/exact");
BENCHMARK(BM_OneArgument<platformSin>)->Name("BM_Sin/platform");
BENCHMARK(BM_OneArgument<exactCos>)->Name("BM_Cos/exact");
BENCHMARK(BM_OneArgument<platformCos>)->Name("BM_Cos/platform");
BENCHMARK(BM_OneArgument<exactDirection>)->Name("BM_SinCos/exact");
BENCHMARK(BM_OneArgument<platformDirection>)->Name("BM_SinCos/platform");
BENCHMARK(BM_Atan2<exactAtan2>)->Name("BM_Atan2/exact");
BENCHMARK(BM_Atan2<platformAtan2>)->Name("BM_Atan2/platform");
BENCHMARK(BM_Damping<exactPow>)->Name("BM_Pow/exact");
BENCHMARK(BM_Damping<platformPow>)->Name("BM_Pow/platform");

}  // namespace
