// Octree nodes: their reflection, insertion with splits, removal and the
// release of child blocks.
#include "engine/scene/octree.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <new>

#include "engine/core/data_member_registration.h"
#include "engine/core/fixed_block_allocator.h"
#include "engine/core/log.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/scene/octree_data.h"
#include "engine/scene/octree_links.h"
#include "engine/scene/utility_hierarchy.h"

namespace Zizuz {
namespace PHierarchy {
namespace {

// Keeps records in an octree whose leaves hold them in circular lists. insertObject follows the
// child that a record's cached position selects and splits a full leaf into eight children, placed
// in one block from a shared pool. Each node counts its own records and those of its whole
// subtree, so insertion, fallback and removal must adjust the counts along the entire path.
// releaseChildren hands blocks back from the bottom up and cuts the records' references to a node
// before it goes away.
static_assert(sizeof(POctreeChildren) <= kOctreeChildrenBlockSize, "a child block fits a pool block");
static_assert(alignof(POctreeChildren) <= kOctreeChildrenAlignment, "pool blocks are aligned for child blocks");

// Shared by all trees: the exchange lets one caller log the exhausted pool, and later failures
// stay silent.
std::atomic<bool> g_splitFailureReported{false};

bool constructBlankNode(void* objectStart) {
    ::new (objectStart) POctree();
    return true;
}

bool constructBlankChildren(void* objectStart) {
    ::new (objectStart) POctreeChildren();
    return true;
}

// Tests the centre alone; a record's extent may reach beyond the box.
bool outsideRootBox(const POctree& root, const Math::Vector3& point) {
    for (int axis = 0; axis < 3; ++axis) {
        if (std::fabs(point[axis] - root.m_center[axis]) > root.m_halfSize[axis] + kOctreeRootTolerance) {
            return true;
        }
    }
    return false;
}

}  // namespace

ZIZUZ_DEFINE_CLASS(POctree, PClassDescriptorWithoutDefaultConstructor, PBase, "POctree", &constructBlankNode)
void POctree::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(POctree, m_center, PClassMember::kFlagHidden);
    ZIZUZ_DATA_MEMBER(POctree, m_halfSize, PClassMember::kFlagHidden);
    ZIZUZ_DATA_MEMBER(POctree, m_maxRadius, PClassMember::kFlagHidden);
    ZIZUZ_DATA_MEMBER(POctree, m_level, PClassMember::kFlagHidden);
    ZIZUZ_DATA_MEMBER(POctree, m_maxLevel, PClassMember::kFlagHidden);
    ZIZUZ_DATA_MEMBER(POctree, m_objectsPerLevel, PClassMember::kFlagHidden);
    ZIZUZ_DATA_MEMBER(POctree, m_currentObjectCount, PClassMember::kFlagHidden);
    ZIZUZ_DATA_MEMBER(POctree, m_totalObjectCount, PClassMember::kFlagHidden);
    ZIZUZ_DATA_MEMBER(POctree, m_octreeChildren, PClassMember::kFlagHidden);
    ZIZUZ_DATA_MEMBER(POctree, m_octreeData, PClassMember::kFlagHidden);
    ZIZUZ_DATA_MEMBER(POctree, m_parent, PClassMember::kFlagHidden);
}

ZIZUZ_DEFINE_CLASS(POctreeChildren, PClassDescriptorWithoutDefaultConstructor, PBase, "POctreeChildren",
                   &constructBlankChildren)
void POctreeChildren::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(POctreeChildren, m_children, 0);
}

// Also detaches this node's own records, so records may outlive the tree.
POctree::~POctree() {
    releaseChildren();
}

void detachRecords(POctree& node) {
    POctreeData* head = node.m_octreeData;
    if (head == nullptr) {
        return;
    }
    // The list is a circle back to its head; a damaged one that closes
    // elsewhere is stopped by the walk's own cycle check (Brent's).
    const POctreeData* marker = nullptr;
    std::uint32_t power = 1;
    std::uint32_t length = 0;
    POctreeData* record = head;
    do {
        // A record that names another node as its owner keeps that owner.
        if (record->m_octree == &node) {
            record->m_octree = nullptr;
        }
        // The marker moves up after 1, 2, 4 and so on further steps, to records 1, 3 and 7. Once
        // the gap is as long as a loop that misses the head, the walk comes back to the marker and
        // ends.
        if (++length == power) {
            marker = record;
            power *= 2;
            length = 0;
        }
        record = record->m_next;
    } while (record != nullptr && record != head && record != marker);
}

