// Mesh instances as far as placement and level of detail see them: the
// world matrix that places an instance, the bounds the visibility pass culls
// with, and the level of detail the instance draws for.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/vector_math.h"

namespace Zizuz {

class PWorldMatrix;

namespace PLOD {
class PLODLevel;
}

namespace PGeometry {
class PMesh;
}

namespace PRendering {

using PGeometry::PMesh;
class PMeshInstance;

class PMeshInstanceBounds : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    // The instance these bounds cull for; the visibility pass skips bounds
    // without one.
    PMeshInstance* m_meshInstance = nullptr;
    // Places the box; null reads as identity.
    PWorldMatrix* m_worldMatrix = nullptr;
    // The box in the space of m_worldMatrix: its minimum corner and extent.
    float m_min[3] = {0.0f, 0.0f, 0.0f};
    float m_size[3] = {0.0f, 0.0f, 0.0f};
    // Not reflected. Bit 0: always passes the frustum test; bit 1: never
    // visible; bit 28: glass bias; bit 31: found visible by the latest test.
    std::uint32_t m_visibilityFlags = 0;
};

class PMeshInstance : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PWorldMatrix* getLocalToWorldMatrix() const { return m_localToWorldMatrix; }

    PWorldMatrix* m_localToWorldMatrix = nullptr;
    PMeshInstanceBounds* m_bounds = nullptr;
    // The level the instance belongs to; null when it has no levels of detail.
    PLOD::PLODLevel* m_lodLevel = nullptr;
    PMesh* m_mesh = nullptr;
    // One pose matrix per joint of the mesh; present only for skinned instances.
    PArray<PMatrix4, 4> m_currentPose;
    // Not reflected: per joint, which of rotation (1), scale (2) and
    // translation (4) the animation wrote last.
    PArray<std::uint32_t> m_jointFlags;
};

}  // namespace PRendering
}  // namespace Zizuz
