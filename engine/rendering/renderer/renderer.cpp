// The application's renderer and the job renderers.
#include "engine/rendering/renderer/renderer.h"

#include "engine/core/memory.h"
#include "engine/core/sync_event.h"
#include "engine/rendering/renderer/render_thread.h"

namespace Zizuz {
namespace PRendering {

namespace {
PRenderWaitCallback s_waitCallback = nullptr;
void* s_waitArgument = nullptr;
PRendererForJobs* s_jobRenderers = nullptr;
std::uint32_t s_jobRendererCount = 0;
}  // namespace

void setRenderWaitCallback(PRenderWaitCallback callback, void* argument) {
    s_waitCallback = callback;
    s_waitArgument = callback != nullptr ? argument : nullptr;
}

PResult PRendererBase::kick() {
    const bool present = m_pendingCommands != 0;
    m_pendingCommands = 0;
    return getRenderThread().queueList(present);
}

PResult PRendererBase::setViewport(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    m_viewport[0] = x;
    m_viewport[1] = y;
    m_viewport[2] = width;
    m_viewport[3] = height;
    return ZE_RESULT_NO_ERROR;
}

PResult PRenderer::initialize(void* memory, std::uint32_t, std::uint32_t) {
    if (memory == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    m_memory = memory;
    m_initialized = 1;
    return ZE_RESULT_NO_ERROR;
}

void PRenderer::terminate() {
    waitForRenderThread();
    m_memory = nullptr;
    m_initialized = 0;
}

PResult PRenderer::flip() {
    if ((m_flags & 1u) != 0) {
        return ZE_RESULT_ALREADY_SET;
    }
    PRenderThread& thread = getRenderThread();
    if (thread.isRunning()) {
        // The previous frame's present gives the semaphore back.
        while (PSyncEvent::timedWait(thread.m_frameSemaphore.m_handle, 1000) != ZE_RESULT_NO_ERROR) {
            if (!thread.isRunning()) {
                break;
            }
            if (s_waitCallback != nullptr) {
                s_waitCallback(s_waitArgument);
            }
        }
    }
    m_pendingCommands = 1;
    ++m_frameCounter;
    return ZE_RESULT_NO_ERROR;
}

PResult createJobRenderers(std::uint32_t count, PRendererSettings*) {
    PRendererForJobs* renderers = new PRendererForJobs[count];
    if (renderers == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    releaseJobRenderers();
    s_jobRenderers = renderers;
    s_jobRendererCount = count;
    return ZE_RESULT_NO_ERROR;
}

void releaseJobRenderers() {
    delete[] s_jobRenderers;
    s_jobRenderers = nullptr;
    s_jobRendererCount = 0;
}

std::uint32_t getJobRendererCount() { return s_jobRendererCount; }

}  // namespace PRendering
}  // namespace Zizuz
