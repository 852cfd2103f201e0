// The random generator's call counter and hash.
#include "engine/core/random.h"

#include <atomic>

namespace Zizuz {
namespace PRandom {
namespace {

constexpr std::uint32_t kSeed = 0x00BC602Fu;
constexpr std::uint32_t kGoldenRatio = 0x9E3779B9u;

// Any thread may call; an atomic step gives every call its own count.
constinit std::atomic<std::uint32_t> g_callCount{0};

}  // namespace

std::uint32_t hashCallCount(std::uint32_t count) {
    std::uint32_t h = (count ^ kSeed) * kGoldenRatio;
    h = h ^ (h << 6) ^ (h >> 26);
    h = h * kGoldenRatio;
    return h + ((h << 5) ^ (h >> 12));
}

float toUnitInterval(std::uint32_t bits) {
    return static_cast<float>(bits) * (1.0f / 4294967296.0f);
}

float PRandomGenerator::GenerateRandomFloat01() {
    const std::uint32_t count = g_callCount.fetch_add(1, std::memory_order_relaxed) + 1;
    return toUnitInterval(hashCallCount(count));
}

}  // namespace PRandom
}  // namespace Zizuz
