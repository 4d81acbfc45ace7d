// Every function below works in double on a float's exact value, keeps the
// parts that matter as an unevaluated sum hi + lo where one double is not
// enough, and rounds to float exactly once at the end. Nothing here may call
// the C library's transcendental functions, and the build compiles this file
// (as the whole step) without contracted multiply-adds, so the same additions
// and multiplications round the same way on every platform.
#include "round/exact_math.h"

#include <cstdint>
#include <cstring>
#include <limits>

namespace {

constexpr float kInfinity = std::numeric_limits<float>::infinity();

// hi + lo with |lo| at most half an ulp of hi.
struct Exact {
    double hi;
    double lo;
};

Exact twoSum(double a, double b) {
    const double sum = a + b;
    const double bPart = sum - a;
    const double error = (a - (sum - bPart)) + (b - bPart);
    return {sum, error};
}

// a * a exactly, by Dekker's split into halves whose products are exact.
Exact exactSquare(double a) {
    constexpr double kSplitter = 134217729.0;  // 2^27 + 1
    const double scaled = kSplitter * a;
    const double high = scaled - (scaled - a);
    const double low = a - high;
    const double square = a * a;
    const double error = ((high * high - square) + 2.0 * high * low) + low * low;
    return {square, error};
}

Exact negate(Exact v) {
    return {-v.hi, -v.lo};
}

// The float nearest hi + lo. Converting hi alone rounds wrongly only when hi
// sits exactly on a midpoint between two floats; such a double has a zero
// last bit, so moving an even hi one double ulp towards lo (round to odd)
// leaves every other case alone and settles that one the way lo says.
float roundToFloat(Exact v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v.hi, sizeof bits);
    if (v.lo != 0.0 && (bits & 1u) == 0) {
        const bool away = (v.lo > 0.0) == (v.hi > 0.0);
        bits = away ? bits + 1 : bits - 1;
    }
    double nudged;
    std::memcpy(&nudged, &bits, sizeof nudged);
    return static_cast<float>(nudged);
}

// The integer nearest v, ties to even, for |v| < 2^51.
double nearestInteger(double v) {
    constexpr double kShift = 6755399441055744.0;  // 1.5 * 2^52
    return (v + kShift) - kShift;
}

double absolute(double v) {
    return v < 0.0 ? -v : v;
}

// ---- Sine and cosine -------------------------------------------------------
// x = k * pi/2 + r with |r| <= pi/4 (and a hair). pi/2 is split into three
// 24-bit parts and a double: k times each of the first three is exact for
// |k| < 2^29, and so is each subtraction but the last, which twoSum keeps.
// Below 2^28 the remainder is then good to about 2^-95 absolutely, far
// beyond what the closest float to a multiple of pi/2 needs. Past 2^28 the
// answer is NaN: no step gets there (a Host's weave phase stops growing at
// 2^18 s), and a NaN would show in a test where a wrong number might not.
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kHalfPiPart1 = 0x1.921fb4p+0;
constexpr double kHalfPiPart2 = 0x1.4442d0p-24;
constexpr double kHalfPiPart3 = 0x1.846988p-48;
constexpr double kHalfPiPart4 = 0x1.8cc51701b839ap-72;
constexpr double kExactReductionLimit = 268435456.0;  // 2^28

struct QuarterTurns {
    Exact r;
    int quadrant;  // k mod 4
};

QuarterTurns reduceQuarterTurns(double x) {
    const double k = nearestInteger(x * kTwoOverPi);
    const double r1 = (x - k * kHalfPiPart1) - k * kHalfPiPart2;
    const Exact r2 = twoSum(r1, -k * kHalfPiPart3);
    const Exact r = twoSum(r2.hi, r2.lo - k * kHalfPiPart4);
    const double quadrant = k - 4.0 * nearestInteger(k * 0.25 - 0.375);
    return {r, static_cast<int>(quadrant)};
}

// Taylor coefficients: on |r| <= pi/4 the first left-out terms are below
// 2^-62 of the result.
constexpr double kSinCoefficients[] = {
    -1.0 / 6.0,          1.0 / 120.0,           -1.0 / 5040.0,
    1.0 / 362880.0,      -1.0 / 39916800.0,     1.0 / 6227020800.0,
    -1.0 / 1307674368000.0, 1.0 / 355687428096000.0,
};
constexpr double kCosCoefficients[] = {
    1.0 / 24.0,             -1.0 / 720.0,            1.0 / 40320.0,
    -1.0 / 3628800.0,       1.0 / 479001600.0,       -1.0 / 87178291200.0,
    1.0 / 20922789888000.0, -1.0 / 6402373705728000.0,
};

