// Semaphores on Linux.
// Implements: counting semaphores with a maximum; a release that would pass
// the maximum is refused and changes nothing.
// Does not: name semaphores or share them between processes.
#include "platform/os/semaphore.h"

#include <new>

#include "platform/os/linux/wait_object_impl.h"

namespace Platform {
namespace {

struct SemaphoreObject final : WaitObject {
    SemaphoreObject(std::int32_t count, std::int32_t maximum)
        : WaitObject(WaitKind::Semaphore, 1), m_count(count), m_maximum(maximum) {}

    Acquire tryAcquire() override {
        if (m_count == 0) {
            return Acquire::NotYet;
        }
        --m_count;
        return Acquire::Taken;
    }

    std::int32_t m_count;
    const std::int32_t m_maximum;
};

}  // namespace

WaitHandle createSemaphore(std::int32_t initialCount, std::int32_t maximumCount) {
    if (maximumCount < 1 || initialCount < 0 || initialCount > maximumCount) {
        return nullptr;
    }
    return new (std::nothrow) SemaphoreObject(initialCount, maximumCount);
}

bool releaseSemaphore(WaitHandle handle, std::int32_t count, std::int32_t* previousCount) {
    if (handle == nullptr || handle->m_kind != WaitKind::Semaphore || count < 1) {
        return false;
    }
    auto* semaphore = static_cast<SemaphoreObject*>(handle);
    std::lock_guard<std::mutex> lock(semaphore->m_lock);
    if (count > semaphore->m_maximum - semaphore->m_count) {
        return false;
    }
    if (previousCount != nullptr) {
        *previousCount = semaphore->m_count;
    }
    semaphore->m_count += count;
    if (count == 1) {
        semaphore->m_changed.notify_one();
    } else {
        semaphore->m_changed.notify_all();
    }
    return true;
}

}  // namespace Platform
