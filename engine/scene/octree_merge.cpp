// Merging of octree subtrees, with one job per child subtree on the shared
// worker pool.
#include "engine/scene/octree_merge.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "engine/core/fixed_block_allocator.h"
#include "engine/core/worker_pool.h"
#include "engine/scene/octree.h"
#include "engine/scene/octree_data.h"
#include "engine/scene/utility_hierarchy.h"

namespace Zizuz {
namespace PHierarchy {
namespace {

constexpr std::uint32_t kMergeJobsPerChunk = 100;
constexpr std::uint32_t kMergeJobAlignment = 8;

PFixedBlockAllocator g_mergeJobPool;

// Entries for the first allocation of the list: a depth limit of 10 gives 80, and a limit of 0
// still gives 8.
std::uint32_t releasedListCapacity(const POctree& node) {
    return std::max<std::uint32_t>(node.m_maxLevel, 1) * 8;
}

// Queues the job, starting a full batch first; false when the pool takes no job.
bool queueMergeJob(PThreadPool& pool, PThreadPoolJob* job) {
    PResult result = pool.queueJob(job);
    // Only a full batch is worth a second try, after kick; on false the caller runs the job
    // itself.
    if (result == ZE_RESULT_RESOURCE_UNAVAILABLE) {
        pool.kick();
        result = pool.queueJob(job);
    }
    return result == ZE_RESULT_NO_ERROR;
}

}  // namespace

POctreeReleasedBlocks::~POctreeReleasedBlocks() {
    PMemoryBase::operator delete(m_blocks);
}

bool POctreeReleasedBlocks::reserveOne(std::uint32_t capacity) {
    if (m_count < m_capacity) {
        return true;
    }
    // The capacity argument counts only for the first allocation. A list that starts at 80 grows
    // to 160 when the 81st block needs room.
    const std::uint32_t grown = m_capacity == 0 ? std::max<std::uint32_t>(capacity, 1) : m_capacity * 2;
    auto** blocks = static_cast<POctreeChildren**>(memAlignedAlloc(std::uint64_t{grown} * sizeof(POctreeChildren*),
                                                                   alignof(POctreeChildren*)));
    // On failure the old array, its count and its capacity are still in place, so the blocks
    // listed so far can be returned.
    if (blocks == nullptr) {
        return false;
    }
    std::memset(blocks, 0, std::uint64_t{grown} * sizeof(POctreeChildren*));
    if (m_count != 0) {
        std::memcpy(blocks, m_blocks, std::uint64_t{m_count} * sizeof(POctreeChildren*));
    }
    PMemoryBase::operator delete(m_blocks);
    m_blocks = blocks;
    m_capacity = grown;
    return true;
}

void POctreeReleasedBlocks::returnToPool() {
    PFixedBlockAllocator* pool = getOctreeChildrenPool();
    for (std::uint32_t index = 0; index < m_count; ++index) {
        POctreeChildren* block = m_blocks[index];
        // Blocks that did not come from the pool must not be freed into it, so they are only
        // dropped from the list.
        if (pool == nullptr || block == nullptr || !block->m_fromPool) {
            continue;
        }
        for (POctree& child : block->m_children) {
            child.releaseChildren();
        }
        pool->free(block);
    }
    m_count = 0;
}

void PMergeOctreeNodesJob::execute(void*, std::uint32_t, std::uint32_t) {
    // The blocks stay in m_released because the children pool must not be used from a worker;
    // mergeNodes returns them after the wait.
    m_result = m_node->tryMergeNode(m_released, true);
}

PFixedBlockAllocator& getMergeOctreeNodesJobPool() {
    // A null name marks the pool as not yet set up. The check takes no lock; mergeNodes calls this
    // on the submitting thread, before it queues a job.
    if (g_mergeJobPool.m_name == nullptr) {
        g_mergeJobPool.initialize(sizeof(PMergeOctreeNodesJob), kMergeJobsPerChunk,
                                  std::max<std::uint32_t>(kMergeJobAlignment, alignof(PMergeOctreeNodesJob)),
                                  "PMergeOctreeNodesJob");
    }
    return g_mergeJobPool;
}

void releaseMergeOctreeNodesJobPool() {
    g_mergeJobPool.releaseAll();
}

PResult POctree::tryMergeNode(POctreeReleasedBlocks& released, bool recursive) {
    if (!hasChildren()) {
        return ZE_RESULT_NO_ERROR;
    }
    // Summed in 64 bits, so that nine 32-bit counts cannot wrap and pass as a small total.
    std::uint64_t records = m_currentObjectCount;
    bool leavesOnly = true;
    for (const POctree& each : m_octreeChildren->m_children) {
        leavesOnly = leavesOnly && !each.hasChildren();
        records += each.m_currentObjectCount;
    }
    // With m_objectsPerLevel at 4, children holding 2, 1 and 1 records merge, while a fifth record
    // anywhere among them prevents it. One child that has children of its own also prevents it.
    if (leavesOnly && records <= m_objectsPerLevel) {
        // Room is secured before any record moves, so running out of memory leaves this node and
        // its children as they were.
        if (!released.reserveOne(releasedListCapacity(*this))) {
            return ZE_RESULT_OUT_OF_MEMORY;
        }
        for (POctree& each : m_octreeChildren->m_children) {
            while (each.m_octreeData != nullptr) {
                POctreeData* moving = each.m_octreeData;
                // The head moves on before unlink, which points the record at itself and so loses
                // the next one. A record that is its own successor is the last, and the list ends.
                each.m_octreeData = moving->m_next != moving ? moving->m_next : nullptr;
                moving->unlink();
                appendToList(moving);
                if (each.m_currentObjectCount != 0) {
                    --each.m_currentObjectCount;
                }
            }
        }
        // The block is only listed, not freed: this call may have been reached from a child inside
        // that block, whose own call is still running and whose loop reads its members again.
        released.add(m_octreeChildren);
        m_octreeChildren = nullptr;
        // The parent is only examined on the way up: its own pass over its
        // children reaches the rest, so the subtrees below are not walked again.
        if (m_parent != nullptr) {
            m_parent->tryMergeNode(released, false);
        }
        return ZE_RESULT_NO_ERROR;
    }
    if (!recursive) {
        return ZE_RESULT_NO_ERROR;
    }
    // hasChildren is tested on each pass because a child that merges tries this node in turn. If
    // that succeeds, m_octreeChildren is null and child(index) would go through a null pointer.
    for (std::uint32_t index = 0; index < 8 && hasChildren(); ++index) {
        const PResult result = child(index).tryMergeNode(released, recursive);
        if (result != ZE_RESULT_NO_ERROR) {
            return result;
        }
    }
    return ZE_RESULT_NO_ERROR;
}

PResult POctree::mergeSubtree(bool recursive) {
    POctreeReleasedBlocks released;
    const PResult result = tryMergeNode(released, recursive);
    // Blocks already taken out of the tree go back even when a later merge
    // failed; nothing refers to them any more.
    released.returnToPool();
    return result;
}

void POctree::mergeNodes() {
    if (hasChildren()) {
        PThreadPool* workers = PThreadPool::getDefault();
        PFixedBlockAllocator& jobPool = getMergeOctreeNodesJobPool();
        PMergeOctreeNodesJob* jobs[8] = {};
        bool onWorkers[8] = {};
        std::uint32_t submitted = 0;
        for (std::uint32_t index = 0; index < 8; ++index) {
            // Detached, a merge inside the job goes no higher than the child.
            POctree& subtree = child(index);
            // Without this, a job could climb into this node and read or merge siblings that other
            // workers are still changing. It also keeps this node's child block in place until the
            // loop below restores the parents.
            subtree.m_parent = nullptr;
            void* room = jobPool.allocate();
            if (room == nullptr) {
                // Without memory for a job the subtree is merged at once on this thread, and its
                // blocks go straight back to the pool.
                subtree.mergeSubtree(true);
                continue;
            }
            auto* job = ::new (room) PMergeOctreeNodesJob(&subtree);
            onWorkers[submitted] = workers != nullptr && queueMergeJob(*workers, job);
            if (!onWorkers[submitted]) {
                job->execute(nullptr, 0, 0);
            }
            // Entries are packed by submission, not by child: if child 2 gets no job, child 3
            // takes jobs[2]. onWorkers uses the same index.
            jobs[submitted++] = job;
        }
        for (std::uint32_t index = 0; index < submitted; ++index) {
            PMergeOctreeNodesJob* job = jobs[index];
            // The wait has to come before the job's list is read and the job destroyed, as a
            // worker may still be writing to it. Jobs run on this thread are already done.
            if (onWorkers[index]) {
                workers->waitForJob(job);
            }
            // The pool has no lock: the jobs' blocks go back here, one at a time.
            job->m_released.returnToPool();
            job->~PMergeOctreeNodesJob();
            jobPool.free(job);
        }
        for (POctree& each : m_octreeChildren->m_children) {
            each.m_parent = this;
        }
    }
    // The children are merged and attached again by now, so one non-recursive pass is enough; when
    // this node merges, it goes on to the parent.
    mergeSubtree(false);
}

}  // namespace PHierarchy
}  // namespace Zizuz