// One bit per axis: 1 for x, 2 for y and 4 for z. A point on the centre goes to the upper half,
// and an axis without extent keeps its bit clear. Around the centre 0 the point (1, -1, 0) gives 1
// + 4 = 5. split places the children by the same bits.
std::uint32_t POctree::getChildIndex(const Math::Vector3& point) const {
    std::uint32_t index = 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (m_halfSize[axis] != 0.0f && point[axis] >= m_center[axis]) {
            index |= 1u << axis;
        }
    }
    return index;
}

void POctree::appendToList(POctreeData* record) {
    if (m_octreeData == nullptr) {
        record->m_prev = record;
        record->m_next = record;
        m_octreeData = record;
    } else {
        // In a circle the place before the head is the tail, so the list keeps its insertion
        // order.
        record->linkBefore(m_octreeData);
    }
    record->m_octree = this;
    // Only the node's own count changes here; the subtree counts are the caller's task.
    ++m_currentObjectCount;
}

// Places the record without regard to the leaf's capacity and cannot fail. It raises the subtree
// count of each node it passes, which a failed insertObject has taken back before.
void POctree::appendToLeafBelow(POctreeData* record) {
    POctree* node = this;
    ++node->m_totalObjectCount;
    while (node->hasChildren()) {
        node = &node->child(node->getChildIndex(record->m_cachedPosition));
        ++node->m_totalObjectCount;
    }
    node->appendToList(record);
}

// Only creates the children. The node still holds its records afterwards, and insertObject moves
// them down.
bool POctree::split() {
    PFixedBlockAllocator* pool = getOctreeChildrenPool();
    void* block = pool != nullptr ? pool->allocate() : nullptr;
    if (block == nullptr) {
        if (!g_splitFailureReported.exchange(true)) {
            logPrintf(3, "POctree::insertObject: the children pool has no block; a full leaf at level %u stays "
                         "unsplit\n", m_level);
        }
        return false;
    }
    auto* children = ::new (block) POctreeChildren();
    // Lets releaseChildren tell a pool block from one that must not go back to the pool.
    children->m_fromPool = true;
    m_octreeChildren = children;
    const Math::Vector3 childHalf = m_halfSize * 0.5f;
    for (std::uint32_t index = 0; index < 8; ++index) {
        POctree& node = children->m_children[index];
        Math::Vector3 offset;
        for (int axis = 0; axis < 3; ++axis) {
            // Half of the half size on either side of the centre: a node at 0 with half size 8
            // gets children at -4 and 4 with half size 4. Index 5 lies on the upper side in x and
            // z and on the lower side in y.
            offset[axis] = (index & (1u << axis)) != 0 ? 0.5f : -0.5f;
        }
        node.m_center = m_center + Math::mulPerElem(m_halfSize, offset);
        node.m_halfSize = childHalf;
        node.m_level = m_level + 1;
        node.m_parent = this;
        node.m_maxLevel = m_maxLevel;
        node.m_objectsPerLevel = m_objectsPerLevel;
    }
    return true;
}

