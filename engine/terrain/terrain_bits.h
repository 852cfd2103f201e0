// Bit arithmetic the terrain's sizes and levels share.
#pragma once

#include <bit>
#include <cstdint>

namespace Zizuz {
namespace PTerrain {

// The index of the lowest set bit; 0 for 0 (a size that leaves no level).
inline std::uint32_t lowestSetBit(std::uint32_t value) {
    return value != 0 ? static_cast<std::uint32_t>(std::countr_zero(value)) : 0;
}

}  // namespace PTerrain
}  // namespace Zizuz
