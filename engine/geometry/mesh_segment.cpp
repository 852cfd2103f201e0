// Mesh segments and the Direct3D 11 part of the geometry reflection.
#include "engine/geometry/mesh_segment.h"

#include "engine/geometry/cluster_gpu_data_d3d11.h"

#include "engine/core/data_member_registration.h"
#include "engine/core/object_model.h"
#include "engine/core/type.h"

namespace Zizuz {
namespace PGeometry {

// Describes the layers of a mesh segment to the class system, copies segments and registers the
// geometry classes. A segment is built from a base with material, matrix and bone palette, a
// Direct3D 11 layer with the vertex and index blocks, and a concrete class on top.
// registerGeometryClasses collects the static descriptors, initializes them in one pass and then
// installs the cluster GPU data loader.
ZIZUZ_DEFINE_CLASS(PSkinBoneRemap, PClassDescriptorConcrete, Zizuz::PBase, "PSkinBoneRemap")
void PSkinBoneRemap::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PSkinBoneRemap, m_hierarchyMatrixIndex, 0);
    ZIZUZ_DATA_MEMBER(PSkinBoneRemap, m_skeletonMatrixIndex, 0);
}

ZIZUZ_DEFINE_CLASS(PMeshSegmentBase, PClassDescriptorAbstract, Zizuz::PBase, "PMeshSegmentBase")
void PMeshSegmentBase::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PMeshSegmentBase, m_materialIndex, 0);
    ZIZUZ_DATA_MEMBER(PMeshSegmentBase, m_matrixIndex, 0);
    ZIZUZ_DATA_MEMBER(PMeshSegmentBase, m_skinBones, 0);
    ZIZUZ_DATA_MEMBER(PMeshSegmentBase, m_primitiveType, 0);
}

ZIZUZ_DEFINE_CLASS(PMeshSegmentD3D11, PClassDescriptorAbstract, PMeshSegmentBase, "PMeshSegmentD3D11")
void PMeshSegmentD3D11::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PMeshSegmentD3D11, m_vertexData, 0);
    ZIZUZ_DATA_MEMBER(PMeshSegmentD3D11, m_indexData, 0);
}

// The one concrete class of the chain: both bases have abstract descriptors. It adds no fields, so
// its describeClass stays empty and the members come from the bases.
ZIZUZ_DEFINE_CLASS(PMeshSegment, PClassDescriptorConcrete, PMeshSegmentD3D11, "PMeshSegment")
void PMeshSegment::describeClass(PClassDescriptor*) {}

// The default member values are set first, so the assignment below works on a fully constructed,
// empty segment.
PMeshSegment::PMeshSegment(const PMeshSegment& other) {
    *this = other;
}

PMeshSegment& PMeshSegment::operator=(const PMeshSegment& other) {
    // Keeps the array assignments below from getting their own array as the source.
    if (&other == this) {
        return *this;
    }
    // The fields are copied one by one and no base assignment runs, so a field added to either
    // base must be added here as well, or copies keep its old value.
    m_materialIndex = other.m_materialIndex;
    m_matrixIndex = other.m_matrixIndex;
    m_primitiveType = other.m_primitiveType;
    m_skinBones.assign(other.m_skinBones);
    m_vertexData.assign(other.m_vertexData);
    m_indexData = other.m_indexData;
    return *this;
}

PResult registerGeometryClasses() {
    // The Direct3D 11 classes, behind the bases they need; the geometry
    // module registers the same bases again without effect.
    PClassDescriptor* classes[] = {
        PVertexStream::getStaticClassDescriptor(),        PDataBlockBase::getStaticClassDescriptor(),
        PIndexDataBlockBase::getStaticClassDescriptor(),  PDataBlockD3D11::getStaticClassDescriptor(),
        PDataBlockBufferD3D11::getStaticClassDescriptor(), PIndexDataBlockD3D11::getStaticClassDescriptor(),
        PIndexDataBlockBufferD3D11::getStaticClassDescriptor(), PDataBlock::getStaticClassDescriptor(),
        PIndexDataBlock::getStaticClassDescriptor(),      PSkinBoneRemap::getStaticClassDescriptor(),
        PMeshSegmentBase::getStaticClassDescriptor(),     PMeshSegmentD3D11::getStaticClassDescriptor(),
        PMeshSegment::getStaticClassDescriptor(),
    };
    // The render data type is not a class descriptor and so is not in the array; it enters the
    // type tree on its own, ahead of the classes.
    PType::insertIntoTypeTree(getRenderDataTypeDescriptor());
    initializeClasses(classes);
    // Cluster loads hand their GPU data to this platform from now on.
    installClusterGPUDataLoader();
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PGeometry
}  // namespace Zizuz
