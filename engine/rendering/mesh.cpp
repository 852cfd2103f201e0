// Reflection of meshes.
#include "engine/rendering/mesh.h"

#include "engine/core/data_member_registration.h"
#include "engine/core/vector_math_reflection.h"

namespace Zizuz {
namespace PRendering {

// Describes to reflection the skeleton side of a mesh: its default pose, and the name and parent
// index of the pose's matrices.
ZIZUZ_DEFINE_CLASS(PMesh, PClassDescriptorConcrete, PBase, "PMesh")
void PMesh::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PMesh, m_defaultPose, 0);
    ZIZUZ_DATA_MEMBER(PMesh, m_matrixNames, 0);
    ZIZUZ_DATA_MEMBER(PMesh, m_matrixParents, 0);
}

}  // namespace PRendering
}  // namespace Zizuz
