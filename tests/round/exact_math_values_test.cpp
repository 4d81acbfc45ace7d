// The step's functions on known values: correctly rounded results, among
// them inputs where glibc's float functions give the next float over, and the
// C library's answers at zeros and infinities. Runs on every build (Linux,
// the Windows build under Wine), so a platform function slipped in fails here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "round/exact_math.h"
#include "round/exact_math_cases.h"

namespace {

struct KnownValue {
    ExactFunction function;
    float a;
    float b;  // the second argument of atan2 and pow
    float want;
};

// Correctly rounded (MPFR at float precision).
constexpr KnownValue kKnownValues[] = {
    {ExactFunction::Sin, 0x1.000032p-1f, 0.0f, 0x1.eaeeep-2f},  // glibc: the next float
    {ExactFunction::Sin, 0x1.00003ap-1f, 0.0f, 0x1.eaeeeep-2f},  // glibc: the next float
    {ExactFunction::Sin, 0x1.000094p-1f, 0.0f, 0x1.eaef8cp-2f},  // glibc: the next float
    {ExactFunction::Sin, 0x1p+0f, 0.0f, 0x1.aed548p-1f},
    {ExactFunction::Sin, 0x1.921fb6p+1f, 0.0f, -0x1.777a5cp-24f},
    {ExactFunction::Sin, -0x1.921fb6p+1f, 0.0f, 0x1.777a5cp-24f},
    {ExactFunction::Sin, 0x1.921fb6p+0f, 0.0f, 0x1p+0f},
    {ExactFunction::Sin, 0x1.8p+19f, 0.0f, -0x1.ffe12cp-3f},
    {ExactFunction::Sin, 0x1.86ap+16f, 0.0f, 0x1.24daaap-5f},
    {ExactFunction::Sin, -0.0f, 0.0f, -0x0p+0f},
    {ExactFunction::Sin, 0x1.fffffep-13f, 0.0f, 0x1.fffffep-13f},
    {ExactFunction::Cos, 0x1.000ac4p-1f, 0.0f, 0x1.c14d58p-1f},  // glibc: the next float
    {ExactFunction::Cos, 0x1.000feap-1f, 0.0f, 0x1.c14aep-1f},  // glibc: the next float
    {ExactFunction::Cos, 0x1.001b94p-1f, 0.0f, 0x1.c14548p-1f},  // glibc: the next float
    {ExactFunction::Cos, 0x1p+0f, 0.0f, 0x1.14a28p-1f},
    {ExactFunction::Cos, 0x1.921fb6p+0f, 0.0f, -0x1.777a5cp-25f},
    {ExactFunction::Cos, -0x1.921fb6p+0f, 0.0f, -0x1.777a5cp-25f},
    {ExactFunction::Cos, 0x1.921fb6p+1f, 0.0f, -0x1p+0f},
    {ExactFunction::Cos, 0x1.921fb6p+2f, 0.0f, 0x1p+0f},
    {ExactFunction::Cos, 0x1p-12f, 0.0f, 0x1p+0f},
    {ExactFunction::Atan2, 0x1.bc2b6p-7f, 0x1.598b36p-4f, 0x1.464774p-3f},  // glibc: the next float
    {ExactFunction::Atan2, 0x1.a535ap-2f, 0x1.5517cap-3f, 0x1.2fa2a6p+0f},  // glibc: the next float
    {ExactFunction::Atan2, 0x1.9e3886p-7f, 0x1.95e576p-4f, 0x1.03d8ccp-3f},  // glibc: the next float
    {ExactFunction::Atan2, 0x1.98d2f6p-6f, 0x1.e79ed2p-2f, 0x1.acdf3p-5f},  // glibc: the next float
    {ExactFunction::Atan2, 0x1p+0f, 0x1p+0f, 0x1.921fb6p-1f},
    {ExactFunction::Atan2, 0x1p+0f, -0x1p+0f, 0x1.2d97c8p+1f},
    {ExactFunction::Atan2, -0x1p+0f, -0x1p+0f, -0x1.2d97c8p+1f},
    {ExactFunction::Atan2, 0x1p-149f, 0x1p+0f, 0x1p-149f},
    {ExactFunction::Atan2, 0x1p+0f, 0x1p-149f, 0x1.921fb6p+0f},
    {ExactFunction::Atan2, 0x1.c363ccp+127f, -0x1.4484cp-100f, 0x1.921fb6p+0f},  // glibc: the next float
    {ExactFunction::Pow, 0x1.60c4bap-7f, 0x1.8e6bb2p-11f, 0x1.fe3d6cp-1f},  // glibc: the next float
    {ExactFunction::Pow, 0x1.227812p-4f, 0x1.fe7862p-10f, 0x1.fd5e5p-1f},  // glibc: the next float
    {ExactFunction::Pow, 0x1.dff76ap-5f, 0x1.a8d204p-8f, 0x1.f6ab6ep-1f},  // glibc: the next float
    {ExactFunction::Pow, 0x1.99999ap-6f, 0x1.111112p-7f, 0x1.f0801p-1f},
    {ExactFunction::Pow, 0x1.99999ap-6f, 0x1.9f0fb4p-9f, 0x1.fa0dccp-1f},
    {ExactFunction::Pow, 0x1p+1f, 0x1.4p+3f, 0x1p+10f},
    {ExactFunction::Pow, 0x1.99999ap-6f, -0x1p+0f, 0x1.4p+5f},
};

std::uint32_t bitsOf(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

TEST(ExactMathValues, KnownValuesAreCorrectlyRounded) {
    for (const KnownValue& v : kKnownValues) {
        EXPECT_EQ(bitsOf(evaluateExact(v.function, v.a, v.b)), bitsOf(v.want))
            << "function " << static_cast<int>(v.function) << " at " << v.a << ", " << v.b;
        if (v.function == ExactFunction::Sin || v.function == ExactFunction::Cos) {
            const SineCosine both = exactSinCos(v.a);
            EXPECT_EQ(bitsOf(v.function == ExactFunction::Sin ? both.sin : both.cos), bitsOf(v.want))
                << "exactSinCos at " << v.a;
        }
    }
}

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kPi = 0x1.921fb6p+1f;
constexpr float kHalfPi = 0x1.921fb6p+0f;
constexpr float kQuarterPi = 0x1.921fb6p-1f;
constexpr float kThreeQuarterPi = 0x1.2d97c8p+1f;

struct Atan2Edge {
    float y;
    float x;
    float want;
};

const Atan2Edge kAtan2Edges[] = {
    {0.0f, 0.0f, 0.0f},         {-0.0f, 0.0f, -0.0f},        {0.0f, -0.0f, kPi},
    {-0.0f, -0.0f, -kPi},       {0.0f, 2.0f, 0.0f},          {-0.0f, -2.0f, -kPi},
    {2.0f, 0.0f, kHalfPi},      {-2.0f, -0.0f, -kHalfPi},    {kInf, kInf, kQuarterPi},
    {-kInf, -kInf, -kThreeQuarterPi}, {kInf, 1.0f, kHalfPi}, {1.0f, -kInf, kPi},
    {-1.0f, kInf, -0.0f},
};

TEST(ExactMathValues, Atan2KeepsTheCLibrarysAnswersAtZerosAndInfinities) {
    for (const Atan2Edge& e : kAtan2Edges) {
        EXPECT_EQ(bitsOf(exactAtan2(e.y, e.x)), bitsOf(e.want)) << e.y << ", " << e.x;
    }
    EXPECT_TRUE(std::isnan(exactAtan2(std::nanf(""), 1.0f)));
    EXPECT_TRUE(std::isnan(exactAtan2(1.0f, std::nanf(""))));
}

TEST(ExactMathValues, PowerOutsideAPositiveBaseIsNaNAndAZeroExponentIsOne) {
    EXPECT_EQ(exactPow(0.025f, 0.0f), 1.0f);
    EXPECT_EQ(exactPow(1.0f, 123.0f), 1.0f);
    EXPECT_EQ(exactPow(0.5f, 300.0f), 0.0f);
    EXPECT_EQ(exactPow(2.0f, 300.0f), kInf);
    for (float base : {-2.0f, 0.0f, kInf, std::nanf("")}) {
        EXPECT_TRUE(std::isnan(exactPow(base, 0.5f))) << base;
    }
}

}  // namespace
