// Waits and handle closing on Linux.
// Implements: untimed and timed waits on every kind of wait object over one
// mutex and condition variable per object (monotonic clock for time-outs);
// closing a handle drops one reference.
// Does not: wait on several objects at once; detect handles that were
// already closed (using one is undefined, as on the target).
#include "platform/os/wait_object.h"

#include <chrono>

#include "platform/os/linux/wait_object_impl.h"

namespace Platform {
namespace {

WaitResult resultOf(Acquire acquired) {
    return acquired == Acquire::TakenAbandoned ? WaitResult::Abandoned : WaitResult::Signalled;
}

}  // namespace

WaitResult waitForObject(WaitHandle handle, std::uint32_t milliseconds) {
    if (handle == nullptr) {
        return WaitResult::Failed;
    }
    std::unique_lock<std::mutex> lock(handle->m_lock);
    Acquire acquired = handle->tryAcquire();
    if (acquired != Acquire::NotYet) {
        return resultOf(acquired);
    }
    if (milliseconds == 0) {
        return WaitResult::TimedOut;
    }
    if (milliseconds == kWaitInfinite) {
        do {
            handle->m_changed.wait(lock);
            acquired = handle->tryAcquire();
        } while (acquired == Acquire::NotYet);
        return resultOf(acquired);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        std::cv_status status = handle->m_changed.wait_until(lock, deadline);
        acquired = handle->tryAcquire();
        if (acquired != Acquire::NotYet) {
            return resultOf(acquired);
        }
        if (status == std::cv_status::timeout) {
            return WaitResult::TimedOut;
        }
    }
}

bool closeHandle(WaitHandle handle) {
    if (handle == nullptr) {
        return false;
    }
    handle->releaseReference();
    return true;
}

}  // namespace Platform
