// The geometry module.
#include "engine/geometry/utility_geometry.h"

#include "engine/core/class_descriptor.h"
#include "engine/core/object_model.h"
#include "engine/core/type.h"
#include "engine/geometry/data_block.h"
#include "engine/geometry/dynamic_data_block.h"
#include "engine/geometry/dynamic_mesh.h"
#include "engine/geometry/face_topology.h"
#include "engine/geometry/index_data_block.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/render_data_type.h"
#include "engine/geometry/shape.h"
#include "engine/geometry/vertex_stream.h"

namespace Zizuz {
namespace PGeometry {

PResult PUtilityGeometry::initialize() {
    PClassDescriptor* classes[] = {
        PDataBlockBase::getStaticClassDescriptor(),
        PIndexDataBlockBase::getStaticClassDescriptor(),
        PDataBlock::getStaticClassDescriptor(),
        PIndexDataBlock::getStaticClassDescriptor(),
        PDynamicDataBlock::getStaticClassDescriptor(),
        PMaterialSet::getStaticClassDescriptor(),
        PFaceTopology::getStaticClassDescriptor(),
        PShape::getStaticClassDescriptor(),
        PSkeletonJointBounds::getStaticClassDescriptor(),
        PMesh::getStaticClassDescriptor(),
        PSkinBoneRemap::getStaticClassDescriptor(),
        PMeshSegmentBase::getStaticClassDescriptor(),
        PMeshSegment::getStaticClassDescriptor(),
        PVertexStream::getStaticClassDescriptor(),
    };
    initializeClasses(classes);
    PType::insertIntoTypeTree(getRenderDataTypeDescriptor());
    PClassDescriptor* dynamic[] = {
        PDynamicMesh::PDynamicSegmentDesc::getStaticClassDescriptor(),
        PDynamicMesh::getStaticClassDescriptor(),
    };
    initializeClasses(dynamic);
    // A second start-up finds the entries listed and leaves them (18).
    PRenderDataType* const* entries = getBuiltInRenderDataTypes();
    for (std::uint32_t index = 0; index < kBuiltInRenderDataTypeCount; ++index) {
        registerRenderDataType(entries[index]);
    }
    return ZE_RESULT_NO_ERROR;
}

PResult PUtilityGeometry::terminate() {
    PRenderDataType* const* entries = getBuiltInRenderDataTypes();
    for (std::uint32_t index = 0; index < kBuiltInRenderDataTypeCount; ++index) {
        unregisterRenderDataType(entries[index]);
    }
    return ZE_RESULT_NO_ERROR;
}

PUtilityGeometry& getUtilityGeometry() {
    static PUtilityGeometry module;
    return module;
}

}  // namespace PGeometry
}  // namespace Zizuz
