// The sprite module and its quad mesh.
#include "engine/scene/utility_sprite.h"

#include <cstring>

#include "engine/core/log.h"
#include "engine/core/object_model.h"
#include "engine/geometry/block_copies.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/geometry/render_data_type.h"
#include "engine/sprite/sprite_animation.h"
#include "engine/sprite/sprite_collection.h"
#include "engine/sprite/texture_atlas.h"

namespace Zizuz {
namespace PSprite {

namespace {

// Registers the sprite classes and builds, on request, a quad mesh of one segment with one vertex
// block and a 16-bit index block. Each request sets the layout again and writes the data through
// writeNextCopy, while a segment array or vertex block array that already has one entry is reused.
// When memory runs out, the step is logged and the mesh is returned as far as it was built, so a
// non-null result does not prove a complete quad.
constexpr std::uint32_t kTriangleStrip = 3;
// Two four-byte floats make 8 bytes a vertex, so the four vertices take 32 bytes, the size of
// kVertices.
constexpr std::uint32_t kVertexStride = 8;
constexpr std::uint32_t kVertexCount = 4;
constexpr std::uint8_t kTwoFloats = 1;
// Top-left, bottom-left, top-right, bottom-right: a strip of two triangles.
constexpr float kVertices[kVertexCount][2] = {{-0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};
// The strip gives triangles 0, 1, 2 and 1, 2, 3, which share the diagonal from bottom-left to
// top-right.
constexpr std::uint16_t kIndices[kVertexCount] = {0, 1, 2, 3};

}  // namespace

PResult PUtilitySprite::initialize() {
    PClassDescriptor* classes[] = {
        PSpriteCollection::getStaticClassDescriptor(),   PSpriteAttributes::getStaticClassDescriptor(),
        PSubTextureInfo::getStaticClassDescriptor(),     PTextureAtlasInfo::getStaticClassDescriptor(),
        PSpriteAnimationInfo::getStaticClassDescriptor(), PSpriteAnimationInfoInstance::getStaticClassDescriptor(),
    };
    initializeClasses(classes);
    return ZE_RESULT_NO_ERROR;
}

PResult PUtilitySprite::terminate() {
    m_quadMesh.clear();
    return ZE_RESULT_NO_ERROR;
}

PGeometry::PMesh* PUtilitySprite::getSpriteQuadMesh() {
    PGeometry::PMesh& mesh = m_quadMesh;
    // The resize runs only when the count is not 1, so later calls keep the segment they find.
    if (mesh.m_meshSegments.count() != 1 && mesh.m_meshSegments.resize(1) != ZE_RESULT_NO_ERROR) {
        logPrintf(3, "Sprite quad: no memory for its segment\n");
        return &mesh;
    }
    PGeometry::PMeshSegment& segment = mesh.m_meshSegments[0];
    segment.m_primitiveType = kTriangleStrip;
    if (segment.m_vertexData.count() != 1) {
        // A fresh block rather than one resized from another shape.
        segment.m_vertexData.reset();
        if (segment.m_vertexData.resize(1) != ZE_RESULT_NO_ERROR) {
            logPrintf(3, "Sprite quad: no memory for its vertex block\n");
            return &mesh;
        }
    }
    PGeometry::PDataBlockD3D11& vertices = segment.m_vertexData[0];
    // Must come before the stream is described below: it sets the block up with 4 vertices of 8
    // bytes and the one stream that m_streams[0] refers to.
    if (vertices.initialize(kVertexStride, kVertexCount, 1, nullptr) != ZE_RESULT_NO_ERROR) {
        logPrintf(3, "Sprite quad: no memory for its vertex stream\n");
        return &mesh;
    }
    PGeometry::recordBlockSize(vertices, kVertexStride * kVertexCount);
    PGeometry::PVertexStream& stream = vertices.m_streams[0];
    stream.m_offset = 0;
    stream.m_type = kTwoFloats;
    stream.m_renderDataType = PGeometry::findRenderDataType("Vertex");

    PGeometry::PIndexDataBlockD3D11& indices = segment.m_indexData;
    indices.m_minimumIndex = 0;
    // The bound is inclusive: four vertices give indices 0 to 3.
    indices.m_maximumIndex = kVertexCount - 1;
    indices.m_elementCount = kVertexCount;
    indices.m_type = PGeometry::PIndexDataBlockBase::kIndex16;
    PGeometry::recordBlockSize(indices, kVertexCount * sizeof(std::uint16_t));

    // The bytes copied match the sizes recorded above: 4 * 2 = 8 for the indices and 8 * 4 = 32
    // for the vertices.
    PGeometry::writeNextCopy(indices, kIndices, sizeof(kIndices));
    PGeometry::writeNextCopy(vertices, kVertices, sizeof(kVertices));
    return &mesh;
}

PUtilitySprite& getUtilitySprite() {
    static PUtilitySprite module;
    return module;
}

PGeometry::PMesh* getSpriteQuadMesh() {
    return getUtilitySprite().getSpriteQuadMesh();
}

}  // namespace PSprite
}  // namespace Zizuz
