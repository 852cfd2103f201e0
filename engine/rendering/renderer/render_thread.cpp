// The render thread.
#include "engine/rendering/renderer/render_thread.h"

#include "engine/core/log.h"
#include "engine/core/sync_event.h"
#include "engine/d3d11/device_context_lock.h"

namespace Zizuz {
namespace PRendering {

namespace {
thread_local bool t_isRenderThread = false;
}

PRenderThread& getRenderThread() {
    static PRenderThread thread;
    return thread;
}

PResult waitForRenderThread() { return getRenderThread().sync(); }

bool isRenderThread() { return t_isRenderThread; }

PResult initRenderThreadGlobals() {
    getDeviceContextLock();
    return ZE_RESULT_NO_ERROR;
}

PResult PRenderThread::start() {
    if (m_state.load() == 1) {
        return ZE_RESULT_NO_ERROR;
    }
    if (m_slotsFree.initialize(kSlotCount, kSlotCount) != ZE_RESULT_NO_ERROR ||
        m_slotsFull.initialize(0, kSlotCount) != ZE_RESULT_NO_ERROR ||
        m_frameSemaphore.initialize(1, 1) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    m_stop.store(0);
    m_writeSlot = m_readSlot = 0;
    // Set before the thread can take a slot; back to 0 when it cannot start.
    m_state.store(1);
    PThreadCreateParams params(&PRenderThread::run);
    params.m_userData = this;
    params.m_name = "ZizuzEngineRenderThread";
    params.m_stackSize = 0x10000;
    if (PThread::create(&m_thread, params) != ZE_RESULT_NO_ERROR) {
        m_state.store(0);
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    return ZE_RESULT_NO_ERROR;
}

void PRenderThread::stop() {
    if (m_state.load() != 1) {
        return;
    }
    sync();
    m_stop.store(1);
    m_slotsFull.release(1);
    PThread::waitForExit(&m_thread);
    m_state.store(2);
    for (PSemaphore* semaphore : {&m_slotsFree, &m_slotsFull, &m_frameSemaphore}) {
        Platform::closeHandle(semaphore->m_handle);
        semaphore->m_handle = nullptr;
    }
}

PResult PRenderThread::queueList(bool present) {
    if (m_state.load() != 1) {
        return ZE_RESULT_NO_ERROR;
    }
    PSyncEvent::wait(m_slotsFree.m_handle);
    m_slotPresent[m_writeSlot] = present ? 1 : 0;
    m_writeSlot = (m_writeSlot + 1) % kSlotCount;
    m_queued.fetch_add(1);
    m_slotsFull.release(1);
    return ZE_RESULT_NO_ERROR;
}

PResult PRenderThread::sync() {
    if (m_state.load() != 1 || t_isRenderThread) {
        return ZE_RESULT_NO_ERROR;
    }
    const std::uint64_t target = m_queued.load();
    while (m_done.load() < target) {
        sleep(1);
    }
    return ZE_RESULT_NO_ERROR;
}

std::uint64_t PRenderThread::run(void* user) {
    PRenderThread& self = *static_cast<PRenderThread*>(user);
    t_isRenderThread = true;
    for (;;) {
        PSyncEvent::wait(self.m_slotsFull.m_handle);
        if (self.m_stop.load() != 0 && self.m_done.load() == self.m_queued.load()) {
            break;
        }
        const bool present = self.m_slotPresent[self.m_readSlot] != 0;
        self.m_readSlot = (self.m_readSlot + 1) % kSlotCount;
        {
            PDeviceContextLockGuard lock;
            self.m_listCount.fetch_add(1);
            if (present) {
                self.m_presentCount.fetch_add(1);
            }
        }
        if (present) {
            self.m_frameSemaphore.release(1);
        }
        self.m_done.fetch_add(1);
        self.m_slotsFree.release(1);
    }
    return 0;
}

}  // namespace PRendering
}  // namespace Zizuz