// Eight coefficients in pairs, so the multiplications overlap (Estrin's
// scheme): the sine and cosine are on the step's busiest path.
double estrin(const double (&c)[8], double z) {
    const double z2 = z * z;
    const double low = (c[0] + c[1] * z) + z2 * (c[2] + c[3] * z);
    const double high = (c[4] + c[5] * z) + z2 * (c[6] + c[7] * z);
    return low + (z2 * z2) * high;
}

template <int N>
double horner(const double (&coefficients)[N], double z) {
    double sum = coefficients[N - 1];
    for (int i = N - 2; i >= 0; --i) {
        sum = coefficients[i] + z * sum;
    }
    return sum;
}

// sin(hi + lo) = r + r^3 P(r^2), lo entering through its first-order term.
Exact sinOfReduced(Exact r) {
    const double z = r.hi * r.hi;
    const double cubic = r.hi * z * estrin(kSinCoefficients, z);
    const double correction = r.lo * (1.0 - 0.5 * z);
    return twoSum(r.hi, cubic + correction);
}

// cos(hi + lo) = 1 - r^2/2 + r^4 Q(r^2), with r^2/2 exact.
Exact cosOfReduced(Exact r) {
    const Exact square = exactSquare(r.hi);
    const Exact lead = twoSum(1.0, -0.5 * square.hi);
    const double z = square.hi;
    const double quartic = z * z * estrin(kCosCoefficients, z);
    const double correction = -0.5 * square.lo - r.hi * r.lo;
    return twoSum(lead.hi, lead.lo + (quartic + correction));
}

// sin(x) for shift 0, cos(x) for shift 1 (cos x = sin(x + pi/2)).
float sinOrCos(float x, int shift) {
    if (!(absolute(x) < kExactReductionLimit)) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    const QuarterTurns turns = reduceQuarterTurns(x);
    const Exact r = turns.r;
    Exact result;
    switch ((turns.quadrant + shift) & 3) {
        case 0: result = sinOfReduced(r); break;
        case 1: result = cosOfReduced(r); break;
        case 2: result = negate(sinOfReduced(r)); break;
        default: result = negate(cosOfReduced(r)); break;
    }
    return roundToFloat(result);
}

// Below 2^-12, sin x lies within x^3/6 < half an ulp of x, and cos x within
// x^2/2 < half an ulp of 1 (below 1 the ulp halves), so both round to these.
constexpr float kTinyAngle = 0x1p-12f;

// ---- Arc tangent -----------------------------------------------------------
// atan t for 0 <= t <= 1 as hi + lo. Below 1/4 by its series; above, from
// the nearest eighth c: atan t = atan c + atan((t - c) / (1 + t c)), where
// t - c is exact and the quotient is at most 1/16.
constexpr double kAtanCoefficients[] = {
    -1.0 / 3.0,  1.0 / 5.0,  -1.0 / 7.0,  1.0 / 9.0,  -1.0 / 11.0, 1.0 / 13.0,
    -1.0 / 15.0, 1.0 / 17.0, -1.0 / 19.0, 1.0 / 21.0, -1.0 / 23.0, 1.0 / 25.0,
    -1.0 / 27.0, 1.0 / 29.0, -1.0 / 31.0, 1.0 / 33.0, -1.0 / 35.0, 1.0 / 37.0,
};
// atan(i / 8) for i = 2..8, each as hi + lo.
constexpr Exact kAtanOfEighths[] = {
    {0x1.f5b75f92c80ddp-3, 0x1.8ab6e3cf7afbdp-57},
    {0x1.6f61941e4def1p-2, -0x1.c63aae6f6e918p-56},
    {0x1.dac670561bb4fp-2, 0x1.a2b7f222f65e2p-56},
    {0x1.1e00babdefeb4p-1, -0x1.928df287a668fp-58},
    {0x1.4978fa3269ee1p-1, 0x1.2419a87f2a458p-56},
    {0x1.700a7c5784634p-1, -0x1.8c34d25aadef6p-56},
    {0x1.921fb54442d18p-1, 0x1.1a62633145c07p-55},
};
constexpr Exact kHalfPi = {0x1.921fb54442d18p+0, 0x1.1a62633145c07p-54};
constexpr Exact kPi = {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53};

