/*
 * Fills a mesh with a single segment from an array of up to eight position and texture vertices.
 * It makes sure that one segment and one vertex block exist, describes the two streams, then
 * writes sequential 16-bit indices and the vertices. Existing arrays of the right size are reused,
 * so the same mesh can be built again.
 */
#include "game/objects/position_texture_mesh.h"

#include "engine/geometry/block_copies.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/geometry/render_data_type.h"

namespace {

constexpr std::uint32_t kTriangleStrip = 3;
constexpr std::uint32_t kStride = 20;
constexpr std::uint32_t kMaxVertices = 8;
constexpr std::uint8_t kTwoFloats = 1;
constexpr std::uint8_t kThreeFloats = 2;

}  // namespace

bool buildPositionTextureMesh(Zizuz::PGeometry::PMesh& mesh, const float (*vertices)[5], std::uint32_t count) {
    namespace PGeometry = Zizuz::PGeometry;
    // The upper bound protects the fixed indices array below. The resize is attempted only when
    // the segment count is not already 1.
    if (count == 0 || count > kMaxVertices ||
        (mesh.m_meshSegments.count() != 1 && mesh.m_meshSegments.resize(1) != Zizuz::ZE_RESULT_NO_ERROR)) {
        return false;
    }
    PGeometry::PMeshSegment& segment = mesh.m_meshSegments[0];
    segment.m_primitiveType = kTriangleStrip;
    if (segment.m_vertexData.count() != 1) {
        segment.m_vertexData.reset();
        if (segment.m_vertexData.resize(1) != Zizuz::ZE_RESULT_NO_ERROR) {
            return false;
        }
    }
    PGeometry::PDataBlockD3D11& block = segment.m_vertexData[0];
    if (block.initialize(kStride, count, 2, nullptr) != Zizuz::ZE_RESULT_NO_ERROR) {
        return false;
    }
    PGeometry::recordBlockSize(block, kStride * count);
    block.m_streams[0].m_offset = 0;
    block.m_streams[0].m_type = kThreeFloats;
    block.m_streams[0].m_renderDataType = &PGeometry::g_renderDataTypeVertex;
    // The texture coordinates follow three 4-byte floats, and two more floats complete the 20-byte
    // stride.
    block.m_streams[1].m_offset = 12;
    block.m_streams[1].m_type = kTwoFloats;
    block.m_streams[1].m_renderDataType = &PGeometry::g_renderDataTypeST;
    std::uint16_t indices[kMaxVertices];
    for (std::uint32_t n = 0; n < count; ++n) {
        indices[n] = static_cast<std::uint16_t>(n);
    }
    PGeometry::PIndexDataBlockD3D11& indexBlock = segment.m_indexData;
    indexBlock.m_minimumIndex = 0;
    // Indices run from 0, so four vertices give a maximum of 3; count is at least 1 here, so this
    // cannot wrap.
    indexBlock.m_maximumIndex = count - 1;
    indexBlock.m_elementCount = count;
    indexBlock.m_type = PGeometry::PIndexDataBlockBase::kIndex16;
    PGeometry::recordBlockSize(indexBlock, count * static_cast<std::uint32_t>(sizeof(std::uint16_t)));
    PGeometry::writeNextCopy(indexBlock, indices, count * static_cast<std::uint32_t>(sizeof(std::uint16_t)));
    PGeometry::writeNextCopy(block, vertices, kStride * count);
    return true;
}
