// The engine's recursive lock, built on an auto-reset event with an atomically
// claimed owner, and a simpler non-recursive variant on the same record.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/result.h"
#include "platform/os/wait_object.h"

namespace Zizuz {

// A zero-filled record is a valid lock that is not yet initialised, so static
// locks work before their module starts them. Not fair.
class PMutex {
public:
    constexpr PMutex() = default;
    PMutex(const PMutex&) = delete;
    PMutex& operator=(const PMutex&) = delete;

    // 0 (also when already initialised), or 9 when the event cannot be made.
    PResult initialize();
    void terminate();

    void lock();
    // At most one wait of the given length; true when the lock is held on return.
    bool tryLock(std::uint32_t milliseconds);
    // A call by a thread that is not the owner changes nothing.
    void unlock();
    // How many times the owner holds the lock.
    std::uint32_t getRecursionCount() const;

    // For locks that are never re-entered.
    void lockSimple();
    void unlockSimple();

private:
    bool claim(std::int32_t caller);
    void wake();

    bool m_initialized = false;
    Platform::WaitHandle m_event = nullptr;
    // Threads inside a lock or try-lock call.
    std::atomic<std::int32_t> m_waiters{0};
    // Thread id of the owner, 0 when free; the simple variant stores 1.
    std::atomic<std::int32_t> m_owner{0};
    // Changed only by the owner.
    std::int32_t m_recursion = 0;
};

}  // namespace Zizuz
