// Octree records: one object's place in an octree, linked into the circular
// list of the leaf that holds it, with the cached centre of its bounds.
#pragma once

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/vector_math.h"

namespace Zizuz {

class PWorldMatrix;

namespace PRendering {
class PMeshInstanceBounds;
}

namespace PHierarchy {

class POctree;

class POctreeData : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    // In no tree, linked to itself, centred on the bounds.
    explicit POctreeData(PRendering::PMeshInstanceBounds* bounds);
    // Leaves its list; the node's counts are left as they are.
    ~POctreeData();
    POctreeData(const POctreeData&) = delete;
    POctreeData& operator=(const POctreeData&) = delete;

    // The centre of the bounds' box, placed by their world matrix when they
    // have one. Records without bounds keep their centre.
    void updateCachedPosition();
    // The matrix of the bounds, null when there are none or no matrix.
    PWorldMatrix* getBoundsWorldMatrix() const;
    // Half the box's extent, and the same turned by the bounds' world matrix.
    Math::Vector3 getHalfSize() const;
    Math::Vector3 getPlacedHalfSize() const;
    // Joins the neighbours, links the record to itself and clears m_octree.
    void unlink();
    // Joins the list whose head is given, before the head (at the tail).
    void linkBefore(POctreeData* head);

    POctree* m_octree = nullptr;
    Math::Vector3 m_cachedPosition = Math::Vector3::zero();
    PRendering::PMeshInstanceBounds* m_bounds;
    POctreeData* m_prev;
    POctreeData* m_next;
};

}  // namespace PHierarchy
}  // namespace Zizuz
