// The full-screen triangle and quad that post effects and the movie draw
// with: a one-segment mesh of positions and texture coordinates in the
// cluster, and an instance of it with a one-entry material list.
#include <cstring>
#include <new>

#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/geometry/data_block.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/render_data_type.h"
#include "engine/rendering/mesh_instance.h"
#include "framework/app/primitive_util.h"
#include "framework/app/render_utilities.h"

using Zizuz::PRendering::PMeshInstance;

namespace {

// Each kind has to agree with the floats per vertex passed beside it to fillStream, which does not
// compare them.
constexpr std::uint8_t kStreamTwoFloats = 1;
constexpr std::uint8_t kStreamThreeFloats = 2;

// Allocates room for one T in the cluster and constructs it in place with its default constructor.
// The memory belongs to the cluster, so the result must not be deleted. Null means the cluster
// gave no room.
template <class T>
T* makeIn(Zizuz::PCluster& cluster) {
    Zizuz::PClassDescriptor* descriptor = T::getStaticClassDescriptor();
    Zizuz::PInstanceList* list = cluster.allocateInstances(1, descriptor, 0);
    return list != nullptr ? ::new (descriptor->objectStart(list->m_firstInstance)) T : nullptr;
}

// One stream per block, filled into the block's next copy.
bool fillStream(Zizuz::PGeometry::PDataBlockD3D11& block, Zizuz::PGeometry::PRenderDataType* semantic,
                std::uint8_t index, std::uint8_t kind, const float* values, std::uint32_t floatsPerVertex,
                std::uint32_t vertexCount) {
    // Four bytes per float: a position takes 12 bytes, so the triangle's three positions fill 36.
    const std::uint32_t stride = floatsPerVertex * 4;
    if (block.initialize(stride, vertexCount, 1, nullptr) != Zizuz::ZE_RESULT_NO_ERROR) {
        return false;
    }
    block.m_streams[0].m_offset = 0;
    block.m_streams[0].m_renderDataType = semantic;
    block.m_streams[0].m_type = kind;
    block.m_streams[0].m_streamSet = index;
    block.m_dataSize = stride * vertexCount;
    Zizuz::PGeometry::PMappedRegion region;
    if (block.mapNextBuffer(region) != Zizuz::ZE_RESULT_NO_ERROR || region.m_data == nullptr) {
        return false;
    }
    // This has to name the copy that mapNextBuffer has just mapped, the one after the current
    // copy, wrapping at the buffer count.
    const std::uint32_t copy = (block.m_currentBuffer + 1) % block.m_buffers.count();
    std::memcpy(region.m_data, values, block.m_dataSize);
    if (block.unmap(copy) != Zizuz::ZE_RESULT_NO_ERROR) {
        return false;
    }
    // The block moves on to the new copy only once the unmap has succeeded. On a failure this
    // function leaves the current index as it was.
    block.m_currentBuffer = copy;
    return true;
}

// Builds mesh, material set and instance in that order, all in the given cluster, and links them
// at the end. Any failed step returns null without undoing the earlier ones. Both arrays must hold
// vertexCount entries, three floats each for positions and two for coordinates.
PMeshInstance* createFullScreenMesh(Zizuz::PCluster& cluster, Zizuz::PRendering::PMaterial* material,
                                    std::uint32_t primitiveType, const float* positions, const float* coordinates,
                                    std::uint32_t vertexCount, Zizuz::PGeometry::PRenderDataType* positionSemantic,
                                    std::uint8_t positionIndex) {
    auto* mesh = makeIn<Zizuz::PGeometry::PMesh>(cluster);
    if (mesh == nullptr || mesh->m_meshSegments.resize(1) != Zizuz::ZE_RESULT_NO_ERROR) {
        return nullptr;
    }
    Zizuz::PGeometry::PMeshSegment& segment = mesh->m_meshSegments[0];
    segment.m_primitiveType = primitiveType;
    // The resize must come first because the fills index both blocks. The chain stops at the first
    // failure.
    if (segment.m_vertexData.resize(2) != Zizuz::ZE_RESULT_NO_ERROR ||
        !fillStream(segment.m_vertexData[0], positionSemantic, positionIndex, kStreamThreeFloats, positions, 3,
                    vertexCount) ||
        !fillStream(segment.m_vertexData[1], &Zizuz::PGeometry::g_renderDataTypeST, 0, kStreamTwoFloats, coordinates, 2,
                    vertexCount)) {
        return nullptr;
    }
    auto* materials = makeIn<Zizuz::PGeometry::PMaterialSet>(cluster);
    if (materials == nullptr) {
        return nullptr;
    }
    // One entry lies inline in the list.
    materials->m_materials.m_count = 1;
    materials->m_materials.m_u.m_single = material;
    Zizuz::PClassDescriptor* descriptor = PMeshInstance::getStaticClassDescriptor();
    Zizuz::PInstanceList* list = cluster.allocateInstances(1, descriptor, 0);
    if (list == nullptr) {
        return nullptr;
    }
    // The instance takes the mesh in its constructor, so makeIn, which passes no arguments, cannot
    // be used here.
    auto* instance = ::new (descriptor->objectStart(list->m_firstInstance)) PMeshInstance(mesh);
    instance->m_materialSet = materials;
    return instance;
}

}  // namespace

PMeshInstance* createFullScreenTriangle(Zizuz::PCluster& cluster, Zizuz::PRendering::PMaterial* material, bool flip,
                                        Zizuz::PGeometry::PRenderDataType* positionSemantic,
                                        std::uint8_t positionIndex) {
    // Unflipped, the corners are (-1, -1), (3, -1) and (-1, 3). The edges reach twice as far as
    // the screen, so at x = 1 the coordinate, running from 0 to 2, is exactly 1 and the visible
    // part spans 0 to 1. Flipping mirrors y but keeps the coordinates, which turns the image over
    // and also reverses the winding.
    const float y = flip ? 1.0f : -1.0f;
    const float positions[] = {-1.0f, y, 1.0f, 3.0f, y, 1.0f, -1.0f, -3.0f * y, 1.0f};
    const float coordinates[] = {0.0f, 0.0f, 2.0f, 0.0f, 0.0f, 2.0f};
    return createFullScreenMesh(cluster, material, kPrimitiveTriangleList, positions, coordinates, 3,
                                positionSemantic, positionIndex);
}

PMeshInstance* createFullScreenQuad(Zizuz::PCluster& cluster, Zizuz::PRendering::PMaterial* material, bool flip,
                                    Zizuz::PGeometry::PRenderDataType* positionSemantic, std::uint8_t positionIndex) {
    const float y = flip ? 1.0f : -1.0f;
    // The corners go row by row, left before right, not around the edge: (-1, -1), (1, -1), (-1,
    // 1), (1, 1) when unflipped. The coordinates below follow the same order, so the two arrays
    // must change together.
    const float positions[] = {-1.0f, y, 1.0f, 1.0f, y, 1.0f, -1.0f, -y, 1.0f, 1.0f, -y, 1.0f};
    const float coordinates[] = {0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
    return createFullScreenMesh(cluster, material, kPrimitiveFullScreenQuad, positions, coordinates, 4,
                                positionSemantic, positionIndex);
}
