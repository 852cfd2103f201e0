// Events on Linux.
// Implements: manual-reset and auto-reset events, initially signalled or not;
// set wakes every waiter of a manual event and one waiter of an auto event.
// Does not: name events or share them between processes.
#include "platform/os/event.h"

#include <new>

#include "platform/os/linux/wait_object_impl.h"

namespace Platform {
namespace {

struct EventObject final : WaitObject {
    EventObject(bool manualReset, bool signalled)
        : WaitObject(WaitKind::Event, 1), m_manualReset(manualReset), m_signalled(signalled) {}

    Acquire tryAcquire() override {
        if (!m_signalled) {
            return Acquire::NotYet;
        }
        if (!m_manualReset) {
            m_signalled = false;
        }
        return Acquire::Taken;
    }

    const bool m_manualReset;
    bool m_signalled;
};

EventObject* asEvent(WaitHandle handle) {
    return handle != nullptr && handle->m_kind == WaitKind::Event ? static_cast<EventObject*>(handle) : nullptr;
}

}  // namespace

WaitHandle createEvent(bool manualReset, bool initiallySignalled) {
    return new (std::nothrow) EventObject(manualReset, initiallySignalled);
}

bool setEvent(WaitHandle handle) {
    EventObject* event = asEvent(handle);
    if (event == nullptr) {
        return false;
    }
    std::lock_guard<std::mutex> lock(event->m_lock);
    event->m_signalled = true;
    if (event->m_manualReset) {
        event->m_changed.notify_all();
    } else {
        event->m_changed.notify_one();
    }
    return true;
}

bool resetEvent(WaitHandle handle) {
    EventObject* event = asEvent(handle);
    if (event == nullptr) {
        return false;
    }
    std::lock_guard<std::mutex> lock(event->m_lock);
    event->m_signalled = false;
    return true;
}

}  // namespace Platform
