// Pending-use counters: how many recorded but unexecuted commands use a
// buffered GPU resource copy. Recorders raise them and the render thread
// lowers them concurrently, so every change is atomic.
#pragma once

#include <atomic>
#include <cstdint>

namespace Zizuz {
namespace PRendering {

inline void raisePendingUse(std::int32_t* counter, std::int32_t amount = 1) {
    std::atomic_ref<std::int32_t>(*counter).fetch_add(amount, std::memory_order_relaxed);
}

// Release order: what the command read is done before the owner sees 0.
inline void lowerPendingUse(std::int32_t* counter, std::int32_t amount = 1) {
    std::atomic_ref<std::int32_t>(*counter).fetch_sub(amount, std::memory_order_release);
}

inline std::int32_t readPendingUse(const std::int32_t* counter) {
    return std::atomic_ref<const std::int32_t>(*counter).load(std::memory_order_acquire);
}

}  // namespace PRendering
}  // namespace Zizuz
