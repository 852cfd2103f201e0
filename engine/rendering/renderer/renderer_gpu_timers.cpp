// The profiler's GPU timers on a renderer.
#include "engine/rendering/renderer/renderer_gpu_timers.h"

#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/rendering/renderer/renderer_base.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Runs when the callback command is executed, and gets back as m_user the timer that startTimer
// handed to recordCallback.
void beginOnRenderThread(PRenderCallbackArguments* arguments) {
    arguments->m_renderInterface->beginGpuTimer(static_cast<PGpuTimer*>(arguments->m_user));
}

void endOnRenderThread(PRenderCallbackArguments* arguments) {
    arguments->m_renderInterface->endGpuTimer(static_cast<PGpuTimer*>(arguments->m_user));
}

// The query's data without flushing: false while it is outstanding.
template <class Data>
bool dataOf(ID3D11DeviceContext& context, ID3D11Query* query, Data& data) {
    return context.GetData(query, &data, sizeof data, D3D11_ASYNC_GETDATA_DONOTFLUSH) == S_OK;
}

}  // namespace

// Timers are handed out in sequence from the shared pool and this class doesn't put them back, so
// a caller keeps its timer and reuses it after each successful or discarded reading. The lock
// covers the test and both updates, which must move together.
PGpuTimer* PRendererGpuTimers::takeTimer() {
    PDeviceContextLockGuard lock;
    PRenderInterface& renderInterface = getRenderInterfaceLocked();
    if (renderInterface.m_freeGpuTimerCount == 0 || renderInterface.m_nextFreeGpuTimer == nullptr) {
        return nullptr;
    }
    --renderInterface.m_freeGpuTimerCount;
    return renderInterface.m_nextFreeGpuTimer++;
}

// A timer that has begun can't be started again until readTimer clears its flags, which keeps one
// measurement from overwriting another.
void PRendererGpuTimers::startTimer(PGpuTimer* timer) {
    if (timer == nullptr || timer->m_begun != 0) {
        return;
    }
    // A command that cannot be recorded is lost; the timer stays free.
    if (m_renderer.recordCallback(&beginOnRenderThread, timer) == ZE_RESULT_NO_ERROR) {
        timer->m_begun = 1;
    }
}

// Needs a recorded start and accepts one stop for it. The flag tells that the stop is in the
// command stream, not that the GPU has reached it.
void PRendererGpuTimers::stopTimer(PGpuTimer* timer) {
    if (timer == nullptr || timer->m_begun == 0 || timer->m_ended != 0) {
        return;
    }
    if (m_renderer.recordCallback(&endOnRenderThread, timer) == ZE_RESULT_NO_ERROR) {
        timer->m_ended = 1;
    }
}

// False covers both a result that is still outstanding and one that can't be used. In the first
// case the flags stay set and the caller can ask again later.
bool PRendererGpuTimers::readTimer(PGpuTimer* timer, std::uint64_t* nanoseconds) {
    if (timer == nullptr || timer->m_begun == 0 || timer->m_ended == 0 || timer->m_disjointQuery == nullptr ||
        timer->m_beginQuery == nullptr || timer->m_endQuery == nullptr) {
        return false;
    }
    PDeviceContextLockGuard lock;
    ID3D11DeviceContext* context = getRenderInterfaceLocked().m_context;
    D3D11_QUERY_DATA_TIMESTAMP_DISJOINT disjoint{};
    UINT64 begin = 0;
    UINT64 end = 0;
    // All three queries must have answered before the flags change, so a partial result leaves the
    // timer as it was.
    if (context == nullptr || !dataOf(*context, timer->m_disjointQuery, disjoint) ||
        !dataOf(*context, timer->m_beginQuery, begin) || !dataOf(*context, timer->m_endQuery, end)) {
        return false;
    }
    // Cleared before the values are judged, so that an unusable measurement also frees the timer
    // for a new start.
    timer->m_begun = 0;
    timer->m_ended = 0;
    // A disjoint interval makes the timestamps unreliable, a zero frequency can't be divided by,
    // and an end before the begin would wrap in the unsigned subtraction. Otherwise 25,000 ticks
    // at 12,500,000 per second give 2,000,000 nanoseconds; working in double avoids a 64-bit
    // overflow in the multiplication.
    if (disjoint.Disjoint || disjoint.Frequency == 0 || end < begin) {
        return false;
    }
    *nanoseconds = static_cast<std::uint64_t>(static_cast<double>(end - begin) * 1e9 / static_cast<double>(disjoint.Frequency));
    return true;
}

}  // namespace PRendering
}  // namespace Zizuz
