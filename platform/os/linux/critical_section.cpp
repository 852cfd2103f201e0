// Critical sections and condition variables on Linux.
// Implements: recursive in-process locks; condition sleeps with time-out on a
// section the caller entered once.
// Does not: spin before sleeping; sleep on a section entered more than once.
#include "platform/os/critical_section.h"

#include <chrono>

#include "platform/os/condition_variable.h"
#include "platform/os/wait_object.h"

namespace Platform {

void CriticalSection::enter() {
    m_mutex.lock();
}

bool CriticalSection::tryEnter() {
    return m_mutex.try_lock();
}

void CriticalSection::leave() {
    m_mutex.unlock();
}

bool ConditionVariable::sleep(CriticalSection& section, std::uint32_t milliseconds) {
    if (milliseconds == kWaitInfinite) {
        m_condition.wait(section.m_mutex);
        return true;
    }
    return m_condition.wait_for(section.m_mutex, std::chrono::milliseconds(milliseconds)) ==
           std::cv_status::no_timeout;
}

void ConditionVariable::wakeOne() {
    m_condition.notify_one();
}

void ConditionVariable::wakeAll() {
    m_condition.notify_all();
}

}  // namespace Platform
