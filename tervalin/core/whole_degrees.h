// The whole degrees a knob steps from: a heading or course the host
// reports, truncated toward zero.
#pragma once

#include <cstdint>

namespace tervalin {

// A value with no 32-bit whole-number form (not a number, infinite or
// beyond the range) counts as 0: the knob then steps from north.
constexpr int32_t whole_degrees(double value) {
    constexpr double kAbove = 2147483648.0;   // 2^31, the first value too large
    constexpr double kBelow = -2147483649.0;  // the first value too small
    if (!(value > kBelow && value < kAbove)) return 0;
    return static_cast<int32_t>(value);
}

}  // namespace tervalin
