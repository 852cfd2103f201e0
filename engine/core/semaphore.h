// Engine counting semaphores; waited on with PSyncEvent::wait and timedWait.
#pragma once

#include <cstdint>

#include "engine/core/result.h"
#include "platform/os/wait_object.h"

namespace Zizuz {

class PSemaphore {
public:
    // The largest maximum count; larger ones are lowered to it.
    static constexpr std::uint32_t kMaximumCount = 2147483647u;

    // 0, or 9 when the counts are out of range.
    PResult initialize(std::uint32_t initialCount, std::uint32_t maximumCount);
    // Adds count; 9 (and no change) when that would pass the maximum.
    PResult release(std::uint32_t count, std::uint32_t* previousCount = nullptr);

    Platform::WaitHandle m_handle = nullptr;
};

}  // namespace Zizuz
