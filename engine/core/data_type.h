// Sizes and groups of the render data-type codes (0 to 50) that describe
// vertex attributes and indices.
#pragma once

#include <cstdint>

namespace Zizuz {

// Bytes of one element of the code: component width times components for
// codes 0-47; 48 for 48, 64 for 49, 4 for 50; 0 above 50.
std::uint32_t getDataTypeSize(std::uint32_t code);
// The first code of the code's group of four for codes 4-47, 51 for 50,
// 0 for every other code.
std::uint32_t getDataTypeGroupBase(std::uint32_t code);

}  // namespace Zizuz
