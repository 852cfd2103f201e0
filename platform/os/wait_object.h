// Waitable operating-system objects (threads, events, semaphores, mutexes):
// one handle type, one wait call and one close call for all of them.
#pragma once

#include <cstdint>

namespace Platform {

struct WaitObject;
// A handle to a waitable object; null is never a valid handle.
using WaitHandle = WaitObject*;

constexpr std::uint32_t kWaitInfinite = 0xFFFFFFFFu;

enum class WaitResult {
    Signalled,  // the object was signalled (and, for auto-reset kinds, taken)
    TimedOut,   // the time ran out first
    Abandoned,  // a mutex whose owner thread ended while holding it; the caller now owns it
    Failed,     // the handle is not usable
};

// Waits until the object is signalled or the time (milliseconds, or
// kWaitInfinite) runs out. Waiting takes an auto-reset event's signal, one
// semaphore count or the mutex; a thread stays signalled once it has ended.
WaitResult waitForObject(WaitHandle handle, std::uint32_t milliseconds);

// Closes one handle; the object lives on while other handles or a running
// thread still use it. False for a null handle.
bool closeHandle(WaitHandle handle);

}  // namespace Platform
