// Engine events and waits.
#include "engine/core/sync_event.h"

#include "platform/os/event.h"

namespace Zizuz {

PResult PSyncEvent::initialize(std::uint32_t options) {
    m_handle = Platform::createEvent((options & kAutoReset) == 0, (options & kInitiallySignalled) != 0);
    return m_handle != nullptr ? ZE_RESULT_NO_ERROR : ZE_RESULT_UNKNOWN_ERROR;
}

PResult PSyncEvent::set() {
    return Platform::setEvent(m_handle) ? ZE_RESULT_NO_ERROR : ZE_RESULT_UNKNOWN_ERROR;
}

PResult PSyncEvent::reset() {
    return Platform::resetEvent(m_handle) ? ZE_RESULT_NO_ERROR : ZE_RESULT_UNKNOWN_ERROR;
}

PResult PSyncEvent::wait(Platform::WaitHandle handle) {
    // A failed wait is not a wake-up: reporting it as one would let callers
    // run on as if the object had been signalled.
    const Platform::WaitResult result = Platform::waitForObject(handle, Platform::kWaitInfinite);
    return result == Platform::WaitResult::Signalled ? ZE_RESULT_NO_ERROR : ZE_RESULT_UNKNOWN_ERROR;
}

PResult PSyncEvent::timedWait(Platform::WaitHandle handle, std::uint32_t milliseconds) {
    return Platform::waitForObject(handle, milliseconds) == Platform::WaitResult::Signalled
               ? ZE_RESULT_NO_ERROR
               : ZE_RESULT_INVALID_ARGUMENT;
}

}  // namespace Zizuz
