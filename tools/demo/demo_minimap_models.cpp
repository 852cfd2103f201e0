/*
 * Turns the table of demo maps into one package per map, holding the ground and a minimap model of
 * flat boxes. minimapModelCluster builds the material and meshes in a temporary cluster, fills the
 * vertex and index bytes area by area, and serialises both together. The mesh segments hold byte
 * offsets into those two buffers, so areas must be appended in the order of their meshes. The
 * temporary cluster's contents are released on every way out once it exists.
 */
#include "tools/demo/demo_minimap_models.h"

#include <cstring>

#include "engine/core/cluster.h"
#include "engine/geometry/mesh.h"
#include "tools/cluster/cluster_writer.h"
#include "tools/cluster/draw_fixture.h"
#include "tools/cluster/object_graph_writer.h"
#include "tools/common/problem.h"
#include "tools/demo/demo_assets.h"
#include "tools/demo/demo_box.h"
#include "tools/demo/demo_minimap_material.h"
#include "tools/demo/demo_tables.h"

namespace DemoTool {
namespace {

using ZizuzTools::MinimapArea;

// The slabs lie just under the ground's top, as thick as a step, so that a
// player standing on the ground is inside an area's search box.
constexpr float kSlabBottom = -0.5f;
constexpr float kSlabHeight = 0.5f;
// The areas' colour; the height shading tints it.
constexpr float kAreaColour[4] = {0.55f, 0.75f, 0.6f, 1.0f};
// Bounds the fixed array of mesh pointers in minimapModelCluster; a longer list of areas is
// refused there.
constexpr std::uint32_t kMaxAreas = 64;

// Takes two opposite corners on the ground and stores the lower one and the extent, so x0 and z0
// must be the smaller values. For meadow02, z from 12 to 17.5 becomes a start of 12 and a size of
// 5.5; the top always lies at -0.5 + 0.5 = 0.
MinimapArea slab(const char* name, float x0, float z0, float x1, float z1) {
    return {name, {x0, kSlabBottom, z0}, {x1 - x0, kSlabHeight, z1 - z0}, nullptr};
}

// The cube's geometry stretched over the area's box, its outer faces wound
// counter-clockwise, appended to the vertex and index data.
void appendAreaGeometry(const MinimapArea& area, Bytes& vertices, Bytes& indices) {
    // Works on a local copy of the cube, so each area starts from unscaled positions.
    std::uint8_t cube[ZizuzTools::kDrawFixtureVertexStride * ZizuzTools::kDrawFixtureCubeVertices];
    std::uint16_t order[ZizuzTools::kDrawFixtureCubeIndices];
    ZizuzTools::writeCubeGeometry(cube, order);
    for (std::uint32_t v = 0; v < ZizuzTools::kDrawFixtureCubeVertices; ++v) {
        float position[3];
        std::uint8_t* at = cube + v * ZizuzTools::kDrawFixtureVertexStride;
        // The position is the first 12 bytes of a vertex; the rest of the vertex is kept. Copying
        // through a float array avoids reading floats from a byte buffer that may not be aligned
        // for them.
        std::memcpy(position, at, sizeof position);
        for (int axis = 0; axis < 3; ++axis) {
            // Maps cube coordinates from -1 to 1 onto the box: -1 gives the minimum and 1 gives
            // minimum plus size. For meadow02 along z, 1 becomes 12 + 2 * 0.5 * 5.5 = 17.5.
            position[axis] = area.m_min[axis] + (position[axis] + 1.0f) * 0.5f * area.m_size[axis];
        }
        std::memcpy(at, position, sizeof position);
    }
    // Swapping two corners of each triangle reverses its winding: (0, 1, 2) becomes (0, 2, 1).
    for (std::uint32_t n = 0; n + 2 < ZizuzTools::kDrawFixtureCubeIndices; n += 3) {
        std::swap(order[n + 1], order[n + 2]);
    }
    vertices.insert(vertices.end(), cube, cube + sizeof cube);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(order);
    // The indices are not shifted by the vertices already present; they count from the area's own
    // first vertex, which the segment's vertex offset locates.
    indices.insert(indices.end(), bytes, bytes + sizeof order);
}

}  // namespace

// The table is built on the first call and lives until the program ends, so references and
// pointers into it stay valid. Neighbouring slabs share an edge, leaving no gap, and a locked name
// must equal one of its map's slab names.
const std::vector<DemoMinimapMap>& demoMinimapMaps() {
    static const std::vector<DemoMinimapMap> maps = {
        {kDemoFieldMap,
         "M_DEMO01",
         {slab("meadow00", -8.0f, -4.0f, 8.0f, 4.0f), slab("meadow01", -8.0f, 4.0f, 8.0f, 12.0f),
          slab("meadow02", -8.0f, 12.0f, 8.0f, 17.5f)},
         "meadow02"},
        {kDemoSecondFieldMap,
         "M_DEMO02",
         {slab("orchard00", -8.0f, -4.0f, 8.0f, 4.0f), slab("orchard01", -8.0f, 4.0f, 8.0f, 12.0f)},
         nullptr},
    };
    return maps;
}

// Compares the whole name with case, and returns a pointer into the static table that the caller
// must not free.
const DemoMinimapMap* findDemoMinimapMap(const std::string& map) {
    for (const DemoMinimapMap& entry : demoMinimapMaps()) {
        if (map == entry.map) {
            return &entry;
        }
    }
    return nullptr;
}

Bytes minimapModelCluster(const std::vector<MinimapArea>& areas) {
    if (areas.empty() || areas.size() > kMaxAreas) {
        return {};
    }
    Zizuz::PCluster cluster;
    ZizuzTools::DrawFixture fixture;
    Zizuz::PGeometry::PMesh* meshes[kMaxAreas] = {};
    const auto count = static_cast<std::uint32_t>(areas.size());
    // The material comes first because the model's meshes are built on the fixture it fills; the
    // || skips the second call if the first fails.
    if (!buildMinimapMaterial(cluster, fixture, kAreaColour) ||
        !ZizuzTools::buildMinimapModel(cluster, fixture, areas.data(), count, meshes)) {
        cluster.releaseContents();
        return {};
    }
    Bytes vertices;
    Bytes indices;
    for (std::uint32_t n = 0; n < count; ++n) {
        // Both offsets are in bytes and are read before the append, so they mark where this area's
        // data begins; the first area gets 0 and 0.
        const auto vertexOffset = static_cast<std::uint32_t>(vertices.size());
        const auto indexOffset = static_cast<std::uint32_t>(indices.size());
        appendAreaGeometry(areas[n], vertices, indices);
        if (meshes[n] == nullptr || meshes[n]->m_meshSegments.count() == 0 ||
            !fillMeshSegment(meshes[n]->m_meshSegments[0], ZizuzTools::kDrawFixtureCubeVertices,
                             ZizuzTools::kDrawFixtureCubeIndices, vertexOffset, indexOffset)) {
            cluster.releaseContents();
            return {};
        }
    }
    ZizuzTools::ClusterWriter writer;
    ZizuzTools::ObjectGraphWriter graph(writer);
    graph.addCluster(cluster);
    // A non-empty result from finish is the text of a problem, not data.
    if (!graph.finish().empty()) {
        cluster.releaseContents();
        return {};
    }
    // The buffers are handed over whole and unchanged, as the segments' offsets already point into
    // them.
    writer.m_vertexData = std::move(vertices);
    writer.m_indexData = std::move(indices);
    // The material's 4 x 4 texture, white.
    writer.m_textureImages = {Bytes(4 * 4 * 4, 0xFF)};
    Bytes bytes = writer.write(ZizuzTools::ByteOrder::kLittle);
    cluster.releaseContents();
    return bytes;
}

// Stops at the first problem; packages of earlier maps stay in the list, so the caller should not
// use it after a false return.
bool buildDemoMapModels(std::vector<DemoFile>& files, const Bytes& ground, std::string* problem) {
    if (ground.empty()) {
        return ZizuzTools::fail(problem, "the ground");
    }
    for (const DemoMinimapMap& map : demoMinimapMaps()) {
        Bytes minimap = minimapModelCluster(map.areas);
        if (minimap.empty()) {
            return ZizuzTools::fail(problem, std::string("the minimap model of ") + map.map);
        }
        std::string lower(map.model);
        // Lowers ASCII letters only, independent of the locale: M_DEMO01 gives m_demo01.scene.clu
        // and m_demo01_mi.scene.clu, while the asset names keep their capitals.
        for (char& c : lower) {
            c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        }
        DemoPackage package;
        package.add(map.model, lower + ".scene.clu", "p_scene", ground, PkgTool::Method::Zstd);
        package.add(std::string(map.model) + "_MI", lower + "_mi.scene.clu", "p_scene", std::move(minimap),
                    PkgTool::Method::Zstd);
        files.push_back({std::string(kDemoAssetFolder) + map.model + ".pkg", package.write()});
    }
    return true;
}

}  // namespace DemoTool
