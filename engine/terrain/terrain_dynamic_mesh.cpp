// Terrain meshes' reflection.
#include "engine/terrain/terrain_dynamic_mesh.h"

#include <new>

#include "engine/core/caller.h"
#include "engine/core/class_descriptor_kinds.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/cluster.h"
#include "engine/rendering/material.h"
#include "engine/terrain/terrain_draw.h"
#include "engine/terrain/terrain_mesh_instance.h"
#include "engine/terrain/terrain_map.h"
#include "engine/terrain/terrain_palette.h"

namespace Zizuz {
namespace PTerrain {

// Ties a terrain mesh to its instance, its two draws and its reflection. An instance is built in
// place in cluster memory and handed this mesh, unless the caller already has one. Both draws end
// in drawTerrainNodes, which tells them apart by the instance count: 0 for the plain draw, 2 or
// more for the instanced one.
PRendering::PDynamicMeshInstance* PTerrainDynamicMesh::createInstance(PCluster* cluster,
                                                                     PRendering::PDynamicMeshInstance* existing) {
    if (existing != nullptr) {
        return existing;
    }
    if (cluster == nullptr) {
        return nullptr;
    }
    PClassDescriptor* descriptor = PTerrainDynamicMeshInstance::getStaticClassDescriptor();
    void* slot = cluster->allocateObject(descriptor, 1);
    if (slot == nullptr) {
        return nullptr;
    }
    // The slot is not taken for the object itself: the descriptor says where in it the object
    // begins, so the constructor has to run at that address.
    return ::new (descriptor->objectStart(slot)) PTerrainDynamicMeshInstance(this);
}

// The unnamed parameters (the instance, the vertex blocks and their count) play no part: what is
// drawn comes from the bound record's draw data and the grid segment.
bool PTerrainDynamicMesh::drawSegment(PRendering::PRenderInterface* renderInterface, void* state, void*,
                                      PGeometry::PMeshSegment* meshSegment, PGeometry::PDataBlockD3D11* const*, std::uint32_t,
                                      PGeometry::PIndexDataBlockD3D11* indexBlock, std::uint32_t copy) {
    return drawTerrainNodes(renderInterface, static_cast<PRendering::PRenderBindingState*>(state), meshSegment, indexBlock,
                            copy, 0);
}

bool PTerrainDynamicMesh::drawSegmentInstanced(PRendering::PRenderInterface* renderInterface, void* state, void*,
                                               PGeometry::PMeshSegment* meshSegment, PGeometry::PDataBlockD3D11* const*,
                                               std::uint32_t, PGeometry::PIndexDataBlockD3D11* indexBlock, std::uint32_t copy,
                                               std::uint32_t instanceCount) {
    // One instance a view: a single view is the plain draw's.
    if (instanceCount < 2) {
        // Nothing has been bound or drawn at this point, so the caller can still take drawSegment
        // for the view.
        return false;
    }
    return drawTerrainNodes(renderInterface, static_cast<PRendering::PRenderBindingState*>(state), meshSegment, indexBlock,
                            copy, instanceCount);
}

ZIZUZ_DEFINE_CLASS(PTerrainDynamicMesh, PClassDescriptorConcrete, PGeometry::PDynamicMesh, "PTerrainDynamicMesh")
void PTerrainDynamicMesh::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(PTerrainDynamicMesh, m_dataDirectoryPath, 0);
    ZIZUZ_DATA_MEMBER(PTerrainDynamicMesh, m_heightmap, 0);
    ZIZUZ_DATA_MEMBER(PTerrainDynamicMesh, m_splatmap, 0);
    ZIZUZ_DATA_MEMBER(PTerrainDynamicMesh, m_palette, 0);
    ZIZUZ_DATA_MEMBER(PTerrainDynamicMesh, m_defaultMaterial, 0);
    // Besides being reflected, this description is written by buildTerrainGrid, which derives its
    // counts from m_renderNodeSize.
    ZIZUZ_DATA_MEMBER(PTerrainDynamicMesh, m_dynamicSegmentDesc, 0);
    ZIZUZ_DATA_MEMBER(PTerrainDynamicMesh, m_renderNodeSize, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getHeightmap", &PTerrainDynamicMesh::getHeightmap);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getSplatmap", &PTerrainDynamicMesh::getSplatmap);
}

}  // namespace PTerrain
}  // namespace Zizuz
