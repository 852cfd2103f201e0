// Critical sections: recursive in-process locks that the owner may enter again.
#pragma once

#include <mutex>

namespace Platform {

class CriticalSection {
public:
    CriticalSection() = default;
    CriticalSection(const CriticalSection&) = delete;
    CriticalSection& operator=(const CriticalSection&) = delete;

    void enter();
    bool tryEnter();
    void leave();

private:
    friend class ConditionVariable;
    std::recursive_mutex m_mutex;
};

}  // namespace Platform
