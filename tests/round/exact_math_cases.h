// The step's own functions by name, so tables of cases can list them.
#pragma once

#include "round/exact_math.h"

enum class ExactFunction { Sin, Cos, Atan2, Pow };

// b is the second argument of atan2 (x) and pow (the exponent).
inline float evaluateExact(ExactFunction function, float a, float b) {
    switch (function) {
        case ExactFunction::Sin: return exactSin(a);
        case ExactFunction::Cos: return exactCos(a);
        case ExactFunction::Atan2: return exactAtan2(a, b);
        case ExactFunction::Pow: return exactPow(a, b);
    }
    return 0.0f;
}
