// Reflection of face topology.
#include "engine/geometry/face_topology.h"

#include "engine/core/data_member_registration.h"
#include "engine/geometry/mesh_segment.h"

namespace Zizuz {
namespace PGeometry {

// Puts both index arrays and the segment pointer of a face topology into its class descriptor as
// data members, so that reflection covers the faces and the segment they describe.
ZIZUZ_DEFINE_CLASS(PFaceTopology, PClassDescriptorConcrete, Zizuz::PBase, "PFaceTopology")
void PFaceTopology::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PFaceTopology, m_faceVertexStart, 0);
    ZIZUZ_DATA_MEMBER(PFaceTopology, m_faceVertices, 0);
    ZIZUZ_DATA_MEMBER(PFaceTopology, m_meshSegment, 0);
}

}  // namespace PGeometry
}  // namespace Zizuz
