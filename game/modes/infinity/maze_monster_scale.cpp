// The random size of a field monster from its status row's size range.
#include <cmath>

#include "framework/core/math_helpers.h"
#include "game/modes/infinity/monster_table.h"
#include "game/tables/status_table.h"

namespace {

// Tenths of a size, truncated; a value the table cannot mean (not finite,
// negative, huge) counts as 0 or the largest size.
std::uint32_t tenths(float size) {
    if (!std::isfinite(size) || size <= 0.0f) {
        return 0;
    }
    return size >= 1000.0f ? 10000u : static_cast<std::uint32_t>(size * 10.0f);
}

}  // namespace

float randomMonsterScale(const StatusData& row) {
    std::uint32_t a = tenths(row.scaleA);
    const std::uint32_t b = 1 + tenths(row.scaleB);
    if (a != b) {
        a = randomIntRange(a, b);
    }
    return static_cast<float>(a) * 0.1f;
}
