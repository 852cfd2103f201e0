// Merging octree subtrees that fit into one node again: the list of child
// blocks a merge releases, and the jobs that merge child subtrees in parallel.
#pragma once

#include <cstdint>

#include "engine/core/result.h"
#include "engine/core/worker_pool_job.h"

namespace Zizuz {

class PFixedBlockAllocator;

namespace PHierarchy {

class POctree;
class POctreeChildren;

// Child blocks a merge took out of its tree; they go back to the children
// pool on the thread that owns the pool, one at a time.
class POctreeReleasedBlocks {
public:
    POctreeReleasedBlocks() = default;
    // Frees the list's storage (not the blocks).
    ~POctreeReleasedBlocks();
    POctreeReleasedBlocks(const POctreeReleasedBlocks&) = delete;
    POctreeReleasedBlocks& operator=(const POctreeReleasedBlocks&) = delete;

    // Room for at least one more block (the list starts at capacity entries
    // and doubles); false when the heap cannot give it.
    bool reserveOne(std::uint32_t capacity);
    // After reserveOne.
    void add(POctreeChildren* block) { m_blocks[m_count++] = block; }
    // Gives every block of the pool back (after its children's blocks);
    // cluster blocks are dropped. The list is empty afterwards.
    void returnToPool();

    std::uint32_t count() const { return m_count; }

private:
    POctreeChildren** m_blocks = nullptr;
    std::uint32_t m_count = 0;
    std::uint32_t m_capacity = 0;
};

// Merges one child subtree (recursively) on a worker; the blocks it releases
// wait in the job for the submitting thread.
class PMergeOctreeNodesJob final : public PThreadPoolJob {
public:
    explicit PMergeOctreeNodesJob(POctree* node) : m_node(node) {}

    void execute(void* scratch, std::uint32_t scratchSize, std::uint32_t workerIndex) override;

    const char* m_name = "POctreeTraversalJob";
    POctree* m_node;
    PResult m_result = ZE_RESULT_NO_ERROR;
    POctreeReleasedBlocks m_released;
};

// The pool the merge jobs come from ("PMergeOctreeNodesJob", 100 per chunk),
// set up on first use.
PFixedBlockAllocator& getMergeOctreeNodesJobPool();
// Frees every chunk of the job pool (the hierarchy module's shutdown).
void releaseMergeOctreeNodesJobPool();

}  // namespace PHierarchy
}  // namespace Zizuz
