// The world-matrix pass and its jobs.
#include "engine/scene/world_matrix_update.h"

#include <emmintrin.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <new>

#include "engine/core/class_descriptor.h"
#include "engine/core/class_registration.h"
#include "engine/core/cluster_iterator.h"
#include "engine/core/instance_list.h"
#include "engine/core/log.h"
#include "engine/core/prefetch.h"
#include "engine/core/world.h"
#include "engine/core/worker_pool.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PScene {
namespace {

std::atomic<bool> g_inlineReported{false};

constexpr std::uint32_t kMatrixFloats = 16;
// Scratch a job needs to keep the world matrix of every node of its block.
constexpr std::uint32_t kBlockScratchBytes = kNodesPerWorldMatrixJob * (kMatrixFloats * sizeof(float) + 1);

// Stores the packed world transform unless the object already holds these
// bits: most of a scene stands still from one update to the next, and a line
// left unwritten is neither fetched for ownership nor written back. The
// columns come in registers; their bottom row is not read.
void storeWorldMatrix(PWorldMatrix& target, const __m128 (&columns)[4]) {
    __m128 groups[3];
    PMatrix4x3::packColumns(columns[0], columns[1], columns[2], columns[3], groups);
    float* const held = target.m_matrix.m_elements;
    __m128i same = _mm_set1_epi32(-1);
#pragma GCC unroll 3
    for (int group = 0; group < 3; ++group) {
        same = _mm_and_si128(same, _mm_cmpeq_epi32(_mm_castps_si128(groups[group]),
                                                   _mm_castps_si128(_mm_loadu_ps(held + 4 * group))));
    }
    if (_mm_movemask_epi8(same) != 0xFFFF) {
#pragma GCC unroll 3
        for (int group = 0; group < 3; ++group) {
            _mm_storeu_ps(held + 4 * group, groups[group]);
        }
    }
}

// The world matrices of a block of consecutive nodes. A node whose parent
// came earlier in the block starts from the parent's world matrix computed
// here instead of walking its chain again; a parent from elsewhere is walked
// once for all its children in a row (the many children of one root). The
// result is the same to the bit. The block's matrices are kept in the
// scratch when it has room, else only the previous node's.
void updateBlock(PNode* objects, std::uint32_t count, std::uint32_t stride, void* scratch, std::uint32_t scratchSize) {
    float* worlds = nullptr;
    std::uint8_t* computed = nullptr;
    if (scratch != nullptr && scratchSize >= kBlockScratchBytes && count <= kNodesPerWorldMatrixJob) {
        worlds = static_cast<float*>(scratch);
        computed = reinterpret_cast<std::uint8_t*>(worlds + std::uint64_t{kNodesPerWorldMatrixJob} * kMatrixFloats);
        std::memset(computed, 0, count);
    }
    const std::uintptr_t base = reinterpret_cast<std::uintptr_t>(objects);
    const PNode* previous = nullptr;
    PMatrix4 previousWorld;
    // The last parent walked from its root, and its world matrix.
    const PNode* walkedParent = nullptr;
    PMatrix4 walkedWorld;
    for (std::uint32_t index = 0; index < count; ++index) {
        PNode* node = reinterpret_cast<PNode*>(base + std::uintptr_t{index} * stride);
        if (node->m_worldMatrix == nullptr) {
            continue;
        }
        float* const world = computed != nullptr ? worlds + std::uint64_t{index} * kMatrixFloats : previousWorld.m_elements;
        const PNode* parent = node->m_parent;
        __m128 columns[4];
        if (parent == nullptr) {
            const float* const local = node->m_localMatrix.m_elements;
#pragma GCC unroll 4
            for (int column = 0; column < 4; ++column) {
                columns[column] = _mm_loadu_ps(local + 4 * column);
            }
        } else {
            const float* parentWorld = nullptr;
            const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(parent) - base;
            if (computed != nullptr) {
                if (offset < std::uintptr_t{index} * stride && offset % stride == 0 && computed[offset / stride] != 0) {
                    parentWorld = worlds + offset / stride * kMatrixFloats;
                }
            } else if (parent == previous) {
                parentWorld = previousWorld.m_elements;
            }
            if (parentWorld == nullptr) {
                if (parent != walkedParent) {
                    parent->computeWorldMatrix(walkedWorld);
                    walkedParent = parent;
                }
                parentWorld = walkedWorld.m_elements;
            }
            multiplyAffineColumns(parentWorld, node->m_localMatrix.m_elements, columns);
        }
        // Kept for the children to come: a product reads no bottom row, so
        // the columns are kept as they are.
#pragma GCC unroll 4
        for (int column = 0; column < 4; ++column) {
            _mm_storeu_ps(world + 4 * column, columns[column]);
        }
        storeWorldMatrix(*node->m_worldMatrix, columns);
        if (computed != nullptr) {
            computed[index] = 1;
        } else {
            previous = node;
        }
    }
}

void updateInline(PNode* objects, std::uint32_t count, std::uint32_t stride) {
    alignas(16) unsigned char scratch[kBlockScratchBytes];
    updateBlock(objects, count, stride, scratch, sizeof scratch);
}

// Stands for the last job queued when the pass waits: the job itself lives
// in a ring block that it gives back as it ends, so its batch number is
// copied while the job is still queued and not yet started.
class PBatchMarker final : public PThreadPoolJob {
public:
    void execute(void*, std::uint32_t, std::uint32_t) override {}
};

// Jobs per worker queued before the first batch is started.
constexpr std::uint32_t kEarlyJobsPerWorker = 2;
// Each batch a pass starts is this many times the one before, up to
// kMaxJobsPerWorkerInBatch a worker (and the pool's capacity). This thread
// queues a job in about 0.13 us and eight workers run one in about 0.18 us
// between them, so the workers wait at each start for the jobs queued after
// the last one: with fourfold growth all eight stood idle for 4 to 10 us
// before the third batch of every pass (100,000 nodes), with twofold for
// 1 to 5 us; together 22 against 30 us a worker and pass.
constexpr std::uint32_t kBatchGrowth = 2;
// Each batch costs every worker about a microsecond between its last job of
// one and its first of the next: with 32 a worker, eight workers took 5%
// longer over 100,000 nodes than with 64.
constexpr std::uint32_t kMaxJobsPerWorkerInBatch = 64;
// Job blocks taken from the ring in one request.
constexpr std::uint32_t kJobsPerRingRequest = 16;

struct PPass {
    PPass(PThreadPool* pool, PPreprocessRingBuffer& ring)
        : m_pool(pool), m_ring(ring), m_kickAt(pool->m_workerCount * kEarlyJobsPerWorker) {}

