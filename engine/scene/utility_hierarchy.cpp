// The hierarchy module.
#include "engine/scene/utility_hierarchy.h"

#include <new>

#include "engine/core/fixed_block_allocator.h"
#include "engine/core/memory_base.h"
#include "engine/core/object_model.h"
#include "engine/scene/octree.h"
#include "engine/scene/octree_data.h"
#include "engine/scene/octree_merge.h"
#include "engine/scene/octree_world.h"

namespace Zizuz {
namespace PHierarchy {
namespace {

PFixedBlockAllocator* g_childrenPool = nullptr;

void releaseChildrenPool() {
    if (g_childrenPool == nullptr) {
        return;
    }
    g_childrenPool->~PFixedBlockAllocator();
    PMemoryBase::operator delete(g_childrenPool);
    g_childrenPool = nullptr;
}

}  // namespace

PResult PUtilityHierarchy::initialize() {
    PClassDescriptor* classes[] = {
        POctreeData::getStaticClassDescriptor(),
        POctree::getStaticClassDescriptor(),
        POctreeWorld::getStaticClassDescriptor(),
        POctreeChildren::getStaticClassDescriptor(),
    };
    initializeClasses(classes);
    // A second start-up without a shutdown keeps the pool it has: trees may
    // still hold blocks of it.
    if (g_childrenPool != nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    void* room = memAlignedAlloc(sizeof(PFixedBlockAllocator), alignof(PFixedBlockAllocator));
    if (room != nullptr) {
        g_childrenPool = ::new (room) PFixedBlockAllocator();
        g_childrenPool->initialize(kOctreeChildrenBlockSize, kOctreeChildrenBlocksPerChunk, kOctreeChildrenAlignment,
                                   "POctreeChildren");
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PUtilityHierarchy::terminate() {
    releaseChildrenPool();
    releaseMergeOctreeNodesJobPool();
    // The visibility jobs' pool ("PCheckVisibleBoundsJob") is released here too once those jobs exist.
    return ZE_RESULT_NO_ERROR;
}

PUtilityHierarchy& getUtilityHierarchy() {
    static PUtilityHierarchy module;
    return module;
}

PFixedBlockAllocator* getOctreeChildrenPool() {
    return g_childrenPool;
}

}  // namespace PHierarchy
}  // namespace Zizuz
