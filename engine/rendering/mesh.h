// Meshes as the animation binds see them: the bind pose with one named
// matrix per joint and the joints' parents.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/engine_string.h"
#include "engine/core/vector_math.h"

namespace Zizuz {
namespace PRendering {

class PMesh : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PMesh() = default;
    PMesh(const PMesh&) = delete;
    PMesh& operator=(const PMesh&) = delete;

    // The joint count of the mesh.
    std::uint32_t getJointCount() const { return m_defaultPose.count(); }

    // One bind matrix per joint.
    PArray<PMatrix4, 4> m_defaultPose;
    // One joint name per bind matrix.
    PArray<PString> m_matrixNames;
    PArray<std::int32_t> m_matrixParents;
};

}  // namespace PRendering
}  // namespace Zizuz
