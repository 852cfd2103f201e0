// The occluder module and its built-in cube.
#include "engine/scene/utility_occluder_geometry.h"

#include "engine/core/object_model.h"
#include "engine/scene/occluder_geometry.h"
#include "engine/serialization/asset_reference.h"

namespace Zizuz {
namespace POccluderGeometry {

// Creates a cube in the module's own cluster and publishes it through an asset reference made with
// the same cluster. The classes are completed first, because the cube is an object of one of them.
// If the cube fails, its result is returned before a reference is attempted.
PResult PUtilityOccluderGeometry::initialize() {
    PClassDescriptor* classes[] = {
        POccluderGeometryInstance::getStaticClassDescriptor(),
        POccluderGeometryObject::getStaticClassDescriptor(),
    };
    initializeClasses(classes);
    POccluderGeometryObject* cube = nullptr;
    PResult result = createOccluderCube(m_cluster, cube);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    PClassDescriptor* cubeClass = POccluderGeometryObject::getStaticClassDescriptor();
    m_cubeReference = PAssetReference::createAssetReference("Occluder Cube", cube, cubeClass, &m_cluster);
    return m_cubeReference != nullptr ? ZE_RESULT_NO_ERROR : ZE_RESULT_UNKNOWN_ERROR;
}

PResult PUtilityOccluderGeometry::terminate() {
    m_cluster.releaseContentsOfChain();
    // Made with m_cluster, the reference must not be handed out by getCubeReference after the
    // cluster's contents are released.
    m_cubeReference = nullptr;
    return ZE_RESULT_NO_ERROR;
}

PUtilityOccluderGeometry& getUtilityOccluderGeometry() {
    static PUtilityOccluderGeometry module;
    return module;
}

}  // namespace POccluderGeometry
}  // namespace Zizuz
