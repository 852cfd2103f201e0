// The render thread: the one thread that does device work. Recording
// threads hand it command lists through a ring of 16 slots filled in kick
// order; it executes each list under the device-context lock and gives the
// slot and the list's window back.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/polling_semaphore.h"
#include "engine/core/profile_timeline.h"
#include "engine/core/result.h"
#include "engine/core/semaphore.h"
#include "engine/core/sync_event.h"
#include "engine/core/thread.h"
#include "engine/rendering/renderer/dynamic_geometry_batch.h"
#include "engine/rendering/renderer/render_command.h"
#include "engine/rendering/renderer/render_instance.h"
#include "engine/rendering/renderer/render_thread_identity.h"

namespace Zizuz {
struct PPreprocessRingBufferBlock;
namespace PProfiling {
struct PProfileScope;
}

namespace PRendering {

class PRenderInterface;

struct PRenderThreadSlot {
    PRenderCommand* m_first = nullptr;
    PRenderCommand* m_end = nullptr;
    // Released once when the slot is filled; the render thread takes it.
    PPollingSemaphore m_filled;
    // Released by 1 once the list has run; a renderer's window semaphore.
    PSemaphore* m_completion = nullptr;
    // The list may draw dynamic geometry, whose jobs the render thread looks
    // for ahead of each stretch; a renderer that recorded none clears it.
    bool m_dynamicGeometry = true;
    // A render job's bone palettes, written before the list runs (null for
    // none); the block goes back to the preprocess ring either way.
    PPreprocessRingBufferBlock* m_paletteUploads = nullptr;
};


// A hook replaces the executor of one of the opcodes 1 to 8 (tests watch
// the records the render thread sees through it); null restores it. A hook
// lowers the command's counters itself.
using PRenderInstanceHook = void (*)(PRenderInterface& renderInterface, PRenderBindingState& state, PRenderCommand& command);
void setRenderInstanceHook(std::uint32_t opcode, PRenderInstanceHook hook);
PRenderInstanceHook getRenderInstanceHook(std::uint32_t opcode);

class PRenderThread {
public:
    static constexpr std::uint32_t kSlotCount = 16;
    static constexpr std::uint32_t kWaiterCount = 4;
    static constexpr std::uint32_t kStateNotStarted = 0;
    static constexpr std::uint32_t kStateRunning = 1;
    static constexpr std::uint32_t kStateStopping = 2;
    static constexpr std::uint32_t kHoldMilliseconds = 14;
    static constexpr std::uint32_t kHoldMillisecondsHeadMounted = 6;

    PRenderThread() = default;
    ~PRenderThread();
    PRenderThread(const PRenderThread&) = delete;
    PRenderThread& operator=(const PRenderThread&) = delete;

    // Creates the ring's semaphores and events and the thread
    // "ZizuzEngineRenderThread"; 0 when it runs already, 9 when the system
    // refuses (everything made is closed again, the state is back at 0).
    PResult start();
    // Runs what is queued to completion, then ends the thread; a second call
    // returns at once.
    void stop();
    // Returns once everything placed in the ring before the call has run; at
    // once when the thread does not run.
    PResult sync();
    // Producer steps without clearing hold presenting: fills the next slot.
    // A list that cannot reach a running thread is dropped: logged, its
    // completion released and its counters lowered.
    PResult queueList(PRenderCommand* first, PRenderCommand* end, PSemaphore* completion);
    // The kick of a renderer: ends hold presenting, then queueList; false for
    // dynamicGeometry when the list draws none.
    PResult kickList(PRenderCommand* first, PRenderCommand* end, PSemaphore* completion, bool dynamicGeometry = true);
    // A slot taken in ring order for a job that fills it later with
    // deliverSlot; null when the thread does not run.
    PRenderThreadSlot* reserveSlot();
    static void deliverSlot(PRenderThreadSlot* slot, PRenderCommand* first, PRenderCommand* end, PSemaphore* completion,
                            bool dynamicGeometry = true, PPreprocessRingBufferBlock* paletteUploads = nullptr);
    // Takes one count of a list's completion: it looks again each time a list
    // has run, for a short while, before it sleeps on the semaphore (a
    // renderer that runs ahead waits for a window a few microseconds).
    PResult waitForCompletion(PSemaphore& completion);
    // Keeps presenting cleared frames every 14 ms until the next kick or sync.
    PResult startHoldPresenting();

