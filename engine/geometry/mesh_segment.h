// Mesh segments: a run of primitives drawn with one material, its bone
// palette, and its Direct3D 11 part with one vertex data block per stream
// set and the segment's own index data block.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/geometry/data_block.h"
#include "engine/geometry/index_data_block.h"

namespace Zizuz {
namespace PGeometry {

// A bone of a segment's palette: its hierarchy matrix and its skeleton
// (inverse bind) matrix.
struct PSkinBoneRemap {
    ZIZUZ_REFLECTED_CLASS();

    std::uint16_t m_hierarchyMatrixIndex;
    std::uint16_t m_skeletonMatrixIndex;
};

class alignas(16) PMeshSegmentBase : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    // Kinds 0 to 5 are drawn; 6 is the constructed value.
    static constexpr std::uint32_t kPrimitiveUnset = 6;

    std::uint32_t m_materialIndex = 0;
    std::int32_t m_matrixIndex = -1;
    PArray<PSkinBoneRemap> m_skinBones;
    std::uint32_t m_primitiveType = kPrimitiveUnset;
};

class PMeshSegmentD3D11 : public PMeshSegmentBase {
    ZIZUZ_REFLECTED_CLASS();

    // Loaded segments point into the cluster's storage, which the cluster frees.
    PArray<PDataBlockD3D11> m_vertexData;
    PIndexDataBlockD3D11 m_indexData;
};

class PMeshSegment : public PMeshSegmentD3D11 {
    ZIZUZ_REFLECTED_CLASS();

    PMeshSegment() = default;
    // Deep copies of the palette and the block descriptions; the copy's
    // blocks are unbound (each Direct3D object stays with one block).
    PMeshSegment(const PMeshSegment& other);
    PMeshSegment& operator=(const PMeshSegment& other);
    ~PMeshSegment() = default;
};

// The reflection of the geometry classes the Direct3D 11 registration
// completes, and the cluster GPU-data step; always 0.
PResult registerGeometryClasses();

}  // namespace PGeometry
}  // namespace Zizuz
