// Face topology: the polygon faces of one mesh segment as lists of vertex
// indices, kept beside the drawn triangles for tools and scripts.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"

namespace Zizuz {
namespace PGeometry {

class PMeshSegment;

class PFaceTopology : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PFaceTopology() = default;
    PFaceTopology(const PFaceTopology&) = delete;
    PFaceTopology& operator=(const PFaceTopology&) = delete;

    // Per face, where its vertex indices start in m_faceVertices.
    PArray<std::uint32_t> m_faceVertexStart;
    PArray<std::uint32_t> m_faceVertices;
    PMeshSegment* m_meshSegment = nullptr;
};

}  // namespace PGeometry
}  // namespace Zizuz