// atan u for |u| <= 1/4 as u plus a small part.
double atanTail(double u) {
    const double z = u * u;
    return u * z * horner(kAtanCoefficients, z);
}

// atan(t + tLo) for 0 <= t <= 1, |tLo| tiny.
Exact atanOfRatio(double t, double tLo) {
    const double tLoPart = tLo / (1.0 + t * t);
    if (t < 0.25) {
        return twoSum(t, atanTail(t) + tLoPart);
    }
    const double eighths = nearestInteger(t * 8.0);
    const double c = eighths * 0.125;
    const double u = (t - c) / (1.0 + t * c);
    const Exact base = kAtanOfEighths[static_cast<int>(eighths) - 2];
    const Exact head = twoSum(base.hi, u);
    return twoSum(head.hi, head.lo + (base.lo + atanTail(u) + tLoPart));
}

Exact add(Exact a, Exact b) {
    const Exact head = twoSum(a.hi, b.hi);
    return twoSum(head.hi, head.lo + (a.lo + b.lo));
}

// The correctly rounded quotient's remainder: num - q * den, exact because
// num and den are floats (24 bits) and q is split into halves of 26 bits.
double quotientRemainder(double num, double den, double q) {
    constexpr double kSplitter = 134217729.0;
    const double scaled = kSplitter * q;
    const double high = scaled - (scaled - q);
    const double low = q - high;
    return (num - high * den) - low * den;
}

bool signBit(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return (bits >> 31) != 0;
}

float withSign(float magnitude, bool negative) {
    return negative ? -magnitude : magnitude;
}

// The C library's answers where an argument is zero or infinite.
bool atan2Special(float y, float x, float& out) {
    const bool yNegative = signBit(y);
    const bool xNegative = signBit(x);
    const float ay = yNegative ? -y : y;
    const float ax = xNegative ? -x : x;
    if (ay == 0.0f) {
        out = withSign(xNegative ? roundToFloat(kPi) : 0.0f, yNegative);
        return true;
    }
    if (ax == kInfinity && ay == kInfinity) {
        const Exact quarter = {kHalfPi.hi * 0.5, kHalfPi.lo * 0.5};
        const Exact threeQuarters = add(kHalfPi, quarter);
        out = withSign(roundToFloat(xNegative ? threeQuarters : quarter), yNegative);
        return true;
    }
    if (ax == 0.0f || ay == kInfinity) {
        out = withSign(roundToFloat(kHalfPi), yNegative);
        return true;
    }
    if (ax == kInfinity) {
        out = withSign(xNegative ? roundToFloat(kPi) : 0.0f, yNegative);
        return true;
    }
    return false;
}

// ---- Power -----------------------------------------------------------------
// base^e = 2^n exp(r), with e ln(base) = n ln 2 + r and |r| <= ln 2 / 2.
constexpr double kLn2High = 0x1.62e42fecp-1;  // 31 bits: n times it is exact
constexpr double kLn2Low = 0x1.d1cf79abc9e3bp-32;
constexpr double kInverseLn2 = 0x1.71547652b82fep+0;
constexpr double kSqrtHalf = 0.70710678118654752;
// 2 atanh s = ln((1 + s) / (1 - s)) = 2s (1 + s^2/3 + s^4/5 + ...).
constexpr double kLogCoefficients[] = {
    1.0 / 3.0,  1.0 / 5.0,  1.0 / 7.0,  1.0 / 9.0,  1.0 / 11.0, 1.0 / 13.0,
    1.0 / 15.0, 1.0 / 17.0, 1.0 / 19.0, 1.0 / 21.0, 1.0 / 23.0, 1.0 / 25.0,
};
// exp r = 1 + r + r^2 (1/2 + r/6 + ...), to r^17.
constexpr double kExpCoefficients[] = {
    1.0 / 2.0,           1.0 / 6.0,           1.0 / 24.0,
    1.0 / 120.0,         1.0 / 720.0,         1.0 / 5040.0,
    1.0 / 40320.0,       1.0 / 362880.0,      1.0 / 3628800.0,
    1.0 / 39916800.0,    1.0 / 479001600.0,   1.0 / 6227020800.0,
    1.0 / 87178291200.0, 1.0 / 1307674368000.0, 1.0 / 20922789888000.0,
    1.0 / 355687428096000.0,
};

