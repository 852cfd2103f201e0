// Mesh segments and the reflection of the geometry classes.
#include "engine/geometry/mesh_segment.h"

#include "engine/geometry/cluster_gpu_data_d3d11.h"

#include "engine/core/data_member_registration.h"
#include "engine/core/object_model.h"

namespace Zizuz {
namespace PGeometry {

ZIZUZ_DEFINE_CLASS(PMeshSegmentBase, PClassDescriptorAbstract, Zizuz::PBase, "PMeshSegmentBase")
void PMeshSegmentBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PMeshSegmentBase, m_materialIndex, 0);
    ZIZUZ_DATA_MEMBER(PMeshSegmentBase, m_matrixIndex, 0);
    ZIZUZ_DATA_MEMBER(PMeshSegmentBase, m_primitiveType, 0);
}

ZIZUZ_DEFINE_CLASS(PMeshSegmentD3D11, PClassDescriptorAbstract, PMeshSegmentBase, "PMeshSegmentD3D11")
void PMeshSegmentD3D11::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PMeshSegmentD3D11, m_indexData, 0);
}

ZIZUZ_DEFINE_CLASS(PMeshSegment, PClassDescriptorConcrete, PMeshSegmentD3D11, "PMeshSegment")
void PMeshSegment::describeClass(PClassDescriptor*) {}

PResult registerGeometryClasses() {
    PClassDescriptor* classes[] = {
        PDataBlockBase::getStaticClassDescriptor(),       PDataBlockD3D11::getStaticClassDescriptor(),
        PDataBlockBufferD3D11::getStaticClassDescriptor(), PDataBlock::getStaticClassDescriptor(),
        PIndexDataBlockBase::getStaticClassDescriptor(),  PIndexDataBlockD3D11::getStaticClassDescriptor(),
        PIndexDataBlockBufferD3D11::getStaticClassDescriptor(), PIndexDataBlock::getStaticClassDescriptor(),
        PMeshSegmentBase::getStaticClassDescriptor(),     PMeshSegmentD3D11::getStaticClassDescriptor(),
        PMeshSegment::getStaticClassDescriptor(),
    };
    initializeClasses(classes);
    // Cluster loads hand their GPU data to this platform from now on.
    installClusterGPUDataLoader();
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PGeometry
}  // namespace Zizuz
