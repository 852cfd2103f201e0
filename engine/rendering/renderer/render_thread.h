// The render thread: one thread that takes the lists recorded on the main
// thread in kick order and presents once for every frame the renderer ends.
// This form carries frames and presents; commands come with the renderer.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/result.h"
#include "engine/core/semaphore.h"
#include "engine/core/thread.h"

namespace Zizuz {
namespace PRendering {

class PRenderThread {
public:
    static constexpr std::uint32_t kSlotCount = 16;

    // Starts the thread once; 9 when it cannot be made.
    PResult start();
    // Waits until it is idle and stops it; nothing when it is not running.
    void stop();
    // Returns once everything queued before the call has run; at once when
    // the thread is not running.
    PResult sync();
    // Queues one list; a present list makes the thread present once.
    PResult queueList(bool present);

    bool isRunning() const { return m_state.load() == 1; }
    std::uint64_t getPresentCount() const { return m_presentCount.load(); }
    std::uint64_t getListCount() const { return m_listCount.load(); }
    // Taken by the frame end, given back by each present.
    PSemaphore m_frameSemaphore;

private:
    static std::uint64_t run(void* user);

    PThread m_thread;
    PSemaphore m_slotsFree;
    PSemaphore m_slotsFull;
    std::atomic<std::uint32_t> m_state{0};
    std::atomic<std::uint64_t> m_queued{0};
    std::atomic<std::uint64_t> m_done{0};
    std::atomic<std::uint64_t> m_presentCount{0};
    std::atomic<std::uint64_t> m_listCount{0};
    std::uint8_t m_slotPresent[kSlotCount] = {};
    std::uint32_t m_writeSlot = 0;
    std::uint32_t m_readSlot = 0;
    std::atomic<std::uint8_t> m_stop{0};
};

PRenderThread& getRenderThread();
// sync on the render thread.
PResult waitForRenderThread();
bool isRenderThread();
// Early set-up before the application: the device-context lock.
PResult initRenderThreadGlobals();

}  // namespace PRendering
}  // namespace Zizuz
