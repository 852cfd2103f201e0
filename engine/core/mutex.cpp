// The engine's recursive and simple locks.
#include "engine/core/mutex.h"

#include "platform/os/event.h"
#include "platform/os/thread.h"

namespace Zizuz {
namespace {

constexpr std::int32_t kSimpleOwner = 1;
// Holds are short (a map, a list edit): a caller tries this many rounds of the
// processor's pause before it sleeps on the event, which costs a wake-up
// system call on both sides.
constexpr std::uint32_t kSpinRounds = 128;

// One wait on the lock's event. False when the wait ended as abandoned: the
// caller then gives up without the lock. A failed wait (no event yet) yields
// and lets the caller try again.
bool waitForWake(Platform::WaitHandle event) {
    const Platform::WaitResult result = Platform::waitForObject(event, Platform::kWaitInfinite);
    if (result == Platform::WaitResult::Abandoned) {
        return false;
    }
    if (result == Platform::WaitResult::Failed) {
        Platform::yieldThread();
    }
    return true;
}

}  // namespace

PResult PMutex::initialize() {
    if (m_initialized) {
        return ZE_RESULT_NO_ERROR;
    }
    m_event = Platform::createEvent(false, false);
    if (m_event == nullptr) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    m_initialized = true;
    return ZE_RESULT_NO_ERROR;
}

void PMutex::terminate() {
    if (!m_initialized) {
        return;
    }
    m_initialized = false;
    Platform::closeHandle(m_event);
    m_event = nullptr;
}

bool PMutex::claim(std::int32_t caller) {
    std::int32_t free = 0;
    if (m_owner.load() == caller || m_owner.compare_exchange_strong(free, caller)) {
        ++m_recursion;
        return true;
    }
    return false;
}

void PMutex::wake() {
    if (m_waiters.load() > 0) {
        Platform::setEvent(m_event);
    }
}

void PMutex::lock() {
    const auto caller = static_cast<std::int32_t>(Platform::currentThreadId());
    for (std::uint32_t round = 0; round < kSpinRounds; ++round) {
        if (m_owner.load(std::memory_order_relaxed) == 0 && claim(caller)) {
            return;
        }
        Platform::pauseProcessor();
    }
    m_waiters.fetch_add(1);
    while (!claim(caller)) {
        if (!waitForWake(m_event)) {
            break;
        }
    }
    m_waiters.fetch_sub(1);
}

bool PMutex::tryLock(std::uint32_t milliseconds) {
    const auto caller = static_cast<std::int32_t>(Platform::currentThreadId());
    if (claim(caller)) {
        return true;
    }
    if (milliseconds != 0) {
        for (std::uint32_t round = 0; round < kSpinRounds; ++round) {
            Platform::pauseProcessor();
            if (m_owner.load(std::memory_order_relaxed) == 0 && claim(caller)) {
                return true;
            }
        }
    }
    m_waiters.fetch_add(1);
    bool held = claim(caller);
    if (!held && Platform::waitForObject(m_event, milliseconds) == Platform::WaitResult::Signalled) {
        held = claim(caller);
    }
    m_waiters.fetch_sub(1);
    return held;
}

void PMutex::unlock() {
    const auto caller = static_cast<std::int32_t>(Platform::currentThreadId());
    // Only the last release frees the lock: a waiter woken by an inner one
    // would find it still held.
    if (m_owner.load() == caller && --m_recursion == 0) {
        std::int32_t owner = caller;
        m_owner.compare_exchange_strong(owner, 0);
        wake();
    }
}

std::uint32_t PMutex::getRecursionCount() const {
    return static_cast<std::uint32_t>(m_recursion);
}

void PMutex::lockSimple() {
    m_waiters.fetch_add(1);
    for (;;) {
        std::int32_t free = 0;
        if (m_owner.compare_exchange_strong(free, kSimpleOwner)) {
            ++m_recursion;
            break;
        }
        if (!waitForWake(m_event)) {
            break;
        }
    }
    m_waiters.fetch_sub(1);
}

void PMutex::unlockSimple() {
    --m_recursion;
    std::int32_t owner = kSimpleOwner;
    m_owner.compare_exchange_strong(owner, 0);
    wake();
}

}  // namespace Zizuz
