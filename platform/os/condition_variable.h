// Condition variables that sleep on a critical section.
#pragma once

#include <condition_variable>
#include <cstdint>

#include "platform/os/critical_section.h"

namespace Platform {

class ConditionVariable {
public:
    ConditionVariable() = default;
    ConditionVariable(const ConditionVariable&) = delete;
    ConditionVariable& operator=(const ConditionVariable&) = delete;

    // Leaves the section (entered once by the caller), sleeps until woken or
    // the time (milliseconds or kWaitInfinite) runs out, and enters it again.
    // False on time-out. Wake-ups may be spurious: callers re-check.
    bool sleep(CriticalSection& section, std::uint32_t milliseconds);
    void wakeOne();
    void wakeAll();

private:
    std::condition_variable_any m_condition;
};

}  // namespace Platform
