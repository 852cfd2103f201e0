// The application's renderer (set-up, terminate and flip) and the job
// renderers' kick.
#include "engine/rendering/renderer/renderer.h"

#include <atomic>

#include "engine/core/sync_event.h"
#include "engine/core/sync_handle.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/rendering/renderer/default_resources.h"
#include "engine/rendering/renderer/render_thread.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Sets up and ends the application's renderer, paces its frames and delivers the lists of the job
// renderers. One memory block is split into a data and a command area of 16 windows each, and a
// semaphore with one count per window keeps recording from overtaking the render thread. A flip
// waits on the render thread's frame semaphore before it records the present, which runs once its
// list is kicked. A job renderer's kick fills one reserved ring slot and cannot deliver again
// until it is given another.
constexpr std::uint32_t kWindowCount = 16;
constexpr std::uint32_t kFrameWaitMilliseconds = 1000;

// Written once at start-up, read by flip.
std::atomic<PRenderWaitCallback> g_waitCallback{nullptr};
std::atomic<void*> g_waitUser{nullptr};

PRendererForJobs* g_jobRenderers = nullptr;
std::uint32_t g_jobRendererCount = 0;

}  // namespace

PResult createJobRenderers(std::uint32_t count, PRendererSettings* settings) {
    // The engine's allocator: 16-byte aligned storage, null when it runs out.
    PRendererForJobs* renderers = new PRendererForJobs[count];
    if (renderers == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        renderers[index].m_sceneSettings = settings;
        renderers[index].m_viewCount = 1;
    }
    // The new table exists before the old one goes, so running out of memory leaves the former
    // renderers in place.
    releaseJobRenderers();
    g_jobRenderers = renderers;
    g_jobRendererCount = count;
    return ZE_RESULT_NO_ERROR;
}

void releaseJobRenderers() {
    delete[] g_jobRenderers;
    g_jobRenderers = nullptr;
    g_jobRendererCount = 0;
}

PRendererForJobs* getJobRenderers() {
    return g_jobRenderers;
}

std::uint32_t getJobRendererCount() {
    return g_jobRendererCount;
}

void setWaitCallback(PRenderWaitCallback function, void* user) {
    // Stored before the function, so a flip that loads the new function finds its user pointer
    // already there.
    g_waitUser.store(user);
    g_waitCallback.store(function);
}

PRenderer::~PRenderer() = default;

PResult PRenderer::initialize(void* memory, std::uint32_t dataBytes, std::uint32_t commandBytes) {
    {
        // The lock ends with this block, before setBuffers: that call can wait for the render
        // thread, which runs its lists under the same lock.
        PDeviceContextLockGuard lock;
        std::uint32_t width = 0;
        std::uint32_t height = 0;
        PRenderInterface& renderInterface = getRenderInterfaceLocked();
        renderInterface.getBackBufferSize(&width, &height, nullptr);
        m_viewport[2] = static_cast<std::int32_t>(width);
        m_viewport[3] = static_cast<std::int32_t>(height);
        (void)createDefaultResources(renderInterface);
    }
    // The command area starts at block + dataBytes, so rounding down keeps its offset a multiple
    // of 16: 1000 becomes 992.
    dataBytes &= ~15u;
    if (m_windowSemaphoreStorage.initialize(kWindowCount, kWindowCount) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    m_windowSemaphoreInitialized = true;
    // Must be set before setBuffers, whose advanceWindows takes one of the 16 counts for the first
    // window.
    m_windowSemaphore = &m_windowSemaphoreStorage;
    std::uint8_t* block = static_cast<std::uint8_t*>(memory);
    const PResult result = setBuffers(block, block + dataBytes, dataBytes, commandBytes, kWindowCount);
    if (result == ZE_RESULT_NO_ERROR) {
        m_initialized = 1;
    }
    return result;
}

// The sync comes first because lists still queued release the window semaphore that the base class
// closes next.
PResult PRenderer::terminate() {
    (void)getRenderThread().sync();
    (void)PRendererBase::terminate();
    m_windowSemaphoreInitialized = false;
    const PResult result = releaseDefaultResources();
    m_initialized = 0;
    return result;
}

PResult PRenderer::flip() {
    if (isInsideScene()) {
        return ZE_RESULT_ALREADY_SET;
    }
    PRenderThread& thread = getRenderThread();
    if (thread.hasFrameSemaphore()) {
        // At most one frame is presented behind the recording thread.
        while (PSyncEvent::timedWait(thread.getFrameSemaphore().m_handle, kFrameWaitMilliseconds) != ZE_RESULT_NO_ERROR) {
            if (PRenderWaitCallback callback = g_waitCallback.load()) {
                callback(g_waitUser.load());
            }
        }
    }
    if (beginCommand(kOpcodeFlip) == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    m_frameCounter += 1;
    return ZE_RESULT_NO_ERROR;
}

PResult PRendererForJobs::kick() {
    flushPendingUses();
    foldStatistics();
    PPreprocessRingBufferBlock* const uploads = m_paletteUploads;
    m_paletteUploads = nullptr;
    if (m_jobSlot == nullptr || *m_jobSlot == nullptr) {
        // No list to carry them: the palettes are written here.
        (void)writePaletteUploads(uploads);
        return m_jobSlot == nullptr ? ZE_RESULT_NO_ERROR : ZE_RESULT_INVALID_ARGUMENT;
    }
    PRenderThread::deliverSlot(*m_jobSlot, m_listFirst, m_listEnd, m_windowSemaphore, m_listDrawsDynamicGeometry, uploads);
    *m_jobSlot = nullptr;
    // The semaphore went with the list. Without one, advanceWindows opens the next windows and
    // does not wait.
    m_windowSemaphore = nullptr;
    advanceWindows();
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PRendering
}  // namespace Zizuz
