// The hierarchy module: at engine start-up it registers the octree classes and
// creates the pool from which the octree takes its child records; at
// shutdown it frees that pool and the octree jobs' pool.
#pragma once

#include <cstdint>

#include "engine/core/utility.h"

namespace Zizuz {

class PFixedBlockAllocator;

namespace PHierarchy {

// The shape of the octree child-record pool.
constexpr std::uint32_t kOctreeChildrenBlockSize = 648;
constexpr std::uint32_t kOctreeChildrenBlocksPerChunk = 10;
constexpr std::uint32_t kOctreeChildrenAlignment = 8;

class PUtilityHierarchy : public PUtility {
public:
    PUtilityHierarchy() : PUtility("Hierarchy") {}
    // Registers POctreeData, POctree, POctreeWorld and POctreeChildren, then
    // creates the children pool (none when the heap cannot hold the pool
    // object); 0.
    PResult initialize() override;
    // Frees every chunk of the children pool and the pool itself, then the
    // chunks of the merge jobs' pool; 0.
    PResult terminate() override;
};

// The module object that the start-up table links.
PUtilityHierarchy& getUtilityHierarchy();
// The pool of octree child records, null outside start-up and shutdown.
PFixedBlockAllocator* getOctreeChildrenPool();

}  // namespace PHierarchy
}  // namespace Zizuz
