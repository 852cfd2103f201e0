// Rule values cut to whole numbers without undefined conversions: a float
// from table data (a master-quartz value, an item factor) truncated toward
// zero and held to the 32-bit range, NaN giving 0; a 64-bit product of
// factors held to the same range.
#pragma once

#include <cmath>
#include <cstdint>

inline std::int32_t truncToInt32(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= 2147483647.0) {
        return INT32_MAX;
    }
    if (value <= -2147483648.0) {
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(value);
}

inline std::int32_t clampToInt32(std::int64_t value) {
    if (value > INT32_MAX) {
        return INT32_MAX;
    }
    if (value < INT32_MIN) {
        return INT32_MIN;
    }
    return static_cast<std::int32_t>(value);
}

// A 64-bit product held within the 64-bit range (factor chains multiply
// data values that may be large).
inline std::int64_t saturatingMul64(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (__builtin_mul_overflow(a, b, &out)) {
        return (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
    }
    return out;
}