    static std::uint64_t threadEntry(void* object);
    std::uint32_t run();
    // Without dynamic geometry the list runs in one stretch, unscanned.
    void executeCommandList(PRenderCommand* first, PRenderCommand* end, bool dynamicGeometry = true);
    void executeCommand(PRenderInterface& renderInterface, PRenderCommand& command, PRenderBindingState& state);
    // Opcodes 1 to 8: draws and dispatches through the binding state, then
    // their counters lowered.
    void executeDrawingCommand(PRenderInterface& renderInterface, PRenderCommand& command, PRenderBindingState& state);

    std::uint32_t getState() const { return m_state.load(std::memory_order_acquire); }
    bool isRunning() const { return getState() == kStateRunning; }
    bool isHoldingPresentation() const { return m_holdPresenting.load(std::memory_order_acquire); }
    // Presents made while holding presentation.
    std::uint32_t getHeldPresentCount() const { return m_heldPresents.load(std::memory_order_acquire); }
    PSemaphore& getFrameSemaphore() { return m_frameSemaphore; }
    bool hasFrameSemaphore() const { return m_frameSemaphoreInitialized; }
    // The 16-bit frame counter raised by each executed present.
    std::uint32_t getPresentedFrames() const { return m_presentedFrames.load(std::memory_order_acquire); }
    // Bit i set while waiter event i of sync is claimed.
    std::uint32_t getWaiterMask() const { return m_waiterMask.load(std::memory_order_acquire); }

    PThread m_thread;
    std::uint8_t m_started = 0;
    PProfiling::PProcessorProfileTimelineCpu m_timeline;

private:
    void presentHeldFrame();
    void closeRing();
    void dropList(PRenderCommand* first, PRenderCommand* end, PSemaphore* completion);
    // Producer steps 2 to 4; false (the list dropped) when no thread runs.
    bool produce(PRenderCommand* first, PRenderCommand* end, PSemaphore* completion, bool signal, PRenderThreadSlot** reserved,
                 bool dynamicGeometry = true);
    void executeFlip(PRenderInterface& renderInterface);
    // The commands of executeCommand that are more than one render-interface
    // operation on their operands.
    void executeOtherCommand(PRenderInterface& renderInterface, PRenderCommand& command, PRenderBindingState& state);
    void executeDispatch(PRenderInterface& renderInterface, PRenderBindingState& state, const PRenderCommand& command);
    // Opens the profile scope around a render-instance record (instanced:
    // opcode 2); its slot is looked up by name once and kept.
    PProfiling::PProfileScope* openDrawScope(bool instanced);
    // What every executed list ends with: bindings released, the renderer's
    // own state back.
    void finishCommandList(PRenderInterface& renderInterface, PRenderBindingState& state);
    // Commands [first, limit) of a list, each by its opcode.
    void executeStretch(PRenderInterface& renderInterface, PRenderBindingState& state, PRenderCommand* first,
                        PRenderCommand* limit);

    std::atomic<std::uint32_t> m_state{kStateNotStarted};
    PRenderThreadSlot m_slots[kSlotCount];
    std::uint32_t m_readIndex = 0;
    // Producers on several threads (sync) take slots by this count.
    std::atomic<std::uint32_t> m_writeIndex{0};
    std::uint32_t m_batchParity = 0;
    PPollingSemaphore m_freeSlots;
    // Raised after each executed list has released its completion.
    std::atomic<std::uint32_t> m_listsRun{0};
    PSemaphore m_frameSemaphore;
    bool m_frameSemaphoreInitialized = false;
    // Released by the callback each sync queues; the syncing thread polls
    // it for a short while before it sleeps.
    PPollingSemaphore m_waiters[kWaiterCount];
    std::atomic<std::uint32_t> m_waiterMask{0};
    // Binding records of dispatches, used alternately.
    PRenderCommand m_dispatchBindings[2] = {};
    std::uint32_t m_dispatchBindingIndex = 0;
    std::atomic<bool> m_holdPresenting{false};
    std::atomic<std::uint32_t> m_heldPresents{0};
    std::atomic<std::uint32_t> m_presentedFrames{0};
    double m_previousPresentTime = 0.0;
    bool m_firstListRun = true;
    // The slots of "RenderRenderInstance" and "RenderRenderInstanceInstanced".
    std::atomic<PProfiling::PProfileScope*> m_drawScopes[2] = {};
};

// The single render thread object, made on first use.
PRenderThread& getRenderThread();
// Registers the renderer's statistics and creates the device-context lock.
PResult initRenderThreadGlobals();
void destroyDeviceContextLock();
// sync on the render thread; 0.
PResult waitForRenderThread();
// Lowers every pending-use counter a command lists, as its execution does.
void releaseCommandReferences(const PRenderCommand& command);

}  // namespace PRendering
}  // namespace Zizuz
