// Mesh segments: a run of primitives drawn with one material, and its
// Direct3D 11 part with the segment's own index data block.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/geometry/index_data_block.h"

namespace Zizuz {
namespace PGeometry {

class alignas(16) PMeshSegmentBase : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    std::uint32_t m_materialIndex = 0;
    std::int32_t m_matrixIndex = -1;
    // Kinds 0 to 5 are drawn; 6 is the constructed value.
    std::uint32_t m_primitiveType = 6;
};

class PMeshSegmentD3D11 : public PMeshSegmentBase {
    ZIZUZ_REFLECTED_CLASS();

    PIndexDataBlockD3D11 m_indexData;
};

class PMeshSegment : public PMeshSegmentD3D11 {
    ZIZUZ_REFLECTED_CLASS();
};

// The reflection of the geometry classes the cluster GPU data uses; always 0.
PResult registerGeometryClasses();

}  // namespace PGeometry
}  // namespace Zizuz
