// The wrapped semaphore creation: the linker sends the program's calls of
// Platform::createSemaphore here and the real one stays reachable.
#include "tests/engine/core/semaphore_failure.h"

#include <atomic>

#include "platform/os/semaphore.h"

namespace {

// Lies outside the counts that the wrapper can reach, as it stops counting down at 0.
constexpr std::int32_t kNoFailure = -1;
std::atomic<std::int32_t> g_successesLeft{kNoFailure};

}  // namespace

// The linker's wrap option binds the __real_ name to the true function and sends calls to the
// __wrap_ name. Both need the exact mangled name, and extern "C" keeps it from being mangled
// again.
extern "C" Platform::WaitHandle __real__ZN8Platform15createSemaphoreEii(std::int32_t initialCount,
                                                                        std::int32_t maximumCount);

extern "C" Platform::WaitHandle __wrap__ZN8Platform15createSemaphoreEii(std::int32_t initialCount,
                                                                        std::int32_t maximumCount) {
    std::int32_t left = g_successesLeft.load();
    while (left != kNoFailure) {
        if (left == 0) {
            return nullptr;
        }
        // A failed exchange reloads left, so the loop checks again for 0 and for a switched-off
        // failure. Starting from 2, two creations succeed and the third finds 0 and gets null.
        if (g_successesLeft.compare_exchange_weak(left, left - 1)) {
            break;
        }
    }
    return __real__ZN8Platform15createSemaphoreEii(initialCount, maximumCount);
}

namespace ZizuzTest {

SemaphoreCreationFailure::SemaphoreCreationFailure(std::int32_t succeeding) {
    g_successesLeft.store(succeeding);
}

SemaphoreCreationFailure::~SemaphoreCreationFailure() {
    // The counter is shared by the whole program, so the end of any instance switches the failure
    // off for all.
    g_successesLeft.store(kNoFailure);
}

}  // namespace ZizuzTest
