// The visible-bounds collector.
#include "engine/rendering/visibility/visible_bounds_collector.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/core/log.h"
#include "engine/core/memory_base.h"
#include "engine/core/worker_pool.h"
#include "engine/lighting/occluder_selection/occluder_selection.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/rendering/renderer/mesh_drawing.h"

namespace Zizuz {
namespace PRendering {

namespace {

// Culls mesh-instance bounds for one view on the worker pool and merges what survives into one
// list. initialize takes the view; occluders and pass types come next, because each add call
// copies that shared state into its jobs. The adds give each job its own slice of output room from
// the preprocess ring and chain the jobs in add order. waitForJobs finishes them, drops those with
// nothing visible and sums the counts. collectVisible has to follow it, since it merges the jobs'
// sorted slices by key without waiting, then gives back the ring blocks.
constexpr std::uint32_t kEntrySize = 16;

using PInternal::PCheckVisibleBoundsJob;

// The first 16 bytes of every block the collector takes from the ring.
struct PBlockLink {
    PPreprocessRingBufferBlock* m_next;
    // Set and read on candidate blocks only; output blocks leave it unwritten, as each job carries
    // its own count.
    std::uint32_t m_count;
    std::uint32_t m_reserved;
};
static_assert(sizeof(PBlockLink) == kEntrySize, "a link takes one entry");

PBlockLink& linkOf(PPreprocessRingBufferBlock* block) {
    return *static_cast<PBlockLink*>(block->data());
}

void appendBlock(PPreprocessRingBufferBlock*& first, PPreprocessRingBufferBlock*& last,
                 PPreprocessRingBufferBlock* block) {
    linkOf(block).m_next = nullptr;
    if (last != nullptr) {
        linkOf(last).m_next = block;
    } else {
        first = block;
    }
    last = block;
}

// One job's next entry in the merge.
struct PMergeHead {
    PCheckVisibleBoundsJob* m_job;
    float m_key;
    std::uint32_t m_order;
};

// The heap keeps its smallest head on top.
bool laterHead(const PMergeHead& a, const PMergeHead& b) {
    // Key 5 is later than key 3, and of equal keys the higher order is later. The standard heap
    // puts its greatest element on top, so this reversed test brings up the smallest key.
    return a.m_key != b.m_key ? a.m_key > b.m_key : a.m_order > b.m_order;
}

// The top head changed (its job's next entry) or was replaced by the last:
// moved down to its place in one pass, where a pop and a push take two.
// Heads differ in their order, so any heap gives the same sequence.
void siftTopDown(PMergeHead* heap, std::uint32_t size) {
    // The top is held aside while smaller children move up into the gap. Keys 4, 2, 3 become 2, 4,
    // 3: child 2 is smaller than 3 and rises, and 4 settles in slot 1, which has no children.
    const PMergeHead moving = heap[0];
    std::uint32_t at = 0;
    for (;;) {
        std::uint32_t child = 2 * at + 1;
        // Also ends the call at once for size 0 or 1, when the last jobs run out; heap[0] is then
        // written back to itself.
        if (child >= size) {
            break;
        }
        if (child + 1 < size && laterHead(heap[child], heap[child + 1])) {
            ++child;
        }
        if (!laterHead(moving, heap[child])) {
            break;
        }
        heap[at] = heap[child];
        at = child;
    }
    heap[at] = moving;
}

// The collected list by draw order (ascending, not stable). The list is
// sorted as pairs with each instance's draw order read once (and its passes,
// when there are passes): the sort makes the same comparisons and moves on
// them as on the pointers alone, so the list comes out in the same order,
// without reading a scattered instance at every comparison.
void sortByDrawOrder(PMeshInstance** output, std::uint16_t* passes, std::uint32_t count, PDrawOrderReader drawOrder,
                     PSceneRenderPassType* const* types, std::uint32_t typeCount) {
    struct PPair {
        PMeshInstance* m_instance;
        std::int32_t m_drawOrder;
        std::uint16_t m_passes;
    };
    PPreprocessRingBufferBlock* block = getPreprocessRingBuffer().allocate(count * static_cast<std::uint32_t>(sizeof(PPair)));
    if (block == nullptr) {
        // Only the instance pointers move here, so passes no longer lines up with output until the
        // loop below has refilled it.
        std::sort(output, output + count,
                  [drawOrder](const PMeshInstance* a, const PMeshInstance* b) { return drawOrder(*a) < drawOrder(*b); });
        // Without room for the pairs the passes are worked out again.
        for (std::uint32_t index = 0; passes != nullptr && index < count; ++index) {
            passes[index] = static_cast<std::uint16_t>(findDrawingPasses(output[index], types, typeCount));
        }
        return;
    }
    auto* pairs = static_cast<PPair*>(block->data());
    for (std::uint32_t index = 0; index < count; ++index) {
        pairs[index] = PPair{output[index], drawOrder(*output[index]), passes != nullptr ? passes[index] : std::uint16_t{0}};
    }
    std::sort(pairs, pairs + count, [](const PPair& a, const PPair& b) { return a.m_drawOrder < b.m_drawOrder; });
    for (std::uint32_t index = 0; index < count; ++index) {
        output[index] = pairs[index].m_instance;
        if (passes != nullptr) {
            passes[index] = pairs[index].m_passes;
        }
    }
    block->release();
}

void releaseChain(PPreprocessRingBufferBlock*& first, PPreprocessRingBufferBlock*& last) {
    while (first != nullptr) {
        // The link lives inside the block, so it has to be read before the block is released.
        PPreprocessRingBufferBlock* next = linkOf(first).m_next;
        first->release();
        first = next;
    }
    last = nullptr;
}

}  // namespace

PVisibleBoundsCollector::~PVisibleBoundsCollector() {
    // Running jobs write to the output blocks and hold a pointer to the occluder set, so the wait
    // comes before either is freed.
    waitForJobs();
    // The wait has already released the jobs with nothing visible; those left hold entries that
    // were not collected.
    while (m_firstJob != nullptr) {
        PCheckVisibleBoundsJob* next = m_firstJob->next();
        m_firstJob->release();
        m_firstJob = next;
    }
    releaseBlocks();
    releaseOwnOccluders();
}

// Drops candidate and output blocks alike, so no job may still be writing and no entry may be
// needed afterwards. The cursor points into a released block and is cleared too, which makes the
// next reserveOutput take a new one.
void PVisibleBoundsCollector::releaseBlocks() {
    releaseChain(m_firstCandidateBlock, m_lastCandidateBlock);
    releaseChain(m_firstOutputBlock, m_lastOutputBlock);
    m_currentOutput = nullptr;
    m_freeOutputEntries = 0;
}

void PVisibleBoundsCollector::releaseOwnOccluders() {
    if (m_ownOccluderSet != nullptr) {
        // A set handed in through setOccluderSet is not the own one, so it stays in use.
        if (m_occluderSet == m_ownOccluderSet) {
            m_occluderSet = nullptr;
        }
        // buildOccluders constructs the set in place in storage allocated separately, so
        // destroying it and freeing it are two steps.
        m_ownOccluderSet->~POccluderSet();
        PMemoryBase::operator delete(m_ownOccluderSet);
        m_ownOccluderSet = nullptr;
    }
}

// The camera is kept by pointer and its view-projection is copied at each add, so it must outlive
// the calls that read it. The sort plane is taken once, here, and does not follow later changes of
// the view matrix. The thread pool and the exclusion segment keep their values.
void PVisibleBoundsCollector::initialize(const PCamera* view, std::int32_t sign) {
    // Whatever a former view left behind goes first.
    waitForJobs();
    while (m_firstJob != nullptr) {
        PCheckVisibleBoundsJob* next = m_firstJob->next();
        m_firstJob->release();
        m_firstJob = next;
    }
    m_lastJob = nullptr;
    releaseBlocks();
    releaseOwnOccluders();
    m_occluderSet = nullptr;
    m_view = view;
    m_sign = sign;
    m_sortPlane = Math::Vector4::zero();
    if (view != nullptr) {
        // The depth row of the view transform: view-space z of a world point.
        const Math::Matrix4 viewMatrix = view->m_viewMatrix.toMatrix4();
        m_sortPlane = viewMatrix.getRow(2);
        // For a point at view-space z of -5, the plain row gives -5 and the negated one 5, so the
        // sign reverses the order along the depth axis.
        if (sign >= 0) {
            m_sortPlane = -m_sortPlane;
        }
    }
    m_levelOfDetailSlot = -1;
    m_extraItem = nullptr;
    m_passTypes = nullptr;
    m_passTypeCount = 0;
    // Reset after the wait above, which still merges the former jobs' gates and clip boxes into
    // these members.
    m_passGate = 0;
    m_clipBoxes = false;
    // An inverted box: the first box merged replaces both ends, and it stays inverted when nothing
    // is visible.
    m_clipMinimum = Math::Vector3(INFINITY, INFINITY, INFINITY);
    m_clipMaximum = Math::Vector3(-INFINITY, -INFINITY, -INFINITY);
}

void PVisibleBoundsCollector::setPassTypes(PSceneRenderPassType* const* types, std::uint32_t count) {
    // Pointer and count end up null and 0 together when either argument is empty.
    m_passTypes = count != 0 ? types : nullptr;
    // An entry keeps its passes in 16 bits, so of 20 types only the first 16 are used.
    m_passTypeCount = types != nullptr ? (count < 16 ? count : 16) : 0;
}

// The set stays the caller's. Jobs receive the pointer when they are created, so it affects only
// bounds added afterwards and must live until those jobs have finished.
void PVisibleBoundsCollector::setOccluderSet(const POccluderSet* set) {
    releaseOwnOccluders();
    m_occluderSet = set;
}

PResult PVisibleBoundsCollector::addOccluderCandidates(const void* candidates, std::uint32_t count,
                                                       std::uint32_t stride) {
    if (m_view == nullptr) {
        return ZE_RESULT_NOT_INITIALIZED;
    }
    // The link, the candidates and one spare entry: 10 candidates take 12 * 16 = 192 bytes.
    PPreprocessRingBufferBlock* block = getPreprocessRingBuffer().allocate((count + 2) * kEntrySize);
    if (block == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    auto* room = reinterpret_cast<POccluderCandidate*>(static_cast<unsigned char*>(block->data()) + kEntrySize);
    // From here the chain owns the block, so nothing below has to release it.
    appendBlock(m_firstCandidateBlock, m_lastCandidateBlock, block);
    // The block's storage is borrowed: the array never frees it.
    PArray<POccluderCandidate> gathered;
    gathered.adopt(room, count | PArray<POccluderCandidate>::kNotOwned);
    (void)gatherOccluderCandidates(gathered, candidates, count, stride, *m_view, m_exclusionSegment);
    // If the array has moved to other storage, the block does not hold its list, and a count of 0
    // makes buildOccluders pass over it.
    linkOf(block).m_count = gathered.m_els == room ? gathered.count() : 0;
    // The block outlives this array, which lets go of it before its destructor runs.
    gathered.adopt(nullptr, 0);
    return ZE_RESULT_NO_ERROR;
}

// Walks the blocks twice, first to size one contiguous array for the sort and then to fill it.
// With no candidates it succeeds and leaves the current set in place. The candidate blocks stay
// chained, so another call starts again from all of them.
PResult PVisibleBoundsCollector::buildOccluders() {
    std::uint32_t total = 0;
    for (PPreprocessRingBufferBlock* block = m_firstCandidateBlock; block != nullptr; block = linkOf(block).m_next) {
        total += linkOf(block).m_count;
    }
    if (total == 0 || m_view == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    PPreprocessRingBufferBlock* merged = getPreprocessRingBuffer().allocate(total * kEntrySize);
    if (merged == nullptr) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    auto* all = static_cast<POccluderCandidate*>(merged->data());
    std::uint32_t filled = 0;
    for (PPreprocessRingBufferBlock* block = m_firstCandidateBlock; block != nullptr; block = linkOf(block).m_next) {
        // filled counts candidates, not bytes: blocks of 3 and 5 land at all[0] and all[3].
        std::memcpy(all + filled, static_cast<unsigned char*>(block->data()) + kEntrySize,
                    std::uint64_t{linkOf(block).m_count} * kEntrySize);
        filled += linkOf(block).m_count;
    }
    sortOccluderCandidates(all, total);
    releaseOwnOccluders();
    void* room = memAlignedAlloc(sizeof(POccluderSet), alignof(POccluderSet));
    if (room == nullptr) {
        merged->release();
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    m_ownOccluderSet = ::new (room) POccluderSet();
    selectOccluders(*m_ownOccluderSet, all, total, *m_view);
    m_occluderSet = m_ownOccluderSet;
    merged->release();
    return ZE_RESULT_NO_ERROR;
}

// A snapshot for the jobs of one add: settings changed afterwards do not reach jobs already made
// from it.
PCheckVisibleBoundsJobCommon PVisibleBoundsCollector::common() const {
    PCheckVisibleBoundsJobCommon shared;
    shared.m_sortPlane = m_sortPlane;
    shared.m_viewProjection = m_view != nullptr ? m_view->m_viewProjectionMatrix : Math::Matrix4::identity();
    shared.m_levelOfDetailSlot = m_levelOfDetailSlot;
    shared.m_occluders = m_occluderSet;
    shared.m_passTypes = m_passTypes;
    shared.m_passTypeCount = m_passTypeCount;
    shared.m_clipBoxes = m_clipBoxes;
    return shared;
}

// Hands out consecutive entries by advancing a cursor through the last output block. When too few
// are left, a new block is taken for exactly this request and the rest of the old one goes unused.
// Null means the ring gave no block.
PVisibleEntry* PVisibleBoundsCollector::reserveOutput(std::uint32_t count) {
    if (count <= m_freeOutputEntries) {
        PVisibleEntry* entries = m_currentOutput;
        m_currentOutput += count;
        m_freeOutputEntries -= count;
        return entries;
    }
    // One more entry for the link: 250 results take 251 * 16 = 4016 bytes.
    PPreprocessRingBufferBlock* block = getPreprocessRingBuffer().allocate((count + 1) * kEntrySize);
    if (block == nullptr) {
        return nullptr;
    }
    appendBlock(m_firstOutputBlock, m_lastOutputBlock, block);
    auto* entries = reinterpret_cast<PVisibleEntry*>(static_cast<unsigned char*>(block->data()) + kEntrySize);
    m_currentOutput = entries + count;
    m_freeOutputEntries = 0;
    return entries;
}

// With 30 entries free, asking for 20 changes nothing, while asking for 50 opens a new block of 50
// and leaves the 30 behind.
PResult PVisibleBoundsCollector::reserveOutputEntries(std::uint32_t count) {
    if (count <= m_freeOutputEntries) {
        return ZE_RESULT_NO_ERROR;
    }
    PVisibleEntry* entries = reserveOutput(count);
    if (entries == nullptr) {
        logPrintf(3, "Visible bounds: no room for %u output entries\n", count);
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // Nothing is written yet: the whole block stays free.
    m_currentOutput = entries;
    m_freeOutputEntries = count;
    return ZE_RESULT_NO_ERROR;
}

// The job joins the chain before it is queued, so the chain follows the order of the adds, which
// collectVisible uses to settle equal keys. The job is either queued or already run on return, so
// there is no failure to report.
PResult PVisibleBoundsCollector::submit(PCheckVisibleBoundsJob* job) {
    job->m_nextJob = nullptr;
    if (m_lastJob != nullptr) {
        m_lastJob->m_nextJob = job;
    } else {
        m_firstJob = job;
    }
    m_lastJob = job;
    // waitForJobs picks its pool by the same rule, so the pool must stay the same while jobs are
    // queued.
    PThreadPool* pool = m_pool != nullptr ? m_pool : PThreadPool::getDefault();
    // Marks a job that needs no waiting for; waitForJobs tests for this value.
    job->m_batch = ~0u;
    if (pool != nullptr) {
        PResult queued = pool->queueJob(job);
        // Only this result earns a kick and a second try; after any other failure, or a second
        // refusal, the job runs on the calling thread.
        if (queued == ZE_RESULT_RESOURCE_UNAVAILABLE) {
            pool->kick();
            queued = pool->queueJob(job);
        }
        if (queued == ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_NO_ERROR;
        }
    }
    // A pool that takes no job leaves the work to this thread.
    job->run();
    job->m_batch = ~0u;
    return ZE_RESULT_NO_ERROR;
}

// The jobs read the records in place, so these must stay valid until waitForJobs returns. The
// count is tested first, so an empty block with a null pointer succeeds.
PResult PVisibleBoundsCollector::addBounds(const PMeshInstanceBounds* first, std::uint32_t count,
                                           std::uint32_t stride) {
    if (count == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    if (first == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    return addBlocks(first, stride, nullptr, count);
}

// Jobs point into the entries array itself, so the array must last until waitForJobs returns,
// unlike in addMeshInstances, which reads it at once.
PResult PVisibleBoundsCollector::addMeshInstanceList(PMeshInstanceBounds* const* entries, std::uint32_t count) {
    if (count == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    if (entries == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    return addBlocks(nullptr, sizeof(PMeshInstanceBounds), entries, count);
}

PResult PVisibleBoundsCollector::addBlocks(const PMeshInstanceBounds* first, std::uint32_t stride,
                                           PMeshInstanceBounds* const* entries, std::uint32_t count) {
    // Rounds up: 250 bounds make (250 + 99) / 100 = 3 jobs, of 100, 100 and 50.
    const std::uint32_t jobCount = (count + PCheckVisibleBoundsJob::kMaxBounds - 1) / PCheckVisibleBoundsJob::kMaxBounds;
    PCheckVisibleBoundsJob* jobs[64];
    const PCheckVisibleBoundsJobCommon shared = common();
    // Sized for the case that every instance is visible, so each job gets a slice that no other
    // job writes.
    PVisibleEntry* output = reserveOutput(count);
    if (output == nullptr) {
        logPrintf(3, "Visible bounds: no room for %u output entries\n", count);
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(first);
    // Jobs are taken a bounded group at a time so that a shortage refuses
    // only what was not queued yet.
    for (std::uint32_t start = 0; start < jobCount; start += 64) {
        const std::uint32_t group = jobCount - start < 64 ? jobCount - start : 64;
        for (std::uint32_t index = 0; index < group; ++index) {
            jobs[index] = PCheckVisibleBoundsJob::create(shared);
            // None of this group is queued yet, so its jobs can go straight back. With 7000 bounds
            // in 70 jobs, a shortage in the second group leaves the first 64 jobs, 6400 bounds, in
            // the chain although the call reports an error.
            if (jobs[index] == nullptr) {
                for (std::uint32_t taken = 0; taken < index; ++taken) {
                    jobs[taken]->release();
                }
                logPrintf(3, "Visible bounds: no job for %u bounds\n", count);
                return ZE_RESULT_OUT_OF_MEMORY;
            }
        }
        for (std::uint32_t index = 0; index < group; ++index) {
            const std::uint32_t firstBounds = (start + index) * PCheckVisibleBoundsJob::kMaxBounds;
            const std::uint32_t left = count - firstBounds;
            PCheckVisibleBoundsJob* job = jobs[index];
            if (entries != nullptr) {
                job->m_entries = entries + firstBounds;
            } else {
                // Widened before the multiplication, as the byte offset can pass 32 bits.
                job->m_first = reinterpret_cast<const PMeshInstanceBounds*>(bytes + std::uint64_t{firstBounds} * stride);
            }
            job->m_count = left < PCheckVisibleBoundsJob::kMaxBounds ? left : PCheckVisibleBoundsJob::kMaxBounds;
            job->m_stride = stride;
            // The same offset as the job's input: the third job writes from output[200].
            job->m_output = output + firstBounds;
            submit(job);
        }
    }
    return ZE_RESULT_NO_ERROR;
}

// Makes one job per instance. Unless reserveOutputEntries came first, each takes a 32-byte ring
// block, half of it link.
PResult PVisibleBoundsCollector::addMeshInstances(PMeshInstanceBounds* const* entries, std::uint32_t count) {
    if (count == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    if (entries == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    const PCheckVisibleBoundsJobCommon shared = common();
    for (std::uint32_t index = 0; index < count; ++index) {
        if (entries[index] == nullptr) {
            continue;
        }
        PVisibleEntry* output = reserveOutput(1);
        PCheckVisibleBoundsJob* job = output != nullptr ? PCheckVisibleBoundsJob::create(shared) : nullptr;
        // Instances before this one stay in the chain, so an error leaves a partial add.
        if (job == nullptr) {
            logPrintf(3, "Visible bounds: no room for caster %u of %u\n", index, count);
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        job->m_first = entries[index];
        job->m_count = 1;
        job->m_stride = sizeof(PMeshInstanceBounds);
        job->m_output = output;
        submit(job);
    }
    return ZE_RESULT_NO_ERROR;
}

// Calling it again before collectVisible gives the same count: finished jobs are not waited for
// twice, and merging a gate or a box again changes nothing.
std::uint32_t PVisibleBoundsCollector::waitForJobs() {
    PThreadPool* pool = m_pool != nullptr ? m_pool : PThreadPool::getDefault();
    std::uint32_t visible = 0;
    PCheckVisibleBoundsJob* kept = nullptr;
    PCheckVisibleBoundsJob* keptLast = nullptr;
    PCheckVisibleBoundsJob* job = m_firstJob;
    while (job != nullptr) {
        PCheckVisibleBoundsJob* next = job->next();
        if (job->m_batch != ~0u && pool != nullptr) {
            pool->waitForJob(job);
            job->m_batch = ~0u;
        }
        // Empty jobs go now, because the merge reads a job's first entry without checking that
        // there is one.
        if (job->m_written == 0) {
            job->release();
        } else {
            visible += job->m_written;
            m_passGate |= job->m_passGate;
            if (m_clipBoxes) {
                for (int axis = 0; axis < 3; ++axis) {
                    const float low = job->m_clipMinimum[axis];
                    const float high = job->m_clipMaximum[axis];
                    // low != low holds only for a NaN, which leaves the running bound as it was.
                    m_clipMinimum[axis] = m_clipMinimum[axis] < low || low != low ? m_clipMinimum[axis] : low;
                    m_clipMaximum[axis] = m_clipMaximum[axis] > high || high != high ? m_clipMaximum[axis] : high;
                }
            }
            job->m_nextJob = nullptr;
            if (keptLast != nullptr) {
                keptLast->m_nextJob = job;
            } else {
                kept = job;
            }
            keptLast = job;
        }
        job = next;
    }
    m_firstJob = kept;
    m_lastJob = keptLast;
    // collectVisible appends the extra item without a test, so it counts as visible.
    return visible + (m_extraItem != nullptr ? 1u : 0u);
}

PVisibleRange PVisibleBoundsCollector::collectVisible(PMeshInstance** output, std::uint32_t capacity) {
    return collectVisible(output, capacity, nullptr);
}

// Consumes the results: jobs are drained and released even when output is null or full, so a
// second call finds only the extra item.
PVisibleRange PVisibleBoundsCollector::collectVisible(PMeshInstance** output, std::uint32_t capacity,
                                                      std::uint16_t* passes) {
    if (m_passTypeCount == 0 || output == nullptr) {
        passes = nullptr;
    }
    std::uint32_t written = 0;
    bool full = false;
    std::uint32_t jobCount = 0;
    for (PCheckVisibleBoundsJob* job = m_firstJob; job != nullptr; job = job->next()) {
        ++jobCount;
    }
    // A heap of the jobs' next entries, ordered by key and then by place in
    // the chain, gives the same list as scanning every job for each entry.
    PPreprocessRingBufferBlock* heapBlock =
        jobCount > 1 ? getPreprocessRingBuffer().allocate(jobCount * sizeof(PMergeHead)) : nullptr;
    // Null for a single job or when the ring gave no block; the scan further down then does the
    // merge.
    if (heapBlock != nullptr) {
        auto* heap = static_cast<PMergeHead*>(heapBlock->data());
        std::uint32_t size = 0;
        for (PCheckVisibleBoundsJob* job = m_firstJob; job != nullptr; job = job->next()) {
            // Nothing has been taken yet, so entry 0 is next; the position in the chain becomes
            // the tie-break.
            heap[size] = PMergeHead{job, job->m_output[0].m_key, size};
            ++size;
        }
        std::make_heap(heap, heap + size, laterHead);
        // Keys 1, 4 from one job and 2, 3 from another come out as 1, 2, 3, 4: once 1 is taken,
        // the first job's head becomes 4 and sinks below 2.
        while (size > 0) {
            PMergeHead& head = heap[0];
            PCheckVisibleBoundsJob* job = head.m_job;
            if (written < capacity && output != nullptr) {
                if (passes != nullptr) {
                    passes[written] = job->m_output[job->m_taken].m_passes;
                }
                output[written++] = job->m_output[job->m_taken].m_meshInstance;
            } else {
                full = true;
            }
            job->m_taken += 1;
            if (job->m_taken < job->m_written) {
                head.m_key = job->m_output[job->m_taken].m_key;
            } else {
                job->release();
                // The last head fills the gap; for the final job this copies heap[0] onto itself
                // and the loop ends.
                head = heap[--size];
            }
            siftTopDown(heap, size);
        }
        heapBlock->release();
        // Every job was released as it ran out, so the chain must not be followed again; null also
        // skips the scan below.
        m_firstJob = nullptr;
        m_lastJob = nullptr;
    }
    while (m_firstJob != nullptr) {
        PCheckVisibleBoundsJob* best = nullptr;
        PCheckVisibleBoundsJob* bestPrevious = nullptr;
        PCheckVisibleBoundsJob* previous = nullptr;
        for (PCheckVisibleBoundsJob* job = m_firstJob; job != nullptr; previous = job, job = job->next()) {
            // Strictly smaller: ties keep the job earlier in the chain.
            if (best == nullptr || job->m_output[job->m_taken].m_key < best->m_output[best->m_taken].m_key) {
                best = job;
                bestPrevious = previous;
            }
        }
        if (written < capacity && output != nullptr) {
            if (passes != nullptr) {
                passes[written] = best->m_output[best->m_taken].m_passes;
            }
            output[written++] = best->m_output[best->m_taken].m_meshInstance;
        } else {
            full = true;
        }
        best->m_taken += 1;
        if (best->m_taken >= best->m_written) {
            // The exhausted job is unlinked through the predecessor noted in the scan; without one
            // it was the first.
            if (bestPrevious != nullptr) {
                bestPrevious->m_nextJob = best->m_nextJob;
            } else {
                m_firstJob = best->next();
            }
            if (m_lastJob == best) {
                m_lastJob = bestPrevious;
            }
            best->release();
        }
    }
    // Done only now, as the merge reads its entries from the output blocks.
    releaseBlocks();
    // The extra item has no key, so it goes behind the merged entries and is the one dropped when
    // they fill the list.
    if (m_extraItem != nullptr) {
        if (written < capacity && output != nullptr) {
            if (passes != nullptr) {
                passes[written] = static_cast<std::uint16_t>(findDrawingPasses(m_extraItem, m_passTypes, m_passTypeCount));
                // The jobs' gates were merged in waitForJobs; this item has no job, so its gate is
                // added here.
                m_passGate |= findPassGate(*m_extraItem, m_passTypes, m_passTypeCount);
            }
            output[written++] = m_extraItem;
        } else {
            full = true;
        }
    }
    if (full) {
        logPrintf(1, "Visible bounds: the list holds %u entries; the rest is not drawn\n", capacity);
    }
    const PVisibilitySettings& settings = getVisibilitySettings();
    // Replaces the key order for the whole list, extra item included. output is not null here,
    // since written would then be 0.
    if ((settings.m_exclusionMask & kExclusionSortByDrawOrder) != 0 && settings.m_drawOrderReader != nullptr &&
        written > 1) {
        const PDrawOrderReader drawOrder = settings.m_drawOrderReader;
        sortByDrawOrder(output, passes, written, drawOrder, m_passTypes, m_passTypeCount);
    }
    if (written == 0) {
        return PVisibleRange{};
    }
    return PVisibleRange{output, output + written};
}

}  // namespace PRendering
}  // namespace Zizuz