    PThreadPool* m_pool;
    PPreprocessRingBuffer& m_ring;
    PBatchMarker m_lastBatch;
    // Jobs that went to the pool, and those this thread ran itself.
    std::uint32_t m_queued = 0;
    std::uint32_t m_ranHere = 0;
    // A pass of many jobs starts them in growing batches, so the workers
    // work while this thread queues the rest (a large scene queues a
    // thousand). With one early batch and then all the rest, the workers ran
    // out of work while the rest was queued, and those that fell asleep
    // meanwhile woke too late to share the big batch.
    std::uint32_t m_kickAt;
    // Jobs in the batch being filled.
    std::uint32_t m_inBatch = 0;

    // Returns when every job has run.
    void finish() {
        // The ring's scan does not follow requests of many blocks: the pass
        // takes its released blocks back itself.
        m_ring.reclaim();
        if (m_queued != 0) {
            m_pool->waitForJob(&m_lastBatch);
        }
    }

    // Starts the batch being filled.
    void startBatch() {
        m_pool->kick();
        m_inBatch = 0;
    }

    // The ring is about to wait for blocks to be released: the jobs of the
    // batch being filled must run, or it would wait on its newest blocks for
    // ever.
    static void beforeRingWait(void* pass) { static_cast<PPass*>(pass)->startBatch(); }

    // Queues a job; true when the pool took it. A full pool is started and
    // the job queued into the next batch.
    bool queue(PThreadPoolJob* job) {
        PResult result = m_pool->queueJob(job);
        if (result == ZE_RESULT_RESOURCE_UNAVAILABLE) {
            m_pool->kick();
            result = m_pool->queueJob(job);
        }
        return result == ZE_RESULT_NO_ERROR;
    }

    void queueToPool(PUpdateLocalMatrixJob* job) {
        if (!queue(job)) {
            job->execute(nullptr, 0, 0);
            ++m_ranHere;
            return;
        }
        // A new batch number: the batch was started elsewhere (it became
        // full, or the ring waited for space).
        if (m_queued != 0 && job->m_batch != m_lastBatch.m_batch) {
            m_inBatch = 0;
        }
        m_lastBatch.m_batch = job->m_batch;
        ++m_queued;
        if (++m_inBatch == m_kickAt) {
            startBatch();
            m_kickAt = std::min({m_kickAt * kBatchGrowth, m_pool->m_workerCount * kMaxJobsPerWorkerInBatch,
                                 m_pool->m_jobCapacity});
        }
    }

    // Builds the job of the next taken nodes in the granted block and queues it.
    void startJob(PPreprocessRingBufferBlock* block, PNode* objects, std::uint32_t taken, std::uint32_t stride) {
        queueToPool(::new (block->data()) PUpdateLocalMatrixJob(block, objects, taken, stride));
    }

