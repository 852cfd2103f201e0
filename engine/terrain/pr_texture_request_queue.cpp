// The page request queue and the terrain streaming thread.
#include "engine/terrain/pr_texture_request_queue.h"

#include <algorithm>

#include "engine/core/sync_handle.h"
#include "engine/rendering/renderer/renderer_base.h"

namespace Zizuz {
namespace PTerrain {
namespace PInternal {

namespace {

// Carries page requests from sampling to commit through two lists that swap roles. addRequest
// fills the list m_fillIndex names, under the lock; the streaming thread, once woken, flips the
// index and loads from the list it took without holding the lock. That list becomes the fill list
// again at the next flip, and only then can step commit what was loaded. step also wakes the
// thread, so regular calls keep loading going. step and purge use the commit and remap lists
// without a lock, so they belong on one thread.
std::atomic<std::uint32_t> g_sequence{0};

// Waiting (or loaded, for the commit) first, then by texture, urgent
// first, newest first.
template <std::uint32_t kFirstState>
bool before(const PPRTextureRequest& a, const PPRTextureRequest& b) {
    // The state is compared first so that the wanted entries form a prefix, and the texture next
    // so that each texture's entries form one run within it. loadList and step both rely on these
    // runs.
    const bool aFirst = a.m_state == kFirstState;
    const bool bFirst = b.m_state == kFirstState;
    if (aFirst != bFirst) {
        return aFirst;
    }
    if (a.m_texture != b.m_texture) {
        return std::less<const PPRTexture2D*>()(a.m_texture, b.m_texture);
    }
    const bool aUrgent = (a.m_flags & PPRTextureRequest::kFlagUrgent) != 0;
    const bool bUrgent = (b.m_flags & PPRTextureRequest::kFlagUrgent) != 0;
    if (aUrgent != bUrgent) {
        return aUrgent;
    }
    return a.m_sequence > b.m_sequence;
}

// Entries in use before free ones.
void compact(PPRTextureRequestQueue::PRequestList& list) {
    // Keeps the sorted order. Without it addRequest, which writes at m_count, could overwrite a
    // live entry: with slots used, free, used and a count of 2, the next request would land on the
    // third slot.
    std::stable_partition(list.m_entries, list.m_entries + PPRTextureRequestQueue::kListCapacity,
                          [](const PPRTextureRequest& entry) { return entry.m_state != PPRTextureRequest::kStateFree; });
}

}  // namespace

PPRTextureRequestQueue::~PPRTextureRequestQueue() {
    if (m_started) {
        stop();
    }
}

PResult PPRTextureRequestQueue::start() {
    if (m_started) {
        return ZE_RESULT_NO_ERROR;
    }
    if (const PResult locked = m_lock.initialize(); locked != ZE_RESULT_NO_ERROR) {
        return locked;
    }
    if (const PResult made = m_wake.initialize(PSyncEvent::kAutoReset); made != ZE_RESULT_NO_ERROR) {
        return made;
    }
    m_wakeCreated = true;
    // stop leaves the flag set, so it is cleared before the thread exists; a restarted thread
    // would otherwise leave at once.
    m_stop.store(false);
    PThreadCreateParams params(&PPRTextureRequestQueue::threadEntry);
    params.m_userData = this;
    params.m_name = "ZizuzEngineTerrainThread";
    params.m_priority = 2;
    params.m_stackSize = 0x10000;
    const PResult started = PThread::create(&m_thread, params);
    m_running.store(started == ZE_RESULT_NO_ERROR);
    m_started = started == ZE_RESULT_NO_ERROR;
    return started;
}

PResult PPRTextureRequestQueue::stop() {
    if (!m_running.load()) {
        m_started = false;
        return ZE_RESULT_NO_ERROR;
    }
    // The flag goes up before the wake. The other way round, the thread could consume the wake,
    // still see false and wait again, and the join would never return.
    m_stop.store(true);
    m_wake.set();
    std::uint32_t exitCode = 0;
    // A load under way is finished first, as the thread tests the flag only between lists. The
    // event and the lock are destroyed after the join because the thread uses both.
    const PResult joined = PThread::join(&m_thread, &exitCode);
    m_running.store(false);
    closeSyncHandle(&m_wake.m_handle);
    m_wakeCreated = false;
    m_lock.terminate();
    m_started = false;
    return joined != ZE_RESULT_NO_ERROR ? joined : static_cast<PResult>(exitCode);
}

bool PPRTextureRequestQueue::addRequest(const PPRTextureRequest& request) {
    m_lock.lock();
    PRequestList& list = m_lists[m_fillIndex.load() & 1];
    // A full list refuses the request and stores nothing, so the caller has to check the result.
    const bool accepted = list.m_count < kListCapacity;
    if (accepted) {
        // Entries in use sit in front: the first free one follows them.
        PPRTextureRequest& entry = list.m_entries[list.m_count++];
        entry = request;
        entry.m_sequence = g_sequence.fetch_add(2) + 1;
        // A request that needs no reading starts out loaded: the streaming thread passes over it
        // and step can commit it directly.
        entry.m_state = (request.m_flags & PPRTextureRequest::kFlagNoReadCallback) != 0 ? PPRTextureRequest::kStateLoaded
                                                                                        : PPRTextureRequest::kStateWaiting;
    }
    m_lock.unlock();
    return accepted;
}

std::uint64_t PPRTextureRequestQueue::threadEntry(void* queue) {
    static_cast<PPRTextureRequestQueue*>(queue)->runThread();
    return 0;
}

void PPRTextureRequestQueue::runThread() {
    while (!m_stop.load()) {
        PSyncEvent::wait(m_wake.m_handle);
        // Tested again because stop uses the same event to end the wait.
        if (m_stop.load()) {
            break;
        }
        m_lock.lock();
        const std::uint32_t taken = m_fillIndex.load() & 1;
        // Flips even when the taken list is empty, since purge waits for the index to change. From
        // here on addRequest and step use the other list, which is why the taken one can be loaded
        // without the lock.
        m_fillIndex.store(taken ^ 1);
        m_lock.unlock();
        if (m_lists[taken].m_count != 0) {
            loadList(m_lists[taken]);
        }
    }
}

void PPRTextureRequestQueue::loadList(PRequestList& list) {
    std::sort(list.m_entries, list.m_entries + list.m_count, &before<PPRTextureRequest::kStateWaiting>);
    const std::uint32_t countBefore = list.m_count;
    std::uint32_t at = 0;
    while (at < list.m_count && list.m_entries[at].m_state == PPRTextureRequest::kStateWaiting) {
        PPRTexture2D* texture = list.m_entries[at].m_texture;
        std::uint32_t run = 1;
        while (at + run < list.m_count && list.m_entries[at + run].m_state == PPRTextureRequest::kStateWaiting &&
               list.m_entries[at + run].m_texture == texture) {
            ++run;
        }
        // At most one batch per texture is loaded in a pass. With a run of 10 and 4 pages per
        // batch, the first 4 in sort order are loaded and the other 6 stay waiting for a later
        // turn of this list. The whole run also stays waiting when no upload buffer is free.
        const std::uint32_t batch = std::min(run, texture->m_pagesPerBatch);
        if (batch != 0 && texture->m_freeUploadBuffers.load() > 0) {
            if (texture->loadPages(list.m_entries + at, batch) == ZE_RESULT_NO_ERROR) {
                for (std::uint32_t index = 0; index < batch; ++index) {
                    list.m_entries[at + index].m_state = PPRTextureRequest::kStateLoaded;
                }
            } else {
                for (std::uint32_t index = 0; index < batch; ++index) {
                    // A batch that could not be loaded is dropped, not retried from here; its
                    // pages have to be requested again.
                    list.m_entries[at + index].m_state = PPRTextureRequest::kStateFree;
                }
                list.m_count -= batch;
            }
        }
        at += run;
    }
    if (list.m_count != countBefore) {
        compact(list);
    }
}

PResult PPRTextureRequestQueue::step(PRendering::PRendererBase& renderer) {
    if (!m_started) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    // Maps for the textures committed in the previous step, before the thread is woken below.
    // Entries that purge cleared are null.
    for (std::uint32_t index = 0; index < m_remapCount; ++index) {
        if (m_remapList[index] != nullptr) {
            m_remapList[index]->mapNextUploadBuffer(renderer);
        }
    }
    m_remapCount = 0;
    m_commitCount = 0;

    m_lock.lock();
    // Set while the lock is held: a thread woken by it cannot flip the lists until this step has
    // taken its loaded entries.
    m_wake.set();
    PRequestList& list = m_lists[m_fillIndex.load() & 1];
    std::sort(list.m_entries, list.m_entries + list.m_count, &before<PPRTextureRequest::kStateLoaded>);
    const PPRTexture2D* previous = nullptr;
    std::uint32_t perTexture = 0;
    // The count is fixed before the loop because m_count shrinks as entries are taken.
    const std::uint32_t count = list.m_count;
    for (std::uint32_t index = 0; index < count; ++index) {
        PPRTextureRequest& entry = list.m_entries[index];
        if (entry.m_texture != previous) {
            previous = entry.m_texture;
            perTexture = 0;
        }
        if (entry.m_state == PPRTextureRequest::kStateLoaded && entry.m_texture != nullptr &&
            perTexture < entry.m_texture->m_pagesPerBatch && m_commitCount < kListCapacity) {
            // Entries are copied out so that commitPages runs without the lock, leaving addRequest
            // usable meanwhile. What exceeds a texture's batch stays loaded in the list for a
            // later step.
            m_commitList[m_commitCount++] = entry;
            entry.m_state = PPRTextureRequest::kStateFree;
            --list.m_count;
        }
        ++perTexture;
    }
    compact(list);
    m_lock.unlock();

    std::uint32_t at = 0;
    while (at < m_commitCount) {
        PPRTexture2D* texture = m_commitList[at].m_texture;
        std::uint32_t run = 1;
        while (at + run < m_commitCount && m_commitList[at + run].m_texture == texture) {
            ++run;
        }
        // purge clears the texture of entries whose owner has gone, and such a run is skipped.
        if (texture == nullptr) {
            at += run;
            continue;
        }
        texture->commitPages(renderer, m_commitList + at, run);
        if ((m_commitList[at].m_flags & PPRTextureRequest::kFlagNoReadCallback) == 0 && m_remapCount < kListCapacity) {
            m_remapList[m_remapCount++] = texture;
        }
        at += run;
    }
    m_committedInLastStep = m_commitCount;
    return ZE_RESULT_NO_ERROR;
}

void PPRTextureRequestQueue::freeEntriesOf(PRequestList& list, PPRTexture2D* texture) {
    bool freed = false;
    // Goes over the whole array rather than up to m_count, which changes inside the loop. Free
    // slots are skipped so that none is counted off twice.
    for (PPRTextureRequest& entry : list.m_entries) {
        if (entry.m_state != PPRTextureRequest::kStateFree && entry.m_texture == texture) {
            entry.m_state = PPRTextureRequest::kStateFree;
            --list.m_count;
            freed = true;
        }
    }
    if (freed) {
        compact(list);
    }
}

void PPRTextureRequestQueue::purge(PPRTexture2D* texture) {
    if (m_running.load()) {
        // Each list is purged while it is the one being filled, which the
        // thread does not hold: twice, one switch apart.
        std::uint32_t seen = 2;
        for (int round = 0; round < 2;) {
            // The thread flips the lists only when woken, so each try wakes it. Calling this on
            // the streaming thread itself would never finish, as nobody would be left to flip
            // them.
            m_wake.set();
            m_lock.lock();
            const std::uint32_t filling = m_fillIndex.load() & 1;
            if (filling == seen) {
                m_lock.unlock();
                sleep(1);
                continue;
            }
            freeEntriesOf(m_lists[filling], texture);
            m_lock.unlock();
            seen = filling;
            ++round;
        }
    } else {
        // Without the thread nobody holds either list.
        freeEntriesOf(m_lists[0], texture);
        freeEntriesOf(m_lists[1], texture);
    }
    // Cleared rather than removed, because step may be walking the commit list by index when a
    // texture is purged.
    for (std::uint32_t index = 0; index < m_remapCount; ++index) {
        if (m_remapList[index] == texture) {
            m_remapList[index] = nullptr;
        }
    }
    for (std::uint32_t index = 0; index < m_commitCount; ++index) {
        if (m_commitList[index].m_texture == texture) {
            m_commitList[index].m_texture = nullptr;
        }
    }
}

PPRTextureRequestQueue& getPRTextureRequestQueue() {
    // Built on the first call and destroyed at program exit, where the destructor stops a thread
    // that is still running.
    static PPRTextureRequestQueue queue;
    return queue;
}

}  // namespace PInternal
}  // namespace PTerrain
}  // namespace Zizuz
