// The render interface's pool of GPU timers.
#include "engine/core/memory_base.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/release_object.h"
#include "engine/d3d11/render_interface.h"

namespace Zizuz {
namespace PRendering {
namespace {

// A query pointer stays null when the pool was filled without a device.
void releaseTimer(PGpuTimer& timer) {
    releaseObject(timer.m_disjointQuery);
    releaseObject(timer.m_beginQuery);
    releaseObject(timer.m_endQuery);
}

}  // namespace

// Builds the new array completely before the old pool is released, so running out of memory leaves
// the existing timers and counters as they were. A count of 0 just empties the pool.
PResult PRenderInterface::createGpuTimers(std::uint32_t count) {
    if (count != m_gpuTimerCount) {
        PGpuTimer* timers = nullptr;
        if (count != 0) {
            timers = static_cast<PGpuTimer*>(PMemoryBase::operator new(sizeof(PGpuTimer) * count));
            if (timers == nullptr) {
                return ZE_RESULT_OUT_OF_MEMORY;
            }
            // Null marks a query that was not made; beginGpuTimer and endGpuTimer test for it and
            // do nothing.
            std::memset(static_cast<void*>(timers), 0, sizeof(PGpuTimer) * count);
            PDeviceContextLockGuard lock;
            const D3D11_QUERY_DESC disjoint{D3D11_QUERY_TIMESTAMP_DISJOINT, 0};
            const D3D11_QUERY_DESC timestamp{D3D11_QUERY_TIMESTAMP, 0};
            for (std::uint32_t index = 0; index < count && m_device != nullptr; ++index) {
                m_device->CreateQuery(&disjoint, &timers[index].m_disjointQuery);
                m_device->CreateQuery(&timestamp, &timers[index].m_beginQuery);
                m_device->CreateQuery(&timestamp, &timers[index].m_endQuery);
            }
        }
        // Must come before the assignments, because it sets the members it frees to null and zero.
        // The lock above has already ended with its block, and releaseGpuTimers takes its own.
        releaseGpuTimers();
        m_gpuTimers = timers;
        m_gpuTimerCount = count;
    }
    // Also runs when the count is unchanged: the call then makes no queries and simply marks all
    // the slots as free again.
    m_nextFreeGpuTimer = m_gpuTimers;
    m_freeGpuTimerCount = m_gpuTimerCount;
    return ZE_RESULT_NO_ERROR;
}

void PRenderInterface::beginGpuTimer(PGpuTimer* timer) {
    if (m_context == nullptr || timer == nullptr || timer->m_disjointQuery == nullptr || timer->m_beginQuery == nullptr) {
        return;
    }
    // The disjoint query has to enclose both timestamps, so it opens first here and closes last in
    // endGpuTimer.
    m_context->Begin(timer->m_disjointQuery);
    // A timestamp query has no Begin in Direct3D 11; End alone records the time.
    m_context->End(timer->m_beginQuery);
}

void PRenderInterface::endGpuTimer(PGpuTimer* timer) {
    if (m_context == nullptr || timer == nullptr || timer->m_disjointQuery == nullptr || timer->m_endQuery == nullptr) {
        return;
    }
    m_context->End(timer->m_endQuery);
    m_context->End(timer->m_disjointQuery);
}

void PRenderInterface::releaseGpuTimers() {
    if (m_gpuTimers == nullptr) {
        return;
    }
    {
        // The lock covers only the release of the queries; the array's memory is freed after it
        // ends.
        PDeviceContextLockGuard lock;
        for (std::uint32_t index = 0; index < m_gpuTimerCount; ++index) {
            releaseTimer(m_gpuTimers[index]);
        }
    }
    PMemoryBase::operator delete(m_gpuTimers);
    m_gpuTimers = nullptr;
    m_gpuTimerCount = 0;
    m_nextFreeGpuTimer = nullptr;
    m_freeGpuTimerCount = 0;
}

}  // namespace PRendering
}  // namespace Zizuz
