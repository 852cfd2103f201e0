// 32-bit script arithmetic: two's complement wrap-around, and the cases
// that would trap on the machine (division by 0, INT_MIN / -1) given values.
#pragma once

#include <climits>
#include <cstdint>

namespace ScriptMath {

inline std::int32_t add(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}
inline std::int32_t sub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}
inline std::int32_t mul(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}
// The caller reports a division by 0, which gives 0.
inline std::int32_t div(std::int32_t a, std::int32_t b) {
    return b == 0 ? 0 : (a == INT_MIN && b == -1) ? INT_MIN : a / b;
}
inline std::int32_t mod(std::int32_t a, std::int32_t b) { return b == 0 || b == -1 ? 0 : a % b; }
// INT_MIN has no absolute value in 32 bits: it gives INT_MAX.
inline std::int32_t absolute(std::int32_t a) { return a == INT_MIN ? INT_MAX : (a < 0 ? -a : a); }

}  // namespace ScriptMath
