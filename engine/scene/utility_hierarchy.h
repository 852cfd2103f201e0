// The hierarchy module: at engine start-up it creates the pool from which the
// octree takes its child records, and frees it at shutdown.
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
    // Creates the children pool (none when the heap cannot hold the pool
    // object); 0.
    PResult initialize() override;
    // Frees every chunk of the pool and the pool itself; 0.
    PResult terminate() override;
};

// The module object that the start-up table links.
PUtilityHierarchy& getUtilityHierarchy();
// The pool of octree child records, null outside start-up and shutdown.
PFixedBlockAllocator* getOctreeChildrenPool();

}  // namespace PHierarchy
}  // namespace Zizuz
