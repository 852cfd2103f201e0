// Reflection of mesh instances and their bounds.
#include "engine/rendering/mesh_instance.h"

#include "engine/core/data_member_registration.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/rendering/mesh.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PRendering {

ZIZUZ_DEFINE_CLASS(PMeshInstanceBounds, PClassDescriptorConcrete, PBase, "PMeshInstanceBounds")
void PMeshInstanceBounds::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PMeshInstanceBounds, m_meshInstance, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstanceBounds, m_worldMatrix, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstanceBounds, m_min, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstanceBounds, m_size, 0);
}

// The level link is set by the level-of-detail layer above rendering, which
// this library does not see; it is not reflected here.
ZIZUZ_DEFINE_CLASS(PMeshInstance, PClassDescriptorConcrete, PBase, "PMeshInstance")
void PMeshInstance::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PMeshInstance, m_localToWorldMatrix, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstance, m_bounds, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstance, m_mesh, 0);
    ZIZUZ_DATA_MEMBER(PMeshInstance, m_currentPose, 0);
}

}  // namespace PRendering
}  // namespace Zizuz
