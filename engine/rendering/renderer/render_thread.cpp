// The render thread: start and stop, the producer side of the ring, sync,
// hold presenting and the loop that executes the lists in ring order.
#include "engine/rendering/renderer/render_thread.h"

#include "engine/core/log.h"
#include "engine/core/profiler.h"
#include "engine/core/sync_handle.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/rendering/pending_use.h"
#include "engine/rendering/render_statistics.h"
#include "engine/rendering/renderer/bone_palette_stage.h"
#include "engine/rendering/renderer/log_once.h"
#include "platform/os/wait_object.h"

namespace Zizuz {
namespace PRendering {
namespace {

constexpr const char* kThreadName = "ZizuzEngineRenderThread";
constexpr std::uint32_t kStackSize = 0x10000;
constexpr std::uint32_t kNormalPriority = 1;
constexpr std::uint32_t kHoldClearFlags = 11;

PLogOnce g_paletteWriteWarning;

// The list of the hold-presenting start: one empty command.
constinit PRenderCommand g_holdCommand{};

void signalWaiter(PRenderCallbackArguments* arguments) {
    (void)static_cast<PPollingSemaphore*>(arguments->m_user)->release(1);
}

void lowerList(PPendingUseList* list) {
    if (list == nullptr) {
        return;
    }
    for (std::uint32_t index = 0; index < list->m_count; ++index) {
        lowerPendingUse(list->counters()[index]);
    }
}

}  // namespace

void releaseCommandReferences(const PRenderCommand& command) {
    switch (command.m_opcode) {
        case kOpcodeRenderInstance:
        case kOpcodeRenderInstances:
            lowerList(command.get<PPendingUseList*>(96));
            break;
        case kOpcodeDispatch:
        case kOpcodeDispatchIndirect:
        case kOpcodeIndirectState:
        case kOpcodeIndirectStateIndexed:
            // 5 and 6 carry the dispatch layout.
            lowerList(command.get<PPendingUseList*>(56));
            break;
        case kOpcodeDrawIndirect:
        case kOpcodeDrawIndexedIndirect:
            lowerList(command.get<PPendingUseList*>(64));
            break;
        case kOpcodeFifoReferences:
            lowerList(command.get<PPendingUseList*>(8));
            break;
        default:
            break;
    }
}

PRenderThread::~PRenderThread() = default;

PRenderThread& getRenderThread() {
    static PRenderThread thread;
    return thread;
}

PResult initRenderThreadGlobals() {
    (void)registerRenderStatistics();
    (void)getDeviceContextLock();
    return ZE_RESULT_NO_ERROR;
}

void destroyDeviceContextLock() {
    terminateDeviceContextLock();
}

PResult waitForRenderThread() {
    return getRenderThread().sync();
}

void PRenderThread::closeRing() {
    for (PRenderThreadSlot& slot : m_slots) {
        slot.m_filled.close();
        slot.m_first = nullptr;
        slot.m_end = nullptr;
        slot.m_completion = nullptr;
        dropPaletteUploads(slot.m_paletteUploads);
        slot.m_paletteUploads = nullptr;
    }
    m_freeSlots.close();
    if (m_frameSemaphoreInitialized) {
        (void)closeSyncHandle(&m_frameSemaphore.m_handle);
        m_frameSemaphoreInitialized = false;
    }
}

PResult PRenderThread::start() {
    if (getState() == kStateRunning) {
        return ZE_RESULT_NO_ERROR;
    }
    (void)registerRenderStatistics();
    if (m_freeSlots.initialize(kSlotCount, kSlotCount) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    if (m_frameSemaphore.initialize(1, 1) != ZE_RESULT_NO_ERROR) {
        closeRing();
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    m_frameSemaphoreInitialized = true;
    for (PRenderThreadSlot& slot : m_slots) {
        if (slot.m_filled.initialize(0, 1) != ZE_RESULT_NO_ERROR) {
            closeRing();
            return ZE_RESULT_UNKNOWN_ERROR;
        }
    }
    m_readIndex = 0;
    m_writeIndex.store(0, std::memory_order_relaxed);
    // Running before the thread can take a slot, so that no list it takes is
    // seen as one of a thread that never started.
    m_state.store(kStateRunning, std::memory_order_release);
    PThreadCreateParams params(&PRenderThread::threadEntry);
    params.m_stackSize = kStackSize;
    params.m_userData = this;
    params.m_priority = kNormalPriority;
    params.m_name = kThreadName;
    m_started = 1;
    if (PThread::create(&m_thread, params) != ZE_RESULT_NO_ERROR) {
        m_started = 0;
        m_state.store(kStateNotStarted, std::memory_order_release);
        closeRing();
        return ZE_RESULT_UNKNOWN_ERROR;
    }
    return ZE_RESULT_NO_ERROR;
}

void PRenderThread::stop() {
    if (getState() == kStateStopping) {
        return;
    }
    (void)sync();
    if (getState() != kStateRunning) {
        return;
    }
    m_state.store(kStateStopping, std::memory_order_release);
    m_holdPresenting.store(false, std::memory_order_release);
    (void)queueList(nullptr, nullptr, nullptr);
    std::uint32_t exitCode = 0;
    (void)PThread::join(&m_thread, &exitCode);
    m_started = 0;
    closeRing();
}

void PRenderThread::dropList(PRenderCommand* first, PRenderCommand* end, PSemaphore* completion) {
    logPrintf(1, "Render thread running without initialize() being called.\n");
    // The window and the resources the list used are freed as if it had run.
    for (PRenderCommand* command = first; command != nullptr && command < end; ++command) {
        releaseCommandReferences(*command);
    }
    if (completion != nullptr) {
        (void)completion->release(1);
    }
}

bool PRenderThread::produce(PRenderCommand* first, PRenderCommand* end, PSemaphore* completion, bool signal,
                            PRenderThreadSlot** reserved, bool dynamicGeometry) {
    if (!m_freeSlots.m_created || getState() == kStateNotStarted) {
        dropList(first, end, completion);
        return false;
    }
    (void)m_freeSlots.wait();
    getRenderStatistics().m_kicks.add(1);
    // The permit taken need not be the one the render thread gave back for
    // this slot: another producer may have taken that one and a lower index.
    // The index passes from producer to producer with acquire and release,
    // so the clearing of the slot by the render thread, seen by whichever
    // producer took the permit it released, is seen here too.
    PRenderThreadSlot& slot = m_slots[m_writeIndex.fetch_add(1, std::memory_order_acq_rel) % kSlotCount];
    slot.m_first = first;
    slot.m_end = end;
    slot.m_completion = completion;
    slot.m_dynamicGeometry = dynamicGeometry;
    slot.m_paletteUploads = nullptr;
    if (reserved != nullptr) {
        *reserved = &slot;
    }
    if (signal) {
        (void)slot.m_filled.release(1);
    }
    return true;
}

PResult PRenderThread::queueList(PRenderCommand* first, PRenderCommand* end, PSemaphore* completion) {
    (void)produce(first, end, completion, true, nullptr);
    return ZE_RESULT_NO_ERROR;
}

PResult PRenderThread::kickList(PRenderCommand* first, PRenderCommand* end, PSemaphore* completion, bool dynamicGeometry) {
    m_holdPresenting.store(false, std::memory_order_release);
    (void)produce(first, end, completion, true, nullptr, dynamicGeometry);
    return ZE_RESULT_NO_ERROR;
}

PRenderThreadSlot* PRenderThread::reserveSlot() {
    if (!m_freeSlots.m_created || getState() != kStateRunning) {
        return nullptr;
    }
    PRenderThreadSlot* slot = nullptr;
    (void)produce(nullptr, nullptr, nullptr, false, &slot);
    return slot;
}

void PRenderThread::deliverSlot(PRenderThreadSlot* slot, PRenderCommand* first, PRenderCommand* end, PSemaphore* completion,
                                bool dynamicGeometry, PPreprocessRingBufferBlock* paletteUploads) {
    slot->m_first = first;
    slot->m_end = end;
    slot->m_completion = completion;
    slot->m_dynamicGeometry = dynamicGeometry;
    slot->m_paletteUploads = paletteUploads;
    (void)slot->m_filled.release(1);
}

PResult PRenderThread::waitForCompletion(PSemaphore& completion) {
    // A count can only have come since the last look if a list has run since:
    // the semaphore's lock is taken again only then, not against the render
    // thread's next release.
    PSpinWait spin;
    std::uint32_t seen = m_listsRun.load(std::memory_order_acquire);
    for (;;) {
        const Platform::WaitResult result = Platform::waitForObject(completion.m_handle, 0);
        if (result == Platform::WaitResult::Signalled) {
            return ZE_RESULT_NO_ERROR;
        }
        if (result != Platform::WaitResult::TimedOut) {
            break;
        }
        std::uint32_t now = seen;
        while (now == seen) {
            if (!spin.again()) {
                return PSyncEvent::wait(completion.m_handle);
            }
            now = m_listsRun.load(std::memory_order_acquire);
        }
        seen = now;
    }
    return PSyncEvent::wait(completion.m_handle);
}

PResult PRenderThread::startHoldPresenting() {
    if (getState() != kStateRunning) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    m_holdPresenting.store(true, std::memory_order_release);
    (void)produce(&g_holdCommand, &g_holdCommand + 1, nullptr, true, nullptr);
    return ZE_RESULT_NO_ERROR;
}

PResult PRenderThread::sync() {
    if (getState() != kStateRunning) {
        return ZE_RESULT_NO_ERROR;
    }
    std::uint32_t waiter = kWaiterCount;
    for (;;) {
        std::uint32_t mask = m_waiterMask.load(std::memory_order_acquire);
        std::uint32_t candidate = 0;
        while (candidate < kWaiterCount && (mask & (1u << candidate)) != 0) {
            ++candidate;
        }
        if (candidate >= kWaiterCount) {
            // All four waiters are claimed: wait for one of them to finish.
            sleep(0);
            continue;
        }
        if (m_waiterMask.compare_exchange_weak(mask, mask | (1u << candidate), std::memory_order_acq_rel)) {
            waiter = candidate;
            break;
        }
    }
    // Each count is taken by the sync that asked for it, so none is left
    // for the waiter's next user.
    PPollingSemaphore& signal = m_waiters[waiter];
    if (!signal.m_created) {
        (void)signal.initialize(0, 1);
    }
    PRenderCommand command{};
    command.m_opcode = kOpcodeCallback;
    command.put<PRenderCallback>(8, &signalWaiter);
    command.put<void*>(16, &signal);
    m_holdPresenting.store(false, std::memory_order_release);
    if (produce(&command, &command + 1, nullptr, true, nullptr)) {
        (void)signal.wait();
    }
    std::uint32_t mask = m_waiterMask.load(std::memory_order_acquire);
    while (!m_waiterMask.compare_exchange_weak(mask, mask & ~(1u << waiter), std::memory_order_acq_rel)) {
    }
    return ZE_RESULT_NO_ERROR;
}

std::uint64_t PRenderThread::threadEntry(void* object) {
    setRenderThread();
    return static_cast<PRenderThread*>(object)->run();
}

std::uint32_t PRenderThread::run() {
    (void)m_timeline.initialize("RenderThread", 8192);
    (void)PProfiling::registerProcessorProfileTimeline(&m_timeline);
    for (;;) {
        PRenderThreadSlot& slot = m_slots[m_readIndex];
        m_readIndex = (m_readIndex + 1) % kSlotCount;
        // Asleep until the slot is filled: the render thread does not poll
        // its ring, where the next list is mostly a frame's recording away
        // rather than a hand-off's.
        (void)slot.m_filled.waitWithoutPolling();
        const std::uint32_t state = getState();
        bool leave = false;
        PPreprocessRingBufferBlock* const uploads = slot.m_paletteUploads;
        slot.m_paletteUploads = nullptr;
        if (state == kStateNotStarted) {
            dropPaletteUploads(uploads);
            dropList(slot.m_first, slot.m_end, slot.m_completion);
            slot.m_first = nullptr;
            slot.m_end = nullptr;
            slot.m_completion = nullptr;
        } else if (state == kStateRunning) {
            if (writePaletteUploads(uploads) != ZE_RESULT_NO_ERROR && g_paletteWriteWarning.first()) {
                logPrintf(1, "A render job could not write the bone palettes of its skinned meshes\n");
            }
            executeCommandList(slot.m_first, slot.m_end, slot.m_dynamicGeometry);
            PSemaphore* completion = slot.m_completion;
            slot.m_first = nullptr;
            slot.m_end = nullptr;
            slot.m_completion = nullptr;
            if (completion != nullptr) {
                (void)completion->release(1);
                m_listsRun.fetch_add(1, std::memory_order_release);
            }
            while (m_holdPresenting.load(std::memory_order_acquire)) {
                presentHeldFrame();
            }
        } else if (state == kStateStopping) {
            dropPaletteUploads(uploads);
            leave = true;
        }
        (void)m_freeSlots.release(1);
        if (leave) {
            break;
        }
    }
    clearRenderThread();
    return 0;
}

void PRenderThread::presentHeldFrame() {
    // No head-mounted display on this system: one eye, 14 ms apart.
    sleep(kHoldMilliseconds);
    PDeviceContextLockGuard lock;
    PRenderInterface& renderInterface = getRenderInterfaceLocked();
    renderInterface.setClearColourPacked(0);
    (void)renderInterface.beginScene(kHoldClearFlags);
    (void)renderInterface.endScene();
    (void)renderInterface.present();
    m_heldPresents.fetch_add(1, std::memory_order_acq_rel);
}

void PRenderThread::executeCommandList(PRenderCommand* first, PRenderCommand* end, bool dynamicGeometry) {
    if (m_firstListRun) {
        // Both scopes exist before the first draw.
        m_firstListRun = false;
        static constexpr float kGreen[3] = {0.0f, 1.0f, 0.0f};
        if (PProfiling::PProfileScope* scope = PProfiling::beginProfileScope("RenderRenderInstance", 1000, kGreen, 10000, 0)) {
            PProfiling::endProfileScope(scope);
        }
        if (PProfiling::PProfileScope* scope = PProfiling::beginProfileScope("RenderRenderInstanceInstanced", 300, kGreen, 10000, 0)) {
            PProfiling::endProfileScope(scope);
        }
    }
    if (first == nullptr) {
        return;
    }
    PDeviceContextLockGuard lock;
    PRenderInterface& renderInterface = getRenderInterfaceLocked();
    PRenderBindingState state;
    state.m_renderInterface = &renderInterface;
    if (!dynamicGeometry) {
        // No jobs to look for: the list is one stretch, read once.
        executeStretch(renderInterface, state, first, end);
        finishCommandList(renderInterface, state);
        return;
    }
    // The jobs of the next stretch run while the current one is drawn; a
    // stretch is drawn only once the jobs it depends on have finished.
    PDynamicGeometryBatch batches[2];
    batches[0].m_number = 0;
    batches[1].m_number = 1;
    std::uint32_t parity = m_batchParity & 1u;
    PDynamicGeometryBatch* current = &batches[parity];
    PRenderCommand* stop = processDynamicGeometry(*current, renderInterface, state, first, end);
    bool haveCurrent = current->m_begun != 0;
    if (haveCurrent) {
        parity ^= 1u;
    }
    PRenderCommand* position = first;
    while (position < end) {
        PDynamicGeometryBatch* next = &batches[parity];
        PRenderCommand* nextStop = processDynamicGeometry(*next, renderInterface, state, stop, end);
        const bool haveNext = next->m_begun != 0;
        if (haveNext) {
            parity ^= 1u;
        }
        PRenderCommand* limit = end;
        if (haveCurrent) {
            finishDynamicGeometry(*current, renderInterface);
            limit = stop;
        }
        executeStretch(renderInterface, state, position, limit);
        position = limit;
        current = next;
        haveCurrent = haveNext;
        stop = nextStop;
    }
    m_batchParity = parity;
    finishCommandList(renderInterface, state);
}

void PRenderThread::finishCommandList(PRenderInterface& renderInterface, PRenderBindingState& state) {
    releaseDynamicGeometry(state);
    releaseBinding(state);
    // The fields the last pass owned return to the renderer's values.
    renderInterface.restoreOverrideState(state.m_shaderBinding);
}

}  // namespace PRendering
}  // namespace Zizuz
