// The heap's lock: one atomic word, taken without a system call while it is
// free, waiting in the kernel only while another thread holds it. Usable from
// static storage before any start-up code and never destroyed.
#pragma once

#include <atomic>
#include <cstdint>

namespace Zizuz {

class PHeapLock {
public:
    constexpr PHeapLock() = default;
    PHeapLock(const PHeapLock&) = delete;
    PHeapLock& operator=(const PHeapLock&) = delete;

    void lock() {
        std::uint32_t expected = 0;
        if (!m_state.compare_exchange_strong(expected, kHeld, std::memory_order_acquire, std::memory_order_relaxed)) {
            lockContended();
        }
    }
    void unlock() {
        if (m_state.exchange(0, std::memory_order_release) == kHeldWithWaiters) {
            m_state.notify_one();
        }
    }

private:
    static constexpr std::uint32_t kHeld = 1;
    static constexpr std::uint32_t kHeldWithWaiters = 2;

    // Marks the lock as waited for, so that its holder wakes one waiter.
    void lockContended() {
        while (m_state.exchange(kHeldWithWaiters, std::memory_order_acquire) != 0) {
            m_state.wait(kHeldWithWaiters, std::memory_order_relaxed);
        }
    }

    std::atomic<std::uint32_t> m_state{0};
};

}  // namespace Zizuz