PResult POctree::insertObject(POctreeData* record) {
    if (record == nullptr) {
        return ZE_RESULT_NULL_POINTER_ARGUMENT;
    }
    // Raised even for a record that is already placed or is refused below. Nothing here lowers it
    // again, so it is an upper bound.
    m_maxRadius = std::max(m_maxRadius, Math::length(record->getPlacedHalfSize()));
    // A record belongs to at most one node; inserting it again succeeds without counting it twice.
    if (record->m_octree != nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    // Only the root tests its box. Children take what it let through, including points within the
    // tolerance outside.
    if (m_level == 0 && outsideRootBox(*this, record->m_cachedPosition)) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    // Counted in advance; each failing path below takes it back, so the totals on the way up stay
    // right.
    ++m_totalObjectCount;
    if (hasChildren()) {
        if (child(getChildIndex(record->m_cachedPosition)).insertObject(record) != ZE_RESULT_NO_ERROR) {
            --m_totalObjectCount;
            return ZE_RESULT_INVALID_ARGUMENT;
        }
        return ZE_RESULT_NO_ERROR;
    }
    // A leaf at or past its depth limit never splits, so damaged levels
    // cannot make the split recurse without end.
    const bool keep = m_currentObjectCount < m_objectsPerLevel || m_level >= m_maxLevel ||
                      m_octreeData == nullptr ||
                      record->getBoundsWorldMatrix() == m_octreeData->getBoundsWorldMatrix();
    if (keep) {
        appendToList(record);
        return ZE_RESULT_NO_ERROR;
    }
    // Without children the full leaf keeps its list as it was, and the new record stays out of the
    // tree.
    if (!split()) {
        --m_totalObjectCount;
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    // The records move in list order. One whose child cannot take it (the
    // pool ran dry in a deeper split) goes to the leaf its centre selects,
    // so that no record drops out of the tree.
    POctreeData* head = m_octreeData;
    // The node becomes an inner node, so its list and own count are emptied before the records
    // move. Its subtree count stays, because they remain below it.
    m_octreeData = nullptr;
    m_currentObjectCount = 0;
    while (head != nullptr) {
        POctreeData* moving = head;
        // The successor is read before unlink changes the links; a record linked to itself is the
        // last one.
        head = moving->m_next != moving ? moving->m_next : nullptr;
        // insertObject treats a record with an owner as already placed, so the move counts on
        // unlink clearing that owner.
        moving->unlink();
        POctree& target = child(getChildIndex(moving->m_cachedPosition));
        if (target.insertObject(moving) != ZE_RESULT_NO_ERROR) {
            target.appendToLeafBelow(moving);
        }
    }
    // The new record comes last and may split the chosen child again when the moved ones have
    // filled it.
    if (child(getChildIndex(record->m_cachedPosition)).insertObject(record) != ZE_RESULT_NO_ERROR) {
        --m_totalObjectCount;
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    return ZE_RESULT_NO_ERROR;
}

// The level tests also bound the recursion. Each child must be one level deeper with the same
// maximum, so child blocks that lead back to themselves fail before the walk can run on without
// end.
bool hasSoundSubtree(const POctree& node) {
    if (node.m_maxLevel > kOctreeLevelLimit || node.m_level > node.m_maxLevel) {
        return false;
    }
    if (!node.hasChildren()) {
        return true;
    }
    for (const POctree& child : node.m_octreeChildren->m_children) {
        if (child.m_parent != &node || child.m_level != node.m_level + 1 || child.m_maxLevel != node.m_maxLevel ||
            !hasSoundSubtree(child)) {
            return false;
        }
    }
    return true;
}

// Works on the node the record names, whichever node it is called on. Emptied leaves are not
// merged back into their parent.
PResult POctree::removeObject(POctreeData* record) {
    POctree* node = record != nullptr ? record->m_octree : nullptr;
    // A count of 0 is refused because the decrement below would wrap.
    if (node == nullptr || node->m_currentObjectCount == 0) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    // A node has at most its level's count of ancestors; the bound keeps a
    // parent chain of a damaged record's node from running in a circle.
    std::uint32_t ancestors = 0;
    for (POctree* ancestor = node->m_parent; ancestor != nullptr && ancestors < kOctreeLevelLimit;
         ancestor = ancestor->m_parent, ++ancestors) {
        --ancestor->m_totalObjectCount;
    }
    // The head moves on before unlink, while the record's link to its successor still holds. A
    // record linked to itself leaves the list empty.
    if (node->m_octreeData == record) {
        node->m_octreeData = record->m_next != record ? record->m_next : nullptr;
    }
    if (--node->m_currentObjectCount == 0) {
        node->m_octreeData = nullptr;
    }
    --node->m_totalObjectCount;
    record->unlink();
    return ZE_RESULT_NO_ERROR;
}

void POctree::releaseChildren() {
    // Without the pool its blocks are gone already (the module stopped).
    PFixedBlockAllocator* pool = getOctreeChildrenPool();
    if (pool != nullptr && m_octreeChildren != nullptr && m_octreeChildren->m_fromPool) {
        POctreeChildren* block = m_octreeChildren;
        // Cleared before the block is destroyed, so this node does not point at children that are
        // being torn down.
        m_octreeChildren = nullptr;
        // The children's destructors release their own blocks first.
        block->~POctreeChildren();
        // Only after the destructor, which has returned the deeper blocks through each child's own
        // releaseChildren.
        pool->free(block);
    }
    // A block that did not come from the pool is only let go of, not destroyed.
    m_octreeChildren = nullptr;
    // The records of the dropped list stay linked to one another but in no
    // tree, so that their destruction later touches nothing of this node.
    detachRecords(*this);
    // After detachRecords, which finds the list through this pointer.
    m_octreeData = nullptr;
}

}  // namespace PHierarchy
}  // namespace Zizuz
