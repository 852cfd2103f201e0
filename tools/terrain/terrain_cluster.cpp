/*
 * Builds a terrain's heightmap, optional splat map, palette and mesh as live objects in a cluster,
 * and can turn them into the bytes of a cluster file. Writing goes through building: a local
 * cluster is filled first, then passed to the object-graph writer, whose problems are handed back
 * to the caller. The palette's pixels travel beside the objects rather than in them, as one byte
 * vector per texture array, and join the cluster writer just before it writes. A failed build
 * shows as false, or as an empty byte vector from the writing function.
 */
#include "tools/terrain/terrain_cluster.h"

#include "engine/core/cluster.h"
#include "engine/terrain/terrain_dynamic_mesh.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/texture_format.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/terrain/terrain_map.h"
#include "engine/terrain/terrain_mesh_instance.h"
#include "engine/terrain/terrain_palette.h"
#include "tools/cluster/fixture_objects.h"
#include "tools/cluster/object_graph_writer.h"

namespace ZizuzTools {

namespace {

using namespace Zizuz;
using namespace Zizuz::PTerrain;

// Serves both kinds of map through their common base. The layout's texel size is not carried over;
// it matters to the level files alone.
void describeMap(PTerrainMapBase& map, const TerrainMapLayout& layout, std::int32_t resident) {
    map.m_width = layout.m_width;
    map.m_height = layout.m_height;
    map.m_pageSize = layout.m_pageSize;
    map.m_pagePadding = layout.m_pagePadding;
    map.m_residentMipLevel = resident;
}

// A palette array of one layer per colour; its image (layer after layer,
// one level) goes to image. Array 1 takes the colours at half brightness.
PRendering::PTexture2DArray* makePaletteArray(PCluster& cluster, const TerrainClusterSpec& spec, bool dimmed,
                                             std::vector<std::uint8_t>& image) {
    auto* array = make<PRendering::PTexture2DArray>(cluster);
    PRendering::PTextureFormatBase* format = PRendering::findBuiltInTextureFormat("RGBA8");
    // An empty palette or a zero edge is refused here, so an array that is returned has at least
    // one layer and one texel.
    if (array == nullptr || format == nullptr || spec.m_paletteColours.empty() || spec.m_paletteSize == 0) {
        return nullptr;
    }
    array->m_textureFlags = 0;
    array->m_format = format;
    array->m_width = spec.m_paletteSize;
    array->m_height = spec.m_paletteSize;
    array->m_slices = static_cast<std::uint32_t>(spec.m_paletteColours.size());
    array->m_mipmapCount = 0;
    image.clear();
    // The braces widen the first factor, so the product is computed in size_t. Three colours at
    // edge 16 give 3 * 16 * 16 * 4 = 3072 bytes.
    image.reserve(std::size_t{array->m_slices} * spec.m_paletteSize * spec.m_paletteSize * 4);
    for (const std::uint32_t colour : spec.m_paletteColours) {
        std::uint8_t texel[4];
        for (std::uint32_t channel = 0; channel < 4; ++channel) {
            // Channel 0 is the low byte, so 0xFF3C8C46 gives the bytes 70, 140, 60, 255. Dimmed,
            // they become 35, 70, 30, 255: alpha is channel 3 and keeps its value.
            const auto value = static_cast<std::uint8_t>(colour >> (8 * channel));
            texel[channel] = dimmed && channel < 3 ? static_cast<std::uint8_t>(value / 2) : value;
        }
        for (std::uint32_t at = 0; at < spec.m_paletteSize * spec.m_paletteSize; ++at) {
            image.insert(image.end(), texel, texel + 4);
        }
    }
    return array;
}

}  // namespace

bool buildTerrainCluster(PCluster& cluster, const TerrainClusterSpec& spec, TerrainClusterObjects* objects,
                         std::vector<std::vector<std::uint8_t>>* images) {
    TerrainClusterObjects made;
    made.m_heightmap = make<PHeightmapChunked>(cluster);
    made.m_palette = make<PTerrainPalette>(cluster);
    made.m_mesh = make<PTerrainDynamicMesh>(cluster);
    // The null tests come first because the file name is assigned through the heightmap pointer.
    if (made.m_heightmap == nullptr || made.m_palette == nullptr || made.m_mesh == nullptr ||
        PString::assign(made.m_heightmap->m_heightmapFilename.m_buffer, spec.m_heightmapFile.c_str()) != ZE_RESULT_NO_ERROR) {
        return false;
    }
    describeMap(*made.m_heightmap, spec.m_heights, spec.m_heightResidentLevel);
    // Without a splat name m_splatmap stays null, and the mesh is given that null below.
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
    std::vector<std::uint8_t> layers[2];
    for (std::uint32_t array = 0; array < 2; ++array) {
        made.m_arrays[array] = makePaletteArray(cluster, spec, array == 1, layers[array]);
        if (made.m_arrays[array] == nullptr) {
            return false;
        }
    }
    made.m_palette->m_array0 = made.m_arrays[0];
    made.m_palette->m_array1 = made.m_arrays[1];
    // Replaces whatever the caller's vector held. The order must match the array indices, array
    // 0's image first.
    if (images != nullptr) {
        images->assign({std::move(layers[0]), std::move(layers[1])});
    }
    made.m_mesh->m_heightmap = made.m_heightmap;
    made.m_mesh->m_splatmap = made.m_splatmap;
    made.m_mesh->m_palette = made.m_palette;
    made.m_mesh->m_renderNodeSize = spec.m_renderNodeSize;
    // The instance comes last, when the mesh already points to its maps, palette and grid mesh.
    if (spec.m_withInstance) {
        made.m_mesh->m_mesh = make<PGeometry::PMesh>(cluster);
        made.m_instance = static_cast<PTerrainDynamicMeshInstance*>(made.m_mesh->createInstance(&cluster, nullptr));
        if (made.m_mesh->m_mesh == nullptr || made.m_instance == nullptr) {
            return false;
        }
    }
    // Filled only on full success, whereas images may already be set when making the instance
    // fails.
    if (objects != nullptr) {
        *objects = made;
    }
    return true;
}

std::vector<std::uint8_t> writeTerrainCluster(const TerrainClusterSpec& spec, ByteOrder order,
                                              std::vector<std::string>* problems) {
    PCluster cluster;
    std::vector<std::vector<std::uint8_t>> images;
    if (!buildTerrainCluster(cluster, spec, nullptr, &images)) {
        if (problems != nullptr) {
            problems->push_back("the terrain objects cannot be made");
        }
        return {};
    }
    ClusterWriter writer;
    ObjectGraphWriter graph(writer);
    graph.addCluster(cluster);
    // Problems found here do not stop the write, so a caller has to look at both the bytes and the
    // problems.
    const std::vector<std::string> found = graph.finish();
    if (problems != nullptr) {
        problems->insert(problems->end(), found.begin(), found.end());
    }
    writer.m_textureImages = std::move(images);
    return writer.write(order);
}

}  // namespace ZizuzTools