// ln of a positive finite double whose significand has at most 24 bits.
Exact logOfFloat(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    int exponent = static_cast<int>((bits >> 52) & 0x7ff);
    if (exponent == 0) {
        // Cannot happen for a float, whose subnormals are normal doubles.
        return {0.0, 0.0};
    }
    exponent -= 1023;
    bits = (bits & 0x000fffffffffffffull) | 0x3ff0000000000000ull;
    double m;
    std::memcpy(&m, &bits, sizeof m);
    if (m > 2.0 * kSqrtHalf) {
        m *= 0.5;
        exponent += 1;
    }
    // m - 1 and m + 1 are exact: m has 24 bits and lies in [0.7, 1.5).
    const double s = (m - 1.0) / (m + 1.0);
    const double z = s * s;
    const double twoS = 2.0 * s;
    const double tail = twoS * z * horner(kLogCoefficients, z);
    const double n = exponent;
    const Exact fromExponent = twoSum(n * kLn2High, twoS);
    return twoSum(fromExponent.hi, fromExponent.lo + (tail + n * kLn2Low));
}

Exact expOf(Exact v) {
    const double n = nearestInteger(v.hi * kInverseLn2);
    const double r = (v.hi - n * kLn2High) + (v.lo - n * kLn2Low);
    const double rest = r + r * r * horner(kExpCoefficients, r);
    Exact result = twoSum(1.0, rest);
    // 2^n in two halves, so neither overflows before the product does.
    const int half = static_cast<int>(n) / 2;
    const int parts[2] = {half, static_cast<int>(n) - half};
    for (int part : parts) {
        const std::uint64_t scaleBits = static_cast<std::uint64_t>(part + 1023) << 52;
        double scale;
        std::memcpy(&scale, &scaleBits, sizeof scale);
        result = {result.hi * scale, result.lo * scale};
    }
    return result;
}

}  // namespace

float exactSin(float x) {
    if ((x < 0.0f ? -x : x) < kTinyAngle) {
        return x;
    }
    return sinOrCos(x, 0);
}

float exactCos(float x) {
    if ((x < 0.0f ? -x : x) < kTinyAngle) {
        return 1.0f;
    }
    return sinOrCos(x, 1);
}

SineCosine exactSinCos(float x) {
    if ((x < 0.0f ? -x : x) < kTinyAngle) {
        return {x, 1.0f};
    }
    if (!(absolute(x) < kExactReductionLimit)) {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        return {nan, nan};
    }
    const QuarterTurns turns = reduceQuarterTurns(x);
    const float s = roundToFloat(sinOfReduced(turns.r));
    const float c = roundToFloat(cosOfReduced(turns.r));
    switch (turns.quadrant) {
        case 0: return {s, c};
        case 1: return {c, -s};
        case 2: return {-s, -c};
        default: return {-c, s};
    }
}

float exactAtan2(float y, float x) {
    if (y != y || x != x) {
        return x + y;
    }
    float special;
    if (atan2Special(y, x, special)) {
        return special;
    }
    const bool yNegative = y < 0.0f;
    const bool xNegative = x < 0.0f;
    const double ay = absolute(y);
    const double ax = absolute(x);
    const bool steep = ay > ax;
    const double num = steep ? ax : ay;
    const double den = steep ? ay : ax;
    const double t = num / den;
    const double tLo = quotientRemainder(num, den, t) / den;
    Exact angle = atanOfRatio(t, tLo);
    if (steep) {
        angle = add(kHalfPi, negate(angle));
    }
    if (xNegative) {
        angle = add(kPi, negate(angle));
    }
    return roundToFloat(yNegative ? negate(angle) : angle);
}

float exactPow(float base, float exponent) {
    if (exponent == 0.0f || base == 1.0f) {
        return 1.0f;
    }
    if (!(base > 0.0f) || base != base || exponent != exponent ||
        base == kInfinity || exponent == kInfinity ||
        exponent == -kInfinity) {
        return std::numeric_limits<float>::quiet_NaN();  // outside what the step asks for
    }
    const Exact logBase = logOfFloat(base);
    const double e = exponent;
    const Exact product = twoSum(logBase.hi * e, logBase.lo * e);
    constexpr double kLimit = 200.0;  // beyond it every float result is 0 or infinite
    if (product.hi > kLimit) {
        return kInfinity;
    }
    if (product.hi < -kLimit) {
        return 0.0f;
    }
    return roundToFloat(expOf(product));
}
