/*
 * Builds cuboids as engine mesh data and serialises them into cluster files. A cluster has two
 * halves that must agree: the objects, where fillMeshSegment records counts, offsets and the
 * vertex layout, and the raw vertex, index and texture bytes, which are handed to the writer
 * separately. cuboidCluster joins them: it makes the map's material, a mesh and its instance,
 * hangs the instance under nodes with bounds, writes the object graph and then adds the bytes. The
 * segment and node helpers are also usable alone, for clusters with other meshes or several
 * instances.
 */
#include "tools/demo/demo_box.h"

#include <cstring>

#include "engine/core/cluster.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/geometry/render_data_type.h"
#include "engine/geometry/vertex_stream.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/material.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/texture_format.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "tools/cluster/draw_fixture.h"
#include "tools/cluster/fixture_objects.h"
#include "tools/cluster/object_graph_writer.h"
#include "tools/cluster/pass_building.h"
#include "tools/demo/demo_map_material.h"
#include "tools/demo/demo_mesh_bytes.h"
#include "tools/demo/demo_pictures.h"

namespace DemoTool {
namespace {

using Zizuz::PCluster;
using Zizuz::PGeometry::PDataBlockD3D11;
using Zizuz::PGeometry::PIndexDataBlockBase;
using Zizuz::PGeometry::PMesh;
using Zizuz::PGeometry::PMeshSegment;
using Zizuz::PRendering::PMeshInstance;

// Float data types: components - 1.
constexpr std::uint8_t kFloat2 = 1;
// Three floats, so 3 - 1 = 2.
constexpr std::uint8_t kFloat3 = 2;

}  // namespace

// With the cuboid's fixed counts the segment describes 24 x 32 = 768 vertex bytes and 36 x 2 = 72
// index bytes, just what appendCuboidVertices and boxIndexBytes produce.
bool fillCuboidSegment(PMeshSegment& segment, std::uint32_t vertexOffset, std::uint32_t indexOffset) {
    return fillMeshSegment(segment, kBoxVertexCount, kBoxIndexCount, vertexOffset, indexOffset);
}

// The vertex count must be at least 1, since the highest index is the count minus one and would
// wrap at zero, and at most 65536, the reach of 16-bit indices. Both offsets are in bytes, not
// elements. After false the segment is only partly filled.
bool fillMeshSegment(PMeshSegment& segment, std::uint32_t vertexCount, std::uint32_t indexCount,
                     std::uint32_t vertexOffset, std::uint32_t indexOffset) {
    segment.m_materialIndex = 0;
    segment.m_matrixIndex = -1;
    segment.m_primitiveType = kTriangleList;
    // The segment is left without skin bones and with exactly one vertex block, whatever it held
    // before.
    if (segment.m_skinBones.resize(0) != Zizuz::ZE_RESULT_NO_ERROR ||
        segment.m_vertexData.resize(1) != Zizuz::ZE_RESULT_NO_ERROR) {
        return false;
    }
    PDataBlockD3D11& vertices = segment.m_vertexData[0];
    vertices.m_stride = kBoxVertexStride;
    vertices.m_elementCount = vertexCount;
    vertices.m_dataSize = kBoxVertexStride * vertexCount;
    vertices.m_offsetInVertexBuffer = vertexOffset;
    if (Zizuz::PGeometry::resizeVertexStreams(vertices.m_streams, 3) != Zizuz::ZE_RESULT_NO_ERROR) {
        return false;
    }
    // The layout of one interleaved vertex: position at 0, normal at 12, texture coordinates at
    // 24, ending at 24 + 8 = 32, the stride. It has to match the order in which
    // appendCuboidVertices writes; changing one without the other would make the shader read wrong
    // values.
    const struct {
        std::uint32_t offset;
        Zizuz::PGeometry::PRenderDataType* meaning;
        std::uint8_t type;
    } streams[] = {{0, &Zizuz::PGeometry::g_renderDataTypeVertex, kFloat3},
                   {12, &Zizuz::PGeometry::g_renderDataTypeNormal, kFloat3},
                   {24, &Zizuz::PGeometry::g_renderDataTypeST, kFloat2}};
    for (std::uint32_t n = 0; n < 3; ++n) {
        vertices.m_streams[n].m_offset = streams[n].offset;
        vertices.m_streams[n].m_renderDataType = streams[n].meaning;
        vertices.m_streams[n].m_type = streams[n].type;
        vertices.m_streams[n].m_streamSet = 0;
    }
    auto& indices = segment.m_indexData;
    indices.m_type = PIndexDataBlockBase::kIndex16;
    indices.m_elementCount = indexCount;
    indices.m_minimumIndex = 0;
    indices.m_maximumIndex = vertexCount - 1;
    indices.m_dataSize = indexCount * 2;
    indices.m_offsetInIndexBuffer = indexOffset;
    return true;
}

// The instance must already have its world matrix. That and both new objects are checked before
// anything is linked, so on null the parent and the instance are unchanged.
Zizuz::PScene::PNode* addInstanceNode(PCluster& cluster, Zizuz::PScene::PNode& parent, const char* name,
                                      PMeshInstance& instance, const float centre[3], const float half[3]) {
    auto* node = ZizuzTools::make<Zizuz::PScene::PNode>(cluster);
    auto* bounds = ZizuzTools::make<Zizuz::PRendering::PMeshInstanceBounds>(cluster);
    if (node == nullptr || bounds == nullptr || instance.m_localToWorldMatrix == nullptr) {
        return nullptr;
    }
    node->setName(name);
    parent.addChild(*node);
    bounds->attachTo(instance);
    for (int axis = 0; axis < 3; ++axis) {
        // Bounds are stored as lowest corner and full size, not as centre and half: centre -0.25
        // with half 0.25 gives a minimum of -0.5 and a size of 0.5.
        bounds->m_min[axis] = centre[axis] - half[axis];
        bounds->m_size[axis] = 2.0f * half[axis];
    }
    instance.m_bounds = bounds;
    node->m_worldMatrix = instance.m_localToWorldMatrix;
    return node;
}

namespace {

// A root node and a "box" node under it that shows the instance: a model
// controller made of the cluster finds the box as a placed model's mesh.
bool addBoxNodes(PCluster& cluster, PMeshInstance& instance, const float centre[3], const float half[3]) {
    auto* root = ZizuzTools::make<Zizuz::PScene::PNode>(cluster);
    if (root == nullptr) {
        return false;
    }
    root->setName("Root");
    return addInstanceNode(cluster, *root, "box", instance, centre, half) != nullptr;
}

}  // namespace

void appendCuboidVertices(Bytes& out, const float centre[3], const float half[3], const float (*faceTexCoords)[2]) {
    // Each face: its normal axis and sign; the two axes spanning it.
    struct Face {
        int axis;
        float sign;
    };
    const Face faces[] = {{0, 1.0f}, {0, -1.0f}, {1, 1.0f}, {1, -1.0f}, {2, 1.0f}, {2, -1.0f}};
    const float corners[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    for (int n = 0; n < 6; ++n) {
        const Face& face = faces[n];
        // The spanning axes follow the normal in cyclic order: x takes y and z, y takes z and x, z
        // takes x and y. That keeps the corner order counter-clockwise seen from outside on the
        // positive faces. On the -x face of a box with half size 0.5, the first corner becomes
        // (-0.5, 0.5, -0.5), its y flipped by the sign.
        const int u = (face.axis + 1) % 3;
        const int v = (face.axis + 2) % 3;
        for (const auto& corner : corners) {
            float position[3] = {centre[0], centre[1], centre[2]};
            float normal[3] = {};
            position[face.axis] += face.sign * half[face.axis];
            // Mirrored faces swap their first axis so every face winds the same way outwards.
            position[u] += corner[0] * face.sign * half[u];
            position[v] += corner[1] * half[v];
            normal[face.axis] = face.sign;
            // The second coordinate is turned over, because a picture's rows run downwards: corner
            // -1 gets 1 and corner +1 gets 0.
            float st[2] = {(corner[0] + 1.0f) * 0.5f, (1.0f - corner[1]) * 0.5f};
            // The points are indexed by face, so a caller who passes them must supply six, in the
            // order of the faces above.
            if (faceTexCoords != nullptr) {
                st[0] = faceTexCoords[n][0];
                st[1] = faceTexCoords[n][1];
            }
            appendRaw(out, position, sizeof position);
            appendRaw(out, normal, sizeof normal);
            appendRaw(out, st, sizeof st);
        }
    }
}

Bytes boxVertexBytes() {
    const float centre[3] = {0.0f, 0.0f, 0.0f};
    const float half[3] = {kBoxHalfSize, kBoxHalfSize, kBoxHalfSize};
    Bytes out;
    appendCuboidVertices(out, centre, half);
    return out;
}

// Splits each face's four corners into two triangles that share the first corner: face 1 gives 4,
// 5, 6 and 4, 6, 7. It depends only on the vertices coming four per face in order, so it fits a
// cuboid of any size.
Bytes boxIndexBytes() {
    Bytes out;
    for (std::uint16_t face = 0; face < 6; ++face) {
        const std::uint16_t base = static_cast<std::uint16_t>(face * 4);
        const std::uint16_t triangles[6] = {base, static_cast<std::uint16_t>(base + 1), static_cast<std::uint16_t>(base + 2),
                                            base, static_cast<std::uint16_t>(base + 2), static_cast<std::uint16_t>(base + 3)};
        appendRaw(out, triangles, sizeof triangles);
    }
    return out;
}

Bytes boxCluster() { return boxCluster(boxTexturePicture()); }

Bytes boxCluster(const Picture& picture) {
    const float centre[3] = {0.0f, 0.0f, 0.0f};
    const float half[3] = {kBoxHalfSize, kBoxHalfSize, kBoxHalfSize};
    return cuboidCluster(picture, centre, half);
}

Bytes cuboidCluster(const Picture& picture, const float centre[3], const float half[3]) {
    // The map's material gives the box its effect and programs (the SPIR-V
    // both devices take); the drawing fixture's cube segment becomes the
    // box and the material's texture carries the box's picture. The box
    // winds its outer faces counter-clockwise for the field, which culls
    // front faces; the material leaves culling to the field.
    PCluster cluster;
    MapMaterial map;
    if (!buildMapMaterial(cluster, map)) {
        return {};
    }
    const ZizuzTools::DrawFixture fixture = mapMaterialFixture(map);
    PMesh* mesh = ZizuzTools::buildCubeMesh(cluster, fixture);
    PMeshInstance* instance = ZizuzTools::buildInstance(cluster, mesh);
    // The tests run left to right, so the mesh's segment is touched only once the mesh is known to
    // exist. Both offsets are 0 because this segment is the only one in the cluster's data. The
    // texture takes the picture's size here, and its pixels follow below.
    if (mesh == nullptr || instance == nullptr || !fillCuboidSegment(mesh->m_meshSegments[0], 0, 0) ||
        !addBoxNodes(cluster, *instance, centre, half) ||
        map.m_texture->setDimensions(picture.width, picture.height, Zizuz::PRendering::findBuiltInTextureFormat("RGBA8"),
                                     0) != Zizuz::ZE_RESULT_NO_ERROR) {
        return {};
    }

    ZizuzTools::ClusterWriter writer;
    ZizuzTools::ObjectGraphWriter graph(writer);
    graph.addCluster(cluster);
    // A text returned by finish means the graph could not be written; it is dropped, and the
    // caller sees only the empty result.
    if (!graph.finish().empty()) {
        return {};
    }
    // The same centre and half extents went into the bounds above, so the view test and the drawn
    // shape agree.
    appendCuboidVertices(writer.m_vertexData, centre, half);
    writer.m_indexData = boxIndexBytes();
    writer.m_textureImages = {picture.rgba};
    return writer.write(ZizuzTools::ByteOrder::kLittle);
}

}  // namespace DemoTool
