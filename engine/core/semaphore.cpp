// Engine counting semaphores.
#include "engine/core/semaphore.h"

#include "platform/os/semaphore.h"

namespace Zizuz {

PResult PSemaphore::initialize(std::uint32_t initialCount, std::uint32_t maximumCount) {
    if (maximumCount > kMaximumCount) {
        maximumCount = kMaximumCount;
    }
    // Counts travel as signed 32-bit values: an initial count above the
    // largest maximum turns negative and is refused.
    m_handle = Platform::createSemaphore(static_cast<std::int32_t>(initialCount),
                                         static_cast<std::int32_t>(maximumCount));
    return m_handle != nullptr ? ZE_RESULT_NO_ERROR : ZE_RESULT_UNKNOWN_ERROR;
}

PResult PSemaphore::release(std::uint32_t count, std::uint32_t* previousCount) {
    std::int32_t previous = 0;
    if (!Platform::releaseSemaphore(m_handle, static_cast<std::int32_t>(count), &previous)) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    if (previousCount != nullptr) {
        *previousCount = static_cast<std::uint32_t>(previous);
    }
    return ZE_RESULT_NO_ERROR;
}

}  // namespace Zizuz
