// Makes the platform's semaphore creation fail on request, so tests can watch
// callers handle it. The test program links the creation call wrapped.
#pragma once

#include <cstdint>

namespace ZizuzTest {

// For its lifetime, the first `succeeding` creations work and the rest fail.
class SemaphoreCreationFailure {
public:
    explicit SemaphoreCreationFailure(std::int32_t succeeding);
    ~SemaphoreCreationFailure();
    SemaphoreCreationFailure(const SemaphoreCreationFailure&) = delete;
    SemaphoreCreationFailure& operator=(const SemaphoreCreationFailure&) = delete;
};

}  // namespace ZizuzTest
