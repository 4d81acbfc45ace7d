// The step's sine, cosine and power are checked on every float the step can
// hand them, the arc tangent on a dense net and its edges, all against the
// correctly rounded float. The reference is glibc's double function rounded
// to float wherever that double lies clearly away from a midpoint between
// floats (glibc's double functions are within one double ulp, the margin is
// eight), and MPFR wherever it does not, so the sweep stays quick.
//
// The step's arguments:
//   turn angles   theta + clamp(delta, +-limit): theta in [-pi, pi], the limit
//                 at most 7.2 rad/s * 1/120 s * 2.5 = 0.15
//   volley angles base + (j - 3) * 0.18 at most: |angle| <= pi + 0.54
//   spark angles  [0, 2 pi)
//   Host weave    3 * phase; a phase starts in [0, 2 pi) and grows by the
//                 step's 1/120 s until that is below half its ulp, at 2^18 s
// so the sine is swept over [-4, 2^20] and the cosine over [-4, 2 pi]. The
// power's base is always 0.025 and its exponent the step (1/120 s) or the
// focused step (0.38 of it); it is swept over every float in [2^-9, 2^-6].
#include <gtest/gtest.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "game/world.h"
#include "round/exact_math.h"
#include "round/exact_math_cases.h"

namespace {

using Function = ExactFunction;

float fromBits(std::uint32_t bits) {
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

std::uint32_t bitsOf(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// The correctly rounded float, by MPFR at float precision with float's
// exponent range, subnormals included.
float mpfrReference(Function function, float a, float b) {
    mpfr_set_emin(-148);
    mpfr_set_emax(128);
    mpfr_t x, y, r;
    mpfr_inits2(24, x, y, r, static_cast<mpfr_ptr>(nullptr));
    mpfr_set_flt(x, a, MPFR_RNDN);
    mpfr_set_flt(y, b, MPFR_RNDN);
    int inexact = 0;
    switch (function) {
        case Function::Sin: inexact = mpfr_sin(r, x, MPFR_RNDN); break;
        case Function::Cos: inexact = mpfr_cos(r, x, MPFR_RNDN); break;
        case Function::Atan2: inexact = mpfr_atan2(r, x, y, MPFR_RNDN); break;
        case Function::Pow: inexact = mpfr_pow(r, x, y, MPFR_RNDN); break;
    }
    mpfr_subnormalize(r, inexact, MPFR_RNDN);
    const float out = mpfr_get_flt(r, MPFR_RNDN);
    mpfr_clears(x, y, r, static_cast<mpfr_ptr>(nullptr));
    return out;
}

double glibcDouble(Function function, float a, float b) {
    switch (function) {
        case Function::Sin: return std::sin(static_cast<double>(a));
        case Function::Cos: return std::cos(static_cast<double>(a));
        case Function::Atan2: return std::atan2(static_cast<double>(a), static_cast<double>(b));
        case Function::Pow: return std::pow(static_cast<double>(a), static_cast<double>(b));
    }
    return 0.0;
}

// The float nearest d, unless d lies within kMargin double ulps of a
// midpoint between two floats (then a one-ulp error in d could move it).
bool decidedByDouble(double d, float& out) {
    constexpr double kMargin = 8.0;
    const float f = static_cast<float>(d);
    const double nearest = f;
    if (d == nearest || std::isinf(f)) {
        out = f;
        return true;
    }
    const float beyond = std::nextafter(f, d > nearest ? HUGE_VALF : -HUGE_VALF);
    const double midpoint = (nearest + static_cast<double>(beyond)) * 0.5;
    const double ulp = std::fabs(std::nextafter(d, HUGE_VAL) - d);
    if (std::fabs(d - midpoint) <= kMargin * ulp) {
        return false;
    }
    out = f;
    return true;
}

float reference(Function function, float a, float b, long& mpfrCalls) {
    float out;
    if (decidedByDouble(glibcDouble(function, a, b), out)) {
        return out;
    }
    mpfrCalls += 1;
    return mpfrReference(function, a, b);
}

// Below 2^-12, sin x rounds to x and cos x to 1 (|sin x - x| <= |x|^3/6 and
// 1 - cos x <= x^2/2 stay under half an ulp); TinyAnglesRoundToThemselves
// holds these against MPFR.
constexpr float kTiny = 0x1p-12f;

struct Sweep {
    long checked = 0;
    long mpfrCalls = 0;
    std::vector<std::string> failures;
};

void checkOne(Function function, float a, float b, Sweep& sweep) {
    const float got = evaluateExact(function, a, b);
    const float want = reference(function, a, b, sweep.mpfrCalls);
    sweep.checked += 1;
    if (bitsOf(got) != bitsOf(want) && sweep.failures.size() < 20) {
        char line[160];
        std::snprintf(line, sizeof line, "(%a, %a): ours %a, correctly rounded %a", a, b, got, want);
        sweep.failures.push_back(line);
    }
}

// Tiny angles need no reference but the bound above; a loop of their own
// keeps the billions of them quick.
void checkTiny(Function function, float x, Sweep& sweep) {
    const float got = evaluateExact(function, x, 0.0f);
    const float want = function == Function::Sin ? x : 1.0f;
    sweep.checked += 1;
    if (bitsOf(got) != bitsOf(want) && sweep.failures.size() < 20) {
        char line[160];
        std::snprintf(line, sizeof line, "(%a): ours %a, correctly rounded %a", x, got, want);
        sweep.failures.push_back(line);
    }
}

// Every float between lo and hi (same sign, |lo| <= |hi|) as the first
// argument, or with `base` fixed as the second, on two threads.
Sweep sweepFloats(Function function, float lo, float hi, float other, bool second = false) {
    const std::uint32_t first = bitsOf(lo);
    const std::uint32_t last = bitsOf(hi);
    constexpr int kThreads = 2;
    Sweep parts[kThreads];
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (std::uint64_t bits = first + t; bits <= last; bits += kThreads) {
                const float x = fromBits(static_cast<std::uint32_t>(bits));
                if (second) {
                    checkOne(function, other, x, parts[t]);
                } else if (std::fabs(x) < kTiny) {
                    checkTiny(function, x, parts[t]);
                } else {
                    checkOne(function, x, other, parts[t]);
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    Sweep total;
    for (const Sweep& part : parts) {
        total.checked += part.checked;
        total.mpfrCalls += part.mpfrCalls;
        total.failures.insert(total.failures.end(), part.failures.begin(), part.failures.end());
    }
    return total;
}

void expectSweep(const Sweep& sweep, const char* what) {
    std::printf("%s: %ld floats, %ld decided by MPFR\n", what, sweep.checked, sweep.mpfrCalls);
    EXPECT_TRUE(sweep.failures.empty()) << what << ": first failures:\n"
                                        << [&] {
                                               std::string all;
                                               for (const std::string& f : sweep.failures) {
                                                   all += f + "\n";
                                               }
                                               return all;
                                           }();
}

struct Range {
    const char* what;
    Function function;
    float lo;
    float hi;
};

const Range kStepRanges[] = {
    {"sin [-4, -0]", Function::Sin, -0.0f, -4.0f},
    {"sin [+0, 2^20]", Function::Sin, 0.0f, 0x1p20f},
    {"cos [-4, -0]", Function::Cos, -0.0f, -4.0f},
    {"cos [+0, 2 pi]", Function::Cos, 0.0f, 6.2831855f},
};

TEST(ExactMathTest, SineAndCosineAreCorrectlyRoundedOnEveryAngleTheStepMakes) {
    for (const Range& range : kStepRanges) {
        expectSweep(sweepFloats(range.function, range.lo, range.hi, 0.0f), range.what);
    }
}

// exactSinCos shares the reduction and the polynomials with the two above;
// every 31st float of the angles the step turns by, both signs, from the
// tiny ones up, shows it puts them together in every quadrant alike.
TEST(ExactMathTest, SineCosineIsTheSineAndTheCosine) {
    long checked = 0;
    for (float sign : {1.0f, -1.0f}) {
        for (std::uint32_t bits = 0; bits <= bitsOf(6.2831855f); bits += 31) {
            const float x = sign * fromBits(bits);
            const SineCosine both = exactSinCos(x);
            ASSERT_EQ(bitsOf(both.sin), bitsOf(exactSin(x))) << x;
            ASSERT_EQ(bitsOf(both.cos), bitsOf(exactCos(x))) << x;
            checked += 1;
        }
    }
    EXPECT_GT(checked, 70000000);
}

TEST(ExactMathTest, SparkDampingIsCorrectlyRoundedForEveryStep) {
    constexpr float kBase = 0.025f;
    // The two steps the game makes, then every float around them.
    const Function pow = Function::Pow;
    for (float dt : {kStep, 0.38f * kStep}) {
        long unused = 0;
        EXPECT_EQ(bitsOf(exactPow(kBase, dt)), bitsOf(reference(pow, kBase, dt, unused))) << dt;
        EXPECT_EQ(bitsOf(exactPow(kBase, dt)), bitsOf(mpfrReference(pow, kBase, dt))) << dt;
    }
    expectSweep(sweepFloats(pow, 0x1p-9f, 0x1p-6f, kBase, true), "pow(0.025, [2^-9, 2^-6])");
}

// A small generator of our own, so the net is the same on every run.
struct Scramble {
    std::uint64_t state;
    std::uint32_t next() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<std::uint32_t>(state >> 16);
    }
};

TEST(ExactMathTest, ArcTangentIsCorrectlyRoundedOnADenseNetAndItsEdges) {
    Sweep sweep;
    const Function atan2 = Function::Atan2;
    // Directions as the step makes them: unit vectors' components.
    Scramble scramble{0x9e3779b97f4a7c15ull};
    for (int i = 0; i < 3000000; ++i) {
        const float angle = static_cast<float>(scramble.next()) * 0x1p-32f * 6.2831855f;
        checkOne(atan2, std::sin(angle), std::cos(angle), sweep);
    }
    // Any magnitudes and signs, ratios from tiny to huge.
    for (int i = 0; i < 2000000; ++i) {
        const std::uint32_t y = (scramble.next() & 0x807fffffu) | ((64 + scramble.next() % 128) << 23);
        const std::uint32_t x = (scramble.next() & 0x807fffffu) | ((64 + scramble.next() % 128) << 23);
        checkOne(atan2, fromBits(y), fromBits(x), sweep);
    }
    // Every 128th ratio in (0, 1] and (1, 2^12], where the evaluation changes
    // method (at 1/4, the eighths and 1), in all four quadrants.
    for (std::uint32_t bits = bitsOf(0x1p-24f); bits <= bitsOf(4096.0f); bits += 128) {
        const float t = fromBits(bits);
        checkOne(atan2, t, 1.0f, sweep);
        checkOne(atan2, -t, 1.0f, sweep);
        checkOne(atan2, t, -1.0f, sweep);
        checkOne(atan2, -1.0f, -t, sweep);
    }
    // Axes and zeros of both signs against ordinary, tiny and huge values.
    const float others[] = {1.0f, 0x1p-149f, 0x1p-126f, 3.0e38f, 0.5f, 1.0e-20f};
    for (float zero : {0.0f, -0.0f}) {
        for (float other : others) {
            for (float sign : {1.0f, -1.0f}) {
                checkOne(atan2, zero, sign * other, sweep);
                checkOne(atan2, sign * other, zero, sweep);
            }
        }
        checkOne(atan2, zero, 0.0f, sweep);
        checkOne(atan2, zero, -0.0f, sweep);
    }
    expectSweep(sweep, "atan2 net");
}

TEST(ExactMathTest, PowerIsCorrectlyRoundedOnOtherBasesToo) {
    Sweep sweep;
    Scramble scramble{0x243f6a8885a308d3ull};
    for (int i = 0; i < 1000000; ++i) {
        const float base = fromBits(0x3c000000u + scramble.next() % 0x04000000u);  // [2^-7, 2^1)
        const float exponent = fromBits(scramble.next() % 0x41000000u) * (i % 2 == 0 ? 1.0f : -1.0f);
        checkOne(Function::Pow, base, exponent, sweep);
    }
    expectSweep(sweep, "pow net");
}

TEST(ExactMathTest, TinyAnglesRoundToThemselves) {
    for (std::uint32_t bits = 1; bits < bitsOf(kTiny); bits += 4093) {
        const float x = fromBits(bits);
        for (float v : {x, -x}) {
            EXPECT_EQ(bitsOf(mpfrReference(Function::Sin, v, 0.0f)), bitsOf(v)) << v;
            EXPECT_EQ(mpfrReference(Function::Cos, v, 0.0f), 1.0f) << v;
        }
    }
    const float largest = std::nextafter(kTiny, 0.0f);
    EXPECT_EQ(mpfrReference(Function::Sin, largest, 0.0f), largest);
    EXPECT_EQ(mpfrReference(Function::Cos, largest, 0.0f), 1.0f);
}

TEST(ExactMathTest, AnglesBeyondTheReductionAreNaN) {
    for (float x : {0x1p28f, -0x1p28f, 3.0e38f, HUGE_VALF, -HUGE_VALF, NAN}) {
        EXPECT_TRUE(std::isnan(exactSin(x))) << x;
        EXPECT_TRUE(std::isnan(exactCos(x))) << x;
    }
    const float below = std::nextafter(0x1p28f, 0.0f);
    EXPECT_EQ(bitsOf(exactSin(below)), bitsOf(mpfrReference(Function::Sin, below, 0.0f)));
    EXPECT_EQ(bitsOf(exactCos(below)), bitsOf(mpfrReference(Function::Cos, below, 0.0f)));
}

}  // namespace
