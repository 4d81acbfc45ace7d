// The step's own sine, cosine, arc tangent and power. The C library's float
// functions differ in the last bit between glibc, MinGW and Emscripten, and a
// replay carries such a bit to a different end; these use only additions,
// multiplications, divisions and integer operations, which every platform
// rounds alike, so a step gives the same bits wherever it runs.
//
// Each is evaluated in double with an error far below half a float ulp and
// rounded once to float: the results are the correctly rounded ones over the
// ranges the step uses (checked float by float against MPFR by
// tests/round/exact_math_test.cpp). Elsewhere they stay exact to the same bit
// on every platform, only no longer promised correctly rounded:
//   exactSin, exactCos  |x| < 2^28 (NaN beyond); correctly rounded for |x| < 2^20
//   exactAtan2          any pair, the C library's rules for zeros and infinities
//   exactPow            positive finite base with any finite exponent
//
// Drawing code keeps the platform's functions: it decides no outcome.
#pragma once

float exactSin(float x);
float exactCos(float x);

// Both at once, for a direction: one reduction instead of two, and the same
// bits as exactSin and exactCos.
struct SineCosine {
    float sin;
    float cos;
};
SineCosine exactSinCos(float x);
float exactAtan2(float y, float x);
float exactPow(float base, float exponent);
