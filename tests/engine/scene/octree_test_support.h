// Shared by the octree tests: the hierarchy module started around each test,
// records over boxes of their own, and a check of a tree's invariants.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>

#include "engine/core/vector_math.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/octree.h"
#include "engine/scene/octree_data.h"
#include "engine/serialization/world_matrix.h"

namespace ZizuzTest {

class OctreeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A record of a box of the size centred on the point (in the space of the
    // matrix, when one is given); not in a tree.
    Zizuz::PHierarchy::POctreeData& record(const Zizuz::Math::Vector3& centre, Zizuz::PWorldMatrix* matrix = nullptr,
                                           float size = 0.0f);
    // A record with a world matrix of its own, inserted into the root.
    Zizuz::PHierarchy::POctreeData& inserted(Zizuz::PHierarchy::POctree& root, const Zizuz::Math::Vector3& centre,
                                             float size = 0.0f);
    // A world matrix of the test, holding the transform.
    Zizuz::PWorldMatrix* matrix(const Zizuz::Math::Matrix4& transform = Zizuz::Math::Matrix4::identity());
    // Moves the record's box so that its centre is at the point.
    static void moveTo(Zizuz::PHierarchy::POctreeData& record, const Zizuz::Math::Vector3& centre);

    // A root over the box with the limits.
    static void makeRoot(Zizuz::PHierarchy::POctree& root, const Zizuz::Math::Vector3& centre,
                         const Zizuz::Math::Vector3& halfSize, std::uint32_t objectsPerLevel = 1,
                         std::uint32_t maxLevel = 10);

    std::deque<Zizuz::PWorldMatrix> m_matrices;
    std::deque<Zizuz::PRendering::PMeshInstanceBounds> m_bounds;
    std::deque<Zizuz::PHierarchy::POctreeData> m_records;
};

// Blocks of the children pool in use.
std::uint32_t usedChildBlocks();
// Checks every invariant of the subtree (counts against lists, records only
// in leaves, links, parents, every record inside its node's box) and returns
// the records found.
std::uint32_t expectConsistentTree(Zizuz::PHierarchy::POctree& node);

}  // namespace ZizuzTest
