// Octree records and their reflection.
#include "engine/scene/octree_data.h"

#include <new>

#include "engine/core/data_member_registration.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/scene/octree.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PHierarchy {
namespace {

// The blank record refers to the default bounds; none means no blank record.
bool constructBlankRecord(void* objectStart) {
    auto* bounds = static_cast<PRendering::PMeshInstanceBounds*>(
        PClassDescriptor::getDefaultInstance(PRendering::PMeshInstanceBounds::getStaticClassDescriptor()));
    if (bounds == nullptr) {
        return false;
    }
    ::new (objectStart) POctreeData(bounds);
    return true;
}

Math::Vector3 vectorOf(const float (&values)[3]) {
    return {values[0], values[1], values[2]};
}

}  // namespace

// POctreeData has no default constructor, as its only constructor takes the bounds, so the class
// is registered with the callback that builds a blank record.
ZIZUZ_DEFINE_CLASS(POctreeData, PClassDescriptorWithoutDefaultConstructor, PBase, "POctreeData",
                   &constructBlankRecord)
void POctreeData::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(POctreeData, m_octree, PClassMember::kFlagHidden);
    ZIZUZ_DATA_MEMBER(POctreeData, m_cachedPosition, PClassMember::kFlagHidden);
    ZIZUZ_DATA_MEMBER(POctreeData, m_bounds, PClassMember::kFlagHidden);
    ZIZUZ_DATA_MEMBER(POctreeData, m_prev, PClassMember::kFlagHidden);
    ZIZUZ_DATA_MEMBER(POctreeData, m_next, PClassMember::kFlagHidden);
}

// A record starts as a ring of one, so linking and unlinking need no separate case for a record
// without neighbours.
POctreeData::POctreeData(PRendering::PMeshInstanceBounds* bounds) : m_bounds(bounds), m_prev(this), m_next(this) {
    updateCachedPosition();
}

POctreeData::~POctreeData() {
    // Taken out as removeObject does, so that the node's head and the counts
    // up to the root never keep a record that is gone.
    if (m_octree != nullptr) {
        POctree::removeObject(this);
    }
    // Changes nothing for a record already linked to itself; it matters for one that still has
    // neighbours while m_octree is null.
    unlink();
}

PWorldMatrix* POctreeData::getBoundsWorldMatrix() const {
    return m_bounds != nullptr ? m_bounds->m_worldMatrix : nullptr;
}

// m_size is the full extent: a size of (4, 2, 6) gives (2, 1, 3).
Math::Vector3 POctreeData::getHalfSize() const {
    return m_bounds != nullptr ? vectorOf(m_bounds->m_size) * 0.5f : Math::Vector3::zero();
}

Math::Vector3 POctreeData::getPlacedHalfSize() const {
    const Math::Vector3 half = getHalfSize();
    const PWorldMatrix* placement = getBoundsWorldMatrix();
    if (placement == nullptr) {
        return half;
    }
    const PMatrix4x3& matrix = placement->getMatrix();
    return matrix.getColumn0() * half.getX() + matrix.getColumn1() * half.getY() + matrix.getColumn2() * half.getZ();
}

// The value is a snapshot, so this must run again after the bounds or their matrix change. A
// minimum of (1, 0, 0) and a size of (4, 2, 2) give the centre (3, 1, 1); a matrix that only
// translates by (10, 0, 0) makes it (13, 1, 1).
void POctreeData::updateCachedPosition() {
    if (m_bounds == nullptr) {
        return;
    }
    const Math::Vector3 centre = vectorOf(m_bounds->m_min) + vectorOf(m_bounds->m_size) * 0.5f;
    const PWorldMatrix* placement = m_bounds->m_worldMatrix;
    if (placement == nullptr) {
        m_cachedPosition = centre;
        return;
    }
    const PMatrix4x3& matrix = placement->getMatrix();
    m_cachedPosition = matrix.getColumn0() * centre.getX() + matrix.getColumn1() * centre.getY() +
                       matrix.getColumn2() * centre.getZ() + matrix.getTranslation();
}

// Neither the node's head nor its counts are touched here, so a caller that unlinks the head has
// to move m_octreeData on first, as tryMergeNode does.
void POctreeData::unlink() {
    // Links of a damaged record may be missing; only present neighbours are joined.
    if (m_prev != nullptr && m_prev != this) {
        m_prev->m_next = m_next;
    }
    if (m_next != nullptr && m_next != this) {
        m_next->m_prev = m_prev;
    }
    // Reset only after the neighbours are joined, since both joins read these links.
    m_prev = this;
    m_next = this;
    m_octree = nullptr;
}

// The head must not be null and the record must be in no list, because its old links are
// overwritten. With a single record A in the list, A is also the tail, so both links of A end up
// at the new record. m_octree is left for the caller to set.
void POctreeData::linkBefore(POctreeData* head) {
    POctreeData* tail = head->m_prev != nullptr ? head->m_prev : head;
    m_prev = tail;
    m_next = head;
    tail->m_next = this;
    head->m_prev = this;
}

}  // namespace PHierarchy
}  // namespace Zizuz
