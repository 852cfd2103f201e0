// Octree nodes and their blocks of eight children: the loose spatial tree
// that sorts object records by the centres of their bounds.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/core/vector_math.h"

namespace Zizuz {
namespace PHierarchy {

class POctreeChildren;
class POctreeData;
class POctreeReleasedBlocks;

class POctree : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    POctree() = default;
    // Releases the children (releaseChildren).
    ~POctree();
    POctree(const POctree&) = delete;
    POctree& operator=(const POctree&) = delete;

    // Bit 0 for +x, bit 1 for +y, bit 2 for +z: set when the point is at or
    // above the centre on an axis whose half size is not 0.
    std::uint32_t getChildIndex(const Math::Vector3& point) const;
    // Sorts the record into this subtree, splitting a full leaf. 0 also when
    // the record is already in a tree; 5 outside a root's box or when a child
    // refuses it; 13 when this node cannot get a child block.
    PResult insertObject(POctreeData* record);
    // Takes the record out of its node; 5 when it is in no tree.
    static PResult removeObject(POctreeData* record);
    // On a root: refreshes the record's centre and moves it from the root
    // when it left its node's box. 5 when it is in no tree or left the root.
    PResult updateObject(POctreeData* record);
    // On a root: updateObject for every record of the tree, each once.
    void updateObjects();
    // Gives a pool block of children back (after their own blocks); the node
    // ends with no children and no list either way.
    void releaseChildren();
    // Merges the subtrees below that fit into one node again, the eight child
    // subtrees in parallel on the shared worker pool, then this node.
    void mergeNodes();
    // Merges this node (and, when recursive, the subtrees below it) and gives
    // the released child blocks back to the pool.
    PResult mergeSubtree(bool recursive);
    // Merges the node's children into it when they are leaves whose records
    // fit, then tries its parent; when recursive and not mergeable, tries the
    // children. Released blocks go to the list; 13 when the list cannot grow.
    PResult tryMergeNode(POctreeReleasedBlocks& released, bool recursive);

    bool hasChildren() const { return m_octreeChildren != nullptr; }
    POctree& child(std::uint32_t index);

    Math::Vector3 m_center = Math::Vector3::zero();
    Math::Vector3 m_halfSize = Math::Vector3::zero();
    // The largest bounding radius seen by insertions through this node.
    float m_maxRadius = 0.0f;
    std::uint32_t m_level = 0;
    // Nodes at this depth no longer split.
    std::uint32_t m_maxLevel = 10;
    // Records a leaf holds before it splits.
    std::uint32_t m_objectsPerLevel = 1;
    // Records in this node's own list, and in its subtree.
    std::uint32_t m_currentObjectCount = 0;
    std::uint32_t m_totalObjectCount = 0;
    POctreeChildren* m_octreeChildren = nullptr;
    // Head of the circular record list.
    POctreeData* m_octreeData = nullptr;
    POctree* m_parent = nullptr;

private:
    // Makes this leaf a node with eight children from the pool; false when
    // the pool has no block.
    bool split();
    // Puts the record into the leaf below this node that its centre selects,
    // whatever that leaf holds, counting it on the way.
    void appendToLeafBelow(POctreeData* record);
    // Joins the record to the tail of this node's list.
    void appendToList(POctreeData* record);
};

class POctreeChildren : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    POctreeChildren() = default;

    // Set when the block came from the children pool and goes back to it;
    // blocks loaded from a cluster belong to their cluster.
    bool m_fromPool = false;
    // Child i covers the octant that getChildIndex names i.
    POctree m_children[8];
};

inline POctree& POctree::child(std::uint32_t index) {
    return m_octreeChildren->m_children[index];
}

// The tolerance by which a record may lie beyond a root's box.
constexpr float kOctreeRootTolerance = 2.3841858e-7f;

}  // namespace PHierarchy
}  // namespace Zizuz
