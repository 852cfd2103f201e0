#include "tools/terrain/terrain_cluster.h"

#include "engine/core/cluster.h"
#include "engine/terrain/terrain_dynamic_mesh.h"
#include "engine/geometry/mesh.h"
#include "engine/terrain/terrain_map.h"
#include "engine/terrain/terrain_mesh_instance.h"
#include "engine/terrain/terrain_palette.h"
#include "tools/cluster/fixture_objects.h"
#include "tools/cluster/object_graph_writer.h"

namespace ZizuzTools {

namespace {

using namespace Zizuz;
using namespace Zizuz::PTerrain;

void describeMap(PTerrainMapBase& map, const TerrainMapLayout& layout, std::int32_t resident) {
    map.m_width = layout.m_width;
    map.m_height = layout.m_height;
    map.m_pageSize = layout.m_pageSize;
    map.m_pagePadding = layout.m_pagePadding;
    map.m_residentMipLevel = resident;
}

}  // namespace

bool buildTerrainCluster(PCluster& cluster, const TerrainClusterSpec& spec, TerrainClusterObjects* objects) {
    TerrainClusterObjects made;
    made.m_heightmap = make<PHeightmapChunked>(cluster);
    made.m_palette = make<PTerrainPalette>(cluster);
    made.m_mesh = make<PTerrainDynamicMesh>(cluster);
    if (made.m_heightmap == nullptr || made.m_palette == nullptr || made.m_mesh == nullptr ||
        PString::assign(made.m_heightmap->m_heightmapFilename.m_buffer, spec.m_heightmapFile.c_str()) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    describeMap(*made.m_heightmap, spec.m_heights, spec.m_heightResidentLevel);
    if (!spec.m_splatmapFile.empty()) {
        made.m_splatmap = make<PSplatmapChunked>(cluster);
        if (made.m_splatmap == nullptr ||
            PString::assign(made.m_splatmap->m_splatmapFilename.m_buffer, spec.m_splatmapFile.c_str()) != ZE_RESULT_NO_ERROR) {
            return false;
        }
        describeMap(*made.m_splatmap, spec.m_splats, spec.m_splatResidentLevel);
        made.m_splatmap->m_nearMaterialUpsamplingFactor = spec.m_nearUpsampling;
        made.m_splatmap->m_farMaterialUpsamplingFactor = spec.m_farUpsampling;
    }
    made.m_mesh->m_heightmap = made.m_heightmap;
    made.m_mesh->m_splatmap = made.m_splatmap;
    made.m_mesh->m_palette = made.m_palette;
    made.m_mesh->m_renderNodeSize = spec.m_renderNodeSize;
    if (spec.m_withInstance) {
        made.m_mesh->m_mesh = make<PGeometry::PMesh>(cluster);
        made.m_instance = static_cast<PTerrainDynamicMeshInstance*>(made.m_mesh->createInstance(&cluster, nullptr));
        if (made.m_mesh->m_mesh == nullptr || made.m_instance == nullptr) {
            return false;
        }
    }
    if (objects != nullptr) {
        *objects = made;
    }
    return true;
}

std::vector<std::uint8_t> writeTerrainCluster(const TerrainClusterSpec& spec, ByteOrder order,
                                              std::vector<std::string>* problems) {
    PCluster cluster;
    if (!buildTerrainCluster(cluster, spec)) {
        if (problems != nullptr) {
            problems->push_back("the terrain objects cannot be made");
        }
        return {};
    }
    return writeObjectGraph(cluster, order, problems);
}

}  // namespace ZizuzTools
