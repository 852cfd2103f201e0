// The request queue of the partially-resident textures: pages asked for
// while sampling wait in one of two lists; "ZizuzEngineTerrainThread" takes
// the list the main thread has filled and reads the pages into upload
// buffers; once a frame the main thread commits the loaded ones. Pages that
// the commit makes itself (no read callback) skip the thread.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/core/mutex.h"
#include "engine/core/result.h"
#include "engine/core/sync_event.h"
#include "engine/core/thread.h"
#include "engine/terrain/pr_texture.h"

namespace Zizuz {
namespace PRendering {
class PRendererBase;
}
namespace PTerrain {
namespace PInternal {

class PPRTextureRequestQueue {
public:
    static constexpr std::uint32_t kListCapacity = 128;

    struct PRequestList {
        PPRTextureRequest m_entries[kListCapacity];
        std::uint32_t m_count = 0;
    };

    PPRTextureRequestQueue() = default;
    ~PPRTextureRequestQueue();
    PPRTextureRequestQueue(const PPRTextureRequestQueue&) = delete;
    PPRTextureRequestQueue& operator=(const PPRTextureRequestQueue&) = delete;

    // The lock, the wake event and the thread; the first failure is returned.
    PResult start();
    // Ends and joins the thread: its exit code, or the join's failure.
    PResult stop();
    bool isStarted() const { return m_started; }
    // False when the list being filled is full; the caller then frees the
    // page's request lock so that a later lookup asks again.
    bool addRequest(const PPRTextureRequest& request);
    // Main thread, once a frame: maps again the upload buffers committed
    // last time, wakes the thread, and commits up to a batch per texture of
    // the loaded pages in the list being filled.
    PResult step(PRendering::PRendererBase& renderer);
    // Frees every entry of the texture in both lists (waiting for the thread
    // to hand each over while it runs) and drops it from the remap list.
    void purge(PPRTexture2D* texture);
    std::uint32_t getCommittedInLastStep() const { return m_committedInLastStep; }
    // For tests: the entries of a list and which one the main thread fills.
    const PRequestList& list(std::uint32_t index) const { return m_lists[index & 1]; }
    std::uint32_t fillIndex() const { return m_fillIndex.load(); }

private:
    static std::uint64_t threadEntry(void* queue);
    void runThread();
    void loadList(PRequestList& list);
    void freeEntriesOf(PRequestList& list, PPRTexture2D* texture);

    bool m_started = false;
    PThread m_thread;
    std::atomic<bool> m_running{false};
    std::atomic<bool> m_stop{false};
    std::atomic<std::uint32_t> m_fillIndex{0};
    PMutex m_lock;
    PSyncEvent m_wake;
    bool m_wakeCreated = false;
    PRequestList m_lists[2];
    PPRTextureRequest m_commitList[kListCapacity];
    std::uint32_t m_commitCount = 0;
    PPRTexture2D* m_remapList[kListCapacity] = {};
    std::uint32_t m_remapCount = 0;
    std::uint32_t m_committedInLastStep = 0;
};

// The program's queue, made on first use.
PPRTextureRequestQueue& getPRTextureRequestQueue();

}  // namespace PInternal
}  // namespace PTerrain
}  // namespace Zizuz
