// The light-volume meshes.
#include "engine/lighting/post_processing/light_volume_meshes.h"

#include <cmath>
#include <new>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/geometry/render_data_type.h"
#include "engine/geometry/vertex_stream.h"
#include "engine/lighting/post_processing/post_processing_resources.h"
#include "engine/rendering/mesh_instance.h"

namespace Zizuz {
namespace PPostProcessing {

using namespace PRendering;

namespace {

// Indices are 16 bits: the highest vertex index a mesh may use.
constexpr std::uint32_t kLargestIndex = 0xFFFF;

}  // namespace

// Builds the cone and sphere as triangle lists and turns each into a mesh plus an instance stored
// in the caller's cluster. The two shape functions only compute positions and indices;
// createPositionMesh describes the vertex and index blocks, binds the data to the device under the
// context lock, and constructs the instance last, so a caller never gets an instance whose data
// failed to bind. releasePositionMesh undoes the device binding alone: the mesh and instance
// memory stays with the cluster.
PMeshInstance* createPositionMesh(PCluster* cluster, const std::vector<float>& positions, const std::vector<std::uint16_t>& indices) {
    if (cluster == nullptr) {
        return nullptr;
    }
    PClassDescriptor* meshClass = PGeometry::PMesh::getStaticClassDescriptor();
    void* meshBase = cluster->create(1, meshClass, 0);
    if (meshBase == nullptr) {
        return nullptr;
    }
    auto* mesh = static_cast<PGeometry::PMesh*>(meshClass->objectStart(meshBase));
    if (mesh->m_meshSegments.resize(1) != ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    PGeometry::PMeshSegment& segment = mesh->m_meshSegments[0];
    segment.m_materialIndex = 0;
    segment.m_matrixIndex = -1;
    segment.m_primitiveType = kPrimitiveTriangleList;
    // The second block stays empty.
    if (segment.m_vertexData.resize(2) != ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    const auto vertexCount = static_cast<std::uint32_t>(positions.size() / 3);
    PGeometry::PDataBlockD3D11& vertices = segment.m_vertexData[0];
    // One stream of three 4-byte floats gives the 12-byte stride. A cone of 16 segments has 18
    // vertices, so m_dataSize below becomes 216.
    if (vertices.initialize(12, vertexCount, 1, nullptr) != ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    vertices.m_streams[0].m_offset = 0;
    vertices.m_streams[0].m_renderDataType = &PGeometry::g_renderDataTypeVertex;
    vertices.m_streams[0].m_type = kStreamFloat3;
    vertices.m_streams[0].m_streamSet = 0;
    vertices.m_dataSize = vertexCount * 12;
    PGeometry::PIndexDataBlockD3D11& indexBlock = segment.m_indexData;
    indexBlock.m_type = PGeometry::PIndexDataBlockBase::kIndex16;
    indexBlock.m_elementCount = static_cast<std::uint32_t>(indices.size());
    // The cone passes at least 3 vertices and the sphere at least 4, so the subtraction does not
    // wrap for them.
    indexBlock.m_maximumIndex = vertexCount - 1;
    indexBlock.m_dataSize = static_cast<std::uint32_t>(indices.size() * 2);
    {
        // The lock covers just the two binds and is dropped at the closing brace, before the
        // instance is allocated.
        PDeviceContextLockGuard lock;
        if (vertices.bind(reinterpret_cast<const std::uint8_t*>(positions.data())) != ZE_RESULT_NO_ERROR ||
            indexBlock.bind(reinterpret_cast<const std::uint8_t*>(indices.data())) != ZE_RESULT_NO_ERROR) {
            return nullptr;
        }
    }
    PClassDescriptor* instanceClass = PMeshInstance::getStaticClassDescriptor();
    PInstanceList* list = cluster->allocateInstances(1, instanceClass, 0);
    if (list == nullptr) {
        return nullptr;
    }
    // Constructed in place in storage the cluster owns, so the result must not be deleted on its
    // own.
    return ::new (instanceClass->objectStart(list->m_firstInstance)) PMeshInstance(mesh);
}

void releasePositionMesh(PMeshInstance** slot) {
    // The slot is cleared whatever follows, so a second call finds null and returns. The cluster
    // lookup has to come before getMesh: if the cluster has dropped the instance, the pointer
    // dangles and may be compared but not dereferenced.
    PMeshInstance* instance = *slot;
    *slot = nullptr;
    // The meshes live in the post-processing cluster; released first, it
    // took them with it.
    if (instance == nullptr || getPostProcessingCluster()->findInstanceList(instance) == nullptr || instance->getMesh() == nullptr) {
        return;
    }
    PDeviceContextLockGuard lock;
    for (PGeometry::PMeshSegment& segment : instance->getMesh()->m_meshSegments) {
        for (PGeometry::PDataBlockD3D11& block : segment.m_vertexData) {
            // The second vertex block is left empty by createPositionMesh, so unbinding depends on
            // this test.
            if (block.isBound()) {
                (void)block.unbind();
            }
        }
        if (segment.m_indexData.isBound()) {
            (void)segment.m_indexData.unbind();
        }
    }
}

PMeshInstance* createConeMesh(PCluster* cluster, std::uint32_t segments) {
    // The highest index is segments + 1, because the rim starts at 2: 65534 segments reach exactly
    // 65535 and pass, 65535 segments are refused.
    if (segments == 0 || segments + 1 > kLargestIndex) {
        return nullptr;
    }
    // Vertex 0 is the apex and vertex 1 the centre of the base; the index loop relies on rim
    // vertices starting at 2.
    std::vector<float> positions = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1.0f};
    positions.reserve((segments + 2) * 3);
    const float step = 6.2831855f / static_cast<float>(segments);
    float angle = 0.0f;
    for (std::uint32_t i = 0; i < segments; ++i) {
        positions.insert(positions.end(), {std::cos(angle), std::sin(angle), -1.0f});
        angle += step;
    }
    std::vector<std::uint16_t> indices;
    indices.reserve(segments * 6);
    for (std::uint32_t i = 0; i < segments; ++i) {
        const auto current = static_cast<std::uint16_t>(i + 2);
        // The modulo closes the ring. With 4 segments the last step has current = 5 and next = (4
        // % 4) + 2 = 2, the first rim vertex.
        const auto next = static_cast<std::uint16_t>((i + 1) % segments + 2);
        // One side triangle from the apex, then one base triangle to the centre. The rim pair is
        // swapped in the second so that both wind counter-clockwise seen from outside.
        indices.insert(indices.end(), {0, current, next, next, current, 1});
    }
    return createPositionMesh(cluster, positions, indices);
}

PMeshInstance* createSphereMesh(PCluster* cluster, std::uint32_t segments) {
    // 255 segments give 256 * 256 - 1 = 65535, the last index that fits; 256 would need 66048.
    if (segments == 0 || (segments + 1) * (segments + 1) - 1 > kLargestIndex) {
        return nullptr;
    }
    const double pi = 3.14159265358979323846;
    std::vector<float> positions;
    positions.reserve((segments + 1) * (segments + 1) * 3);
    // Both loops include their end value. The column at 2 pi repeats the one at 0, and each column
    // has its own pole vertices, so the index loop can use i + 1 and j + 1 without wrapping.
    for (std::uint32_t i = 0; i <= segments; ++i) {
        const double phi = 2.0 * pi * i / segments;
        for (std::uint32_t j = 0; j <= segments; ++j) {
            const double theta = pi * j / segments;
            positions.insert(positions.end(), {static_cast<float>(std::cos(phi) * std::sin(theta)), static_cast<float>(std::cos(theta)),
                                               static_cast<float>(std::sin(phi) * std::sin(theta))});
        }
    }
    std::vector<std::uint16_t> indices(segments * segments * 6);
    for (std::uint32_t i = 0; i < segments; ++i) {
        for (std::uint32_t j = 0; j < segments; ++j) {
            // h and l are the same latitude on neighbouring columns. With 4 segments, i = 1 and j
            // = 2 give h = 7 and l = 12, hence triangles 7, 12, 8 and 8, 12, 13, written from
            // index 36.
            const auto h = static_cast<std::uint16_t>((segments + 1) * i + j);
            const auto l = static_cast<std::uint16_t>((segments + 1) * (i + 1) + j);
            std::uint16_t* at = &indices[(j + segments * i) * 6];
            at[0] = h;
            at[1] = l;
            at[2] = static_cast<std::uint16_t>(h + 1);
            at[3] = static_cast<std::uint16_t>(h + 1);
            at[4] = l;
            at[5] = static_cast<std::uint16_t>(l + 1);
        }
    }
    return createPositionMesh(cluster, positions, indices);
}

}  // namespace PPostProcessing
}  // namespace Zizuz