    // The run's blocks come from the ring several at a time: each request
    // holds its lock, and its fences waited for the stores of the job built
    // just before, which went to lines the workers last wrote. One request a
    // job took the calling thread about as long as eight workers took for the
    // whole pass.
    void processBlock(PNode* objects, std::uint32_t count, std::uint32_t stride) {
        while (count > 0) {
            const std::uint32_t jobs = (count + kNodesPerWorldMatrixJob - 1) / kNodesPerWorldMatrixJob;
            PPreprocessRingBufferBlock* blocks[kJobsPerRingRequest];
            const std::uint32_t granted = m_ring.allocateMany(sizeof(PUpdateLocalMatrixJob),
                                                              std::min(jobs, kJobsPerRingRequest), blocks,
                                                              &beforeRingWait, this);
            if (granted == 0 && !g_inlineReported.exchange(true)) {
                logPrintf(1, "updateWorldMatrices: the preprocess ring buffer gives no job storage; nodes are "
                             "updated on the calling thread\n");
            }
            for (std::uint32_t job = 0; job < std::max(granted, 1u); ++job) {
                const std::uint32_t taken = std::min(count, kNodesPerWorldMatrixJob);
                if (granted == 0) {
                    updateInline(objects, taken, stride);
                } else {
                    startJob(blocks[job], objects, taken, stride);
                }
                count -= taken;
                objects = reinterpret_cast<PNode*>(reinterpret_cast<unsigned char*>(objects) + std::uint64_t{taken} * stride);
            }
        }
    }

    // Cuts the list into runs of consecutive live instances.
    void processList(PInstanceList* list) {
        PClusterObjectIterator iterator;
        if (instanceListIteratorBegin(iterator, list) == nullptr) {
            return;
        }
        const std::uint32_t stride = list->instanceSize();
        while (iterator.m_remaining > 0) {
            std::int32_t length = iterator.m_nextFree > iterator.m_index ? iterator.m_nextFree - iterator.m_index
                                                                         : iterator.m_remaining;
            length = std::min(length, iterator.m_remaining);
            processBlock(static_cast<PNode*>(iterator.object()), static_cast<std::uint32_t>(length), stride);
            iterator.m_index += length;
            iterator.m_remaining -= length;
            iterator.m_current += std::uint64_t(length) * stride;
            if (iterator.m_remaining > 0 && iterator.m_index == iterator.m_nextFree) {
                iterator.skipFreeSlots();
            }
        }
    }
};

// Calls visit with each instance list of nodes of the world that holds live
// nodes: the lists of the node class and its subclasses follow its entry in
// the ring up to the next entry that is not deeper.
template <class Visit>
void forEachNodeList(PWorld& world, Visit&& visit) {
    PClassDescriptor* nodeClass = PNode::getStaticClassDescriptor();
    PWorldClassEntry* entry = world.getClassEntry(nodeClass);
    if (entry == nullptr) {
        return;
    }
    PWorldClassEntry* const entries = world.m_classEntries.begin();
    PWorldClassEntry* const entriesEnd = world.m_classEntries.end();
    PWorldLink* const head = &entries[0].m_ring;
    const std::uint32_t ringOffset = ZIZUZ_OFFSET_OF(PWorldClassEntry, m_ring);
    for (PWorldLink* link = entry->m_ring.m_next; link != head; link = link->m_next) {
        auto* asEntry = reinterpret_cast<PWorldClassEntry*>(reinterpret_cast<unsigned char*>(link) - ringOffset);
        if (asEntry >= entries && asEntry < entriesEnd) {
            if (asEntry->m_depth <= entry->m_depth) {
                break;
            }
            continue;
        }
        PInstanceList* list = PInstanceList::fromWorldLink(link);
        if (list->m_live != 0 && PClassDescriptor::derivesFrom(list->m_class, nodeClass)) {
            visit(list);
        }
    }
}

}  // namespace

void PUpdateLocalMatrixJob::execute(void* scratch, std::uint32_t scratchSize, std::uint32_t) {
    // The release at the end writes the ring block's line, which the filling
    // thread wrote last: claimed now, it comes over while the nodes are
    // updated, and the pool's next locked claim does not wait for it.
    if (m_ringBlock != nullptr) {
        prefetchForWrite(m_ringBlock);
    }
    updateBlock(m_objects, m_count, m_stride, scratch, scratchSize);
    releaseRingBlock();
}

void updateWorldMatrices(PWorld& world) {
    updateWorldMatrices(world, *PThreadPool::getDefault());
}

void updateWorldMatrices(PWorld& world, PThreadPool& pool) {
    PPass pass(&pool, getPreprocessRingBuffer());
    forEachNodeList(world, [&pass](PInstanceList* list) { pass.processList(list); });
    pass.finish();
}

std::uint32_t updateWorldMatrices(PInstanceList& list, PThreadPool& pool) {
    PPass pass(&pool, getPreprocessRingBuffer());
    pass.processList(&list);
    pass.finish();
    return pass.m_queued + pass.m_ranHere;
}

}  // namespace PScene
}  // namespace Zizuz
