// Meshes: the loadable description of a model's geometry, its segments,
// the skeleton data that skinned segments need (bind matrices, joint bounds,
// default pose, joint names and parents) and a default material set.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_string.h"
#include "engine/core/sharray.h"
#include "engine/core/vector_math.h"
#include "engine/geometry/mesh_segment.h"

namespace Zizuz {

namespace PRendering {
class PMaterial;
}

namespace PGeometry {

// A joint's box in the space of its hierarchy matrix.
struct PSkeletonJointBounds {
    ZIZUZ_REFLECTED_CLASS();

    float m_min[3] = {0.0f, 0.0f, 0.0f};
    std::uint32_t m_hierarchyMatrixIndex = 0;
    float m_size[3] = {0.0f, 0.0f, 0.0f};
    std::uint32_t m_pad = 0;
};

class PMaterialSet : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    std::uint32_t getMaterialCount() const { return m_materials.count(); }
    // Null at or beyond the count.
    PRendering::PMaterial* getMaterial(std::uint32_t index);
    // 3 at or beyond the count: the set does not grow.
    PResult setMaterial(std::uint32_t index, PRendering::PMaterial* material);

    PSharray<PRendering::PMaterial*> m_materials;
};

class PMesh : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PMesh() = default;
    PMesh(const PMesh&) = delete;
    PMesh& operator=(const PMesh&) = delete;
    ~PMesh() { clear(); }

    // Destroys the segments and frees every owned array; all seven are empty after.
    void clear();
    // The first hierarchy matrix of exactly that name; -1 for a null name or none.
    std::int32_t findMatrix(const char* name) const;
    // The joint count of the mesh.
    std::uint32_t getJointCount() const { return m_defaultPose.count(); }

    PArray<PMeshSegment> m_meshSegments;
    // Indexed by the palettes' skeleton matrix indices.
    PArray<PMatrix4, 4> m_skeletonMatrices;
    PArray<PSkeletonJointBounds> m_skeletonBounds;
    // One matrix, name and parent per hierarchy matrix.
    PArray<PMatrix4, 4> m_defaultPose;
    PArray<PString> m_matrixNames;
    PArray<std::int32_t> m_matrixParents;
    PMaterialSet m_defaultMaterials;
};

}  // namespace PGeometry
}  // namespace Zizuz
