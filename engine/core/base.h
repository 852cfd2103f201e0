// The root of reflected objects and the 128-bit scalar word.
#pragma once

#include <cstdint>

namespace Zizuz {

// The part of a reflected object whose address is its base pointer: scripts,
// clusters and callers pass objects by it, and data members are addressed
// from it. It holds nothing.
class PBase {};

// A 128-bit word, as two 64-bit halves in memory order.
struct alignas(16) PQWord {
    std::uint64_t m_low;
    std::uint64_t m_high;
};

}  // namespace Zizuz
