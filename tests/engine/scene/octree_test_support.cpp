// Shared by the octree tests.
#include "tests/engine/scene/octree_test_support.h"

#include <cmath>

#include "engine/core/fixed_block_allocator.h"
#include "engine/scene/utility_hierarchy.h"
#include "tests/engine/scene/scene_geometry_test_support.h"

namespace ZizuzTest {

using Zizuz::Math::Vector3;
using Zizuz::PHierarchy::POctree;
using Zizuz::PHierarchy::POctreeData;

void OctreeTest::SetUp() {
    // The scene geometry support has to be running before the hierarchy is initialized. Derived
    // fixtures call this SetUp first and only then set up their root.
    ensureSceneGeometryTestsStarted();
    ASSERT_EQ(Zizuz::PHierarchy::getUtilityHierarchy().initialize(), Zizuz::ZE_RESULT_NO_ERROR);
}

void OctreeTest::TearDown() {
    // The records go first, while the hierarchy and the boxes and matrices they refer to still
    // exist.
    m_records.clear();
    Zizuz::PHierarchy::getUtilityHierarchy().terminate();
}

POctreeData& OctreeTest::record(const Vector3& centre, Zizuz::PWorldMatrix* matrix, float size) {
    // The containers are deques because adding at the end does not move existing elements.
    // Pointers between matrices, boxes and records, and the references handed to the tests, stay
    // valid as more are made.
    Zizuz::PRendering::PMeshInstanceBounds& bounds = m_bounds.emplace_back();
    bounds.m_worldMatrix = matrix;
    for (int axis = 0; axis < 3; ++axis) {
        bounds.m_size[axis] = size;
    }
    POctreeData& made = m_records.emplace_back(&bounds);
    // The position depends on the size, so the box is moved only after its sizes are set.
    moveTo(made, centre);
    return made;
}

POctreeData& OctreeTest::inserted(POctree& root, const Vector3& centre, float size) {
    // A fresh matrix makes each record an object of its own, so leaves split as soon as their
    // capacity is exceeded.
    POctreeData& made = record(centre, matrix(), size);
    EXPECT_EQ(root.insertObject(&made), Zizuz::ZE_RESULT_NO_ERROR);
    return made;
}

Zizuz::PWorldMatrix* OctreeTest::matrix(const Zizuz::Math::Matrix4& transform) {
    Zizuz::PWorldMatrix& made = m_matrices.emplace_back();
    made.setMatrix(transform);
    return &made;
}

void OctreeTest::moveTo(POctreeData& record, const Vector3& centre) {
    for (int axis = 0; axis < 3; ++axis) {
        // The box is stored by its lower corner: a size of 0.1 centred on 0.5 starts at 0.45.
        record.m_bounds->m_min[axis] = centre[axis] - record.m_bounds->m_size[axis] * 0.5f;
    }
    // The tree is not told about the move. A record that is in a tree stays in its old node until
    // an update sorts it again.
    record.updateCachedPosition();
}

// Sets only the box and the limits. Children, records and counts are left alone, so the root
// passed in has to be empty.
void OctreeTest::makeRoot(POctree& root, const Vector3& centre, const Vector3& halfSize,
                          std::uint32_t objectsPerLevel, std::uint32_t maxLevel) {
    root.m_center = centre;
    root.m_halfSize = halfSize;
    root.m_objectsPerLevel = objectsPerLevel;
    root.m_maxLevel = maxLevel;
}

std::uint32_t usedChildBlocks() {
    Zizuz::PFixedBlockAllocator* pool = Zizuz::PHierarchy::getOctreeChildrenPool();
    // Without a pool there are no blocks to count.
    if (pool == nullptr) {
        return 0;
    }
    std::uint32_t elements = 0;
    for (Zizuz::PFixedBlockChunk* chunk = pool->m_chunks; chunk != nullptr; chunk = chunk->m_next) {
        elements += chunk->m_count;
    }
    // A free block stores the pointer to the next free one in its first bytes. Taking the free
    // blocks from the total of all chunks leaves those in use: 16 blocks with 13 free means 3.
    for (void* free = pool->m_freeList; free != nullptr; free = *static_cast<void**>(free)) {
        --elements;
    }
    return elements;
}

std::uint32_t expectConsistentTree(POctree& node) {
    std::uint32_t listed = 0;
    if (node.m_octreeData != nullptr) {
        POctreeData* entry = node.m_octreeData;
        // The list is a ring, so the walk ends on returning to its head. The bound on the count
        // also ends it for broken links: at most one entry beyond the stored count is visited, and
        // the comparison after the loop then fails.
        do {
            EXPECT_EQ(entry->m_octree, &node);
            EXPECT_EQ(entry->m_next->m_prev, entry);
            for (int axis = 0; axis < 3; ++axis) {
                // The same tolerance that the root grants on insertion applies at each level,
                // since a record just outside the root's edge also sticks out of the child that
                // holds it.
                EXPECT_LE(std::fabs(entry->m_cachedPosition[axis] - node.m_center[axis]),
                          node.m_halfSize[axis] + Zizuz::PHierarchy::kOctreeRootTolerance)
                    << "axis " << axis << " at level " << node.m_level;
            }
            ++listed;
            entry = entry->m_next;
        } while (entry != node.m_octreeData && listed <= node.m_currentObjectCount);
    }
    EXPECT_EQ(listed, node.m_currentObjectCount) << "level " << node.m_level;
    // The total is built from the records actually found, so a wrong stored count is reported
    // instead of being passed upwards.
    std::uint32_t total = listed;
    if (node.hasChildren()) {
        EXPECT_EQ(listed, 0u) << "records live only in leaves";
        for (std::uint32_t index = 0; index < 8; ++index) {
            POctree& child = node.child(index);
            EXPECT_EQ(child.m_parent, &node);
            EXPECT_EQ(child.m_level, node.m_level + 1);
            total += expectConsistentTree(child);
        }
    }
    EXPECT_EQ(total, node.m_totalObjectCount) << "level " << node.m_level;
    return total;
}

}  // namespace ZizuzTest
