// Counting semaphores with a maximum count.
#pragma once

#include <cstdint>

#include "platform/os/wait_object.h"

namespace Platform {

// Null when the counts are out of range (maximum below 1, initial below 0 or
// above the maximum).
WaitHandle createSemaphore(std::int32_t initialCount, std::int32_t maximumCount);
// Adds count (at least 1); refused without change when the count would pass
// the maximum. previousCount, when given, receives the count before the call.
bool releaseSemaphore(WaitHandle semaphore, std::int32_t count, std::int32_t* previousCount);

}  // namespace Platform
