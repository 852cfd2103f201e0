// Engine events, and the waits used on events, semaphores and threads alike.
#pragma once

#include <cstdint>

#include "engine/core/result.h"
#include "platform/os/wait_object.h"

namespace Zizuz {

class PSyncEvent {
public:
    // Option bits of initialize.
    static constexpr std::uint32_t kAutoReset = 0x1;
    static constexpr std::uint32_t kInitiallySignalled = 0x2;

    // Bit 0 set: auto-reset, clear: manual-reset; bit 1 set: signalled. 0 or 9.
    PResult initialize(std::uint32_t options);
    PResult set();
    PResult reset();

    // Waits without time-out on an event, semaphore or thread: 0 when
    // signalled, 9 when the wait ended as abandoned or failed.
    static PResult wait(Platform::WaitHandle handle);
    // 0 when signalled; 5 on time-out, abandonment or failure.
    static PResult timedWait(Platform::WaitHandle handle, std::uint32_t milliseconds);

    Platform::WaitHandle m_handle = nullptr;
};

}  // namespace Zizuz
