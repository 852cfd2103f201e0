// The render node's grid.
#include "engine/terrain/terrain_grid.h"

#include <vector>

#include "engine/d3d11/device_context_lock.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/geometry/render_data_type.h"
#include "engine/geometry/vertex_stream.h"
#include "engine/terrain/terrain_dynamic_mesh.h"

namespace Zizuz {
namespace PTerrain {

namespace {

// Builds the one grid mesh that terrain nodes share and binds it on the device. The vertex and
// index arrays are made in memory first, then bound under the device-context lock, and only after
// both succeed are the counts written to the terrain's segment description. A failure on the way
// empties the mesh's segment list again, because a list with segments in it is taken for a
// finished grid.
constexpr std::uint32_t kTriangleList = 2;
constexpr std::uint8_t kTwoFloats = 1;
// Bounds the 32-bit sizes below: 4096 gives 100,663,296 indices, or 402,653,184 bytes at 4 bytes
// each, and the negated count still fits a signed 32-bit integer.
constexpr std::uint32_t kLargestNode = 4096;

// Writes two triangles a cell, both with the same winding. With size 2 a row has 3 vertices, so
// cell (1, 1) has corner 4 and gives 4, 7, 5 and 5, 7, 8. Index must be wide enough for the last
// vertex, as the casts would cut it silently.
template <class Index>
std::vector<std::uint8_t> gridIndices(std::uint32_t size) {
    std::vector<std::uint8_t> bytes(std::size_t{size} * size * 6 * sizeof(Index));
    auto* indices = reinterpret_cast<Index*>(bytes.data());
    const std::uint32_t row = size + 1;
    for (std::uint32_t z = 0; z < size; ++z) {
        for (std::uint32_t x = 0; x < size; ++x) {
            const auto corner = static_cast<Index>(z * row + x);
            const Index cell[6] = {corner, static_cast<Index>(corner + row), static_cast<Index>(corner + 1),
                                   static_cast<Index>(corner + 1), static_cast<Index>(corner + row),
                                   static_cast<Index>(corner + row + 1)};
            for (const Index index : cell) {
                *indices++ = index;
            }
        }
    }
    return bytes;
}

}  // namespace

PResult buildTerrainGrid(PTerrainDynamicMesh& terrain) {
    PGeometry::PMesh* mesh = terrain.m_mesh;
    const std::uint32_t size = terrain.m_renderNodeSize;
    if (mesh == nullptr || size == 0 || size > kLargestNode) {
        return ZE_RESULT_INVALID_ARGUMENT;
    }
    if (mesh->m_meshSegments.count() != 0) {
        return ZE_RESULT_NO_ERROR;
    }
    const std::uint32_t vertices = (size + 1) * (size + 1);
    const std::uint32_t indexCount = size * size * 6;
    // Size 255 has 65,536 vertices and a highest index of 65,535, which still fits 16 bits; size
    // 256 has 66,049 and needs 32.
    const bool wide = vertices > 65536;
    if (mesh->m_meshSegments.resize(1) != ZE_RESULT_NO_ERROR) {
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    PGeometry::PMeshSegment& segment = mesh->m_meshSegments[0];
    segment.m_materialIndex = 0;
    segment.m_matrixIndex = -1;
    segment.m_primitiveType = kTriangleList;
    if (segment.m_vertexData.resize(1) != ZE_RESULT_NO_ERROR ||
        PGeometry::resizeVertexStreams(segment.m_vertexData[0].m_streams, 1) != ZE_RESULT_NO_ERROR) {
        mesh->m_meshSegments.reset();
        return ZE_RESULT_OUT_OF_MEMORY;
    }
    PGeometry::PDataBlockD3D11& block = segment.m_vertexData[0];
    block.m_stride = 8;
    block.m_elementCount = vertices;
    block.m_dataSize = vertices * 8;
    block.m_streams[0].m_offset = 0;
    block.m_streams[0].m_renderDataType = &PGeometry::g_renderDataTypeVertex;
    block.m_streams[0].m_type = kTwoFloats;
    block.m_streams[0].m_streamSet = 0;
    PGeometry::PIndexDataBlockD3D11& indices = segment.m_indexData;
    indices.m_type = wide ? PGeometry::PIndexDataBlockBase::kIndex32 : PGeometry::PIndexDataBlockBase::kIndex16;
    indices.m_elementCount = indexCount;
    indices.m_maximumIndex = vertices - 1;
    indices.m_dataSize = indexCount * (wide ? 4 : 2);

    // The vertex order, z * (size + 1) + x, must match the corner formula in gridIndices.
    std::vector<float> grid(std::size_t{vertices} * 2);
    for (std::uint32_t z = 0; z <= size; ++z) {
        for (std::uint32_t x = 0; x <= size; ++x) {
            grid[(z * (size + 1) + x) * 2] = static_cast<float>(x);
            grid[(z * (size + 1) + x) * 2 + 1] = static_cast<float>(z);
        }
    }
    const std::vector<std::uint8_t> indexBytes = wide ? gridIndices<std::uint32_t>(size) : gridIndices<std::uint16_t>(size);
    PResult result = ZE_RESULT_NO_ERROR;
    {
        PDeviceContextLockGuard lock;
        result = block.bind(reinterpret_cast<const std::uint8_t*>(grid.data()));
        if (result == ZE_RESULT_NO_ERROR) {
            result = indices.bind(indexBytes.data());
        }
    }
    if (result != ZE_RESULT_NO_ERROR) {
        // Without this a later call would find a segment and report success for a grid that was
        // never bound.
        mesh->m_meshSegments.reset();
        return result;
    }
    terrain.m_dynamicSegmentDesc.m_elementCount = vertices;
    // The sign carries the index width: size 2 gives -24 for 16-bit indices, size 256 gives
    // 393,216 for 32-bit ones.
    terrain.m_dynamicSegmentDesc.m_indexCount = wide ? static_cast<std::int32_t>(indexCount) : -static_cast<std::int32_t>(indexCount);
    return ZE_RESULT_NO_ERROR;
}

}  // namespace PTerrain
}  // namespace Zizuz
