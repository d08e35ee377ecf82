#pragma once

#include <cmath>

// Conversions of computed pixel positions to int. Positions far outside any
// window (from infinite or enormous values) end at a bound that later sums
// cannot overflow; NaN ends at 0.
namespace PixelMath {

constexpr double kLimit = 1 << 28;

inline int Truncate(double v) {
    if (!(v == v)) {
        return 0;
    }
    if (v > kLimit) {
        return static_cast<int>(kLimit);
    }
    if (v < -kLimit) {
        return -static_cast<int>(kLimit);
    }
    return static_cast<int>(v);
}

// Adds 0.5 and truncates toward zero.
inline int Round(double v) {
    return Truncate(v + 0.5);
}

}  // namespace PixelMath
