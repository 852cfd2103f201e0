// Terrain meshes' reflection.
#include "engine/terrain/terrain_dynamic_mesh.h"

#include "engine/core/caller.h"
#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/data_member_registration.h"
#include "engine/rendering/material.h"
#include "engine/terrain/terrain_map.h"
#include "engine/terrain/terrain_palette.h"

namespace Zizuz {
namespace PTerrain {

ZIZUZ_DEFINE_CLASS(PTerrainDynamicMesh, PClassDescriptorConcrete, PBase, "PTerrainDynamicMesh")
void PTerrainDynamicMesh::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTerrainDynamicMesh, m_dataDirectoryPath, 0);
    ZIZUZ_DATA_MEMBER(PTerrainDynamicMesh, m_heightmap, 0);
    ZIZUZ_DATA_MEMBER(PTerrainDynamicMesh, m_splatmap, 0);
    ZIZUZ_DATA_MEMBER(PTerrainDynamicMesh, m_palette, 0);
    ZIZUZ_DATA_MEMBER(PTerrainDynamicMesh, m_defaultMaterial, 0);
    ZIZUZ_DATA_MEMBER(PTerrainDynamicMesh, m_dynamicSegmentDesc, 0);
    ZIZUZ_DATA_MEMBER(PTerrainDynamicMesh, m_renderNodeSize, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getHeightmap", &PTerrainDynamicMesh::getHeightmap);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getSplatmap", &PTerrainDynamicMesh::getSplatmap);
}

}  // namespace PTerrain
}  // namespace Zizuz
