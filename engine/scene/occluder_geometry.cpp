// Occluder shapes and instances as reflected classes, and the built-in cube.
#include "engine/scene/occluder_geometry.h"

#include <cstddef>

#include "engine/core/caller.h"
#include "engine/core/child_class_visitor.h"
#include "engine/core/data_member_registration.h"
#include "engine/core/vector_math_reflection.h"
#include "engine/geometry/shape.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace POccluderGeometry {
namespace {

// Ties the occluder classes to the reflection, computes the size of a shape's variable payload and
// supplies the built-in cube. The arrays behind the header have no pointers of their own: sizeFor,
// the payload visitor and the header's getters derive every position from the three counts, so
// they have to agree on one layout. The cube takes the same path as other meshes:
// buildOccluderCubeMesh fills a triangle mesh and createOccluderCube hands it to
// createOccluderGeometry, which stores the finished shape in the cluster.
static_assert(sizeof(POccluderGeometryObject) == 48 && alignof(POccluderGeometryObject) == 16,
              "a 48-byte header at 16");

// The payload as the reflection sees it: plane blocks as Matrix4 values,
// vertices as Point3 values, then the four index bytes of each edge.
void visitPayload(void* basePointer, PIChildClassVisitor* visitor) {
    // The counts must hold their final values before this runs, because each getter finds its
    // array by stepping over the ones in front of it.
    auto* shape = static_cast<POccluderGeometryObject*>(basePointer);
    visitor->visit(shape->getPlaneBlocks(), shape->getPlaneBlockCount(), getMatrix4ClassDescriptor(), 0);
    visitor->visit(shape->getVertices(), shape->m_vertexCount, getPoint3ClassDescriptor(), 0);
    // One visit covers both edge arrays: the vertex indices start 2 * m_edgeCount bytes after the
    // plane indices, without a gap.
    visitor->visit(shape->getEdgePlanes(), 4 * shape->m_edgeCount, PTypeOf<std::uint8_t>::get(), 0);
}

// The instance a descriptor builds without a shape refers to the shape class's default.
bool constructPlaceholderInstance(void* objectStart) {
    auto* shape = static_cast<POccluderGeometryObject*>(
        PClassDescriptor::getDefaultInstance(POccluderGeometryObject::getStaticClassDescriptor()));
    ::new (objectStart) POccluderGeometryInstance(shape);
    return true;
}

// Two triangles per face, counter-clockwise seen from outside. Triangle 0, 1, 2 gives the normal
// (0, 1, 0), the top face.
constexpr std::uint32_t kCubeIndices[36] = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 7, 6, 1, 7, 1, 0,
                                            6, 5, 2, 6, 2, 1, 3, 2, 5, 3, 5, 4, 4, 7, 0, 4, 0, 3};
// The faces share these eight corners. The converter pairs edges by vertex index and not by
// position, so corners repeated per face would make the cube count as open.
constexpr float kCubePositions[24] = {-0.5f, 0.5f,  0.5f,  0.5f,  0.5f,  0.5f,  0.5f,  0.5f,
                                      -0.5f, -0.5f, 0.5f,  -0.5f, -0.5f, -0.5f, -0.5f, 0.5f,
                                      -0.5f, -0.5f, 0.5f,  -0.5f, 0.5f,  -0.5f, -0.5f, 0.5f};
constexpr float kCubeTolerance = 1e-5f;

}  // namespace

// Planes take whole blocks of four. The cube with 6 planes, 8 vertices and 12 edges needs 48 + 2 *
// 64 + 8 * 16 + 4 * 12 = 352 bytes.
std::uint32_t POccluderGeometryObject::sizeFor(std::uint32_t planeCount, std::uint32_t vertexCount,
                                               std::uint32_t edgeCount) {
    return sizeof(POccluderGeometryObject) + sizeof(POccluderPlaneBlock) * ((planeCount + 3) / 4) +
           sizeof(Math::Point3) * vertexCount + 4 * edgeCount;
}

// The index is not checked and must be below m_planeCount. Plane 5 is lane 1 of block 1.
Math::Vector3 POccluderGeometryObject::getPlaneNormal(std::uint32_t plane) const {
    const POccluderPlaneBlock& block = getPlaneBlocks()[plane / 4];
    return {block.m_x[plane % 4], block.m_y[plane % 4], block.m_z[plane % 4]};
}

float POccluderGeometryObject::getPlaneDistance(std::uint32_t plane) const {
    return getPlaneBlocks()[plane / 4].m_d[plane % 4];
}

PResult buildOccluderCubeMesh(PGeometry::PShape& mesh) {
    PResult result = mesh.setIndices(kCubeIndices, 36);
    if (result == ZE_RESULT_NO_ERROR) {
        result = mesh.setVertices(kCubePositions, 8, PGeometry::PShape::kVertexFormatFloat3);
    }
    return result;
}

PResult createOccluderCube(PCluster& cluster, POccluderGeometryObject*& cube) {
    cube = nullptr;
    PGeometry::PShape mesh;
    PResult result = buildOccluderCubeMesh(mesh);
    if (result != ZE_RESULT_NO_ERROR) {
        return result;
    }
    // The shape holds its own values, so the local mesh may go away on return.
    cube = createOccluderGeometry(cluster, mesh, kCubeTolerance);
    return cube != nullptr ? ZE_RESULT_NO_ERROR : ZE_RESULT_UNKNOWN_ERROR;
}

ZIZUZ_DEFINE_CLASS(POccluderGeometryObject, PClassDescriptorHeader, PBase, "POccluderGeometryObject", &visitPayload)
void POccluderGeometryObject::describeClass(PClassDescriptor* descriptor) {
    // The cluster reader lays the payload's children out one after another.
    descriptor->m_classFlags |= PClassDescriptor::kFlagPackedChildren;
    ZIZUZ_DATA_MEMBER(POccluderGeometryObject, m_planeCount, 0);
    ZIZUZ_DATA_MEMBER(POccluderGeometryObject, m_vertexCount, 0);
    ZIZUZ_DATA_MEMBER(POccluderGeometryObject, m_edgeCount, 0);
    ZIZUZ_DATA_MEMBER(POccluderGeometryObject, m_minBounds, 0);
    ZIZUZ_DATA_MEMBER(POccluderGeometryObject, m_maxBounds, 0);
}

ZIZUZ_DEFINE_CLASS(POccluderGeometryInstance, PClassDescriptorWithoutDefaultConstructor, PBase,
                   "POccluderGeometryInstance", &constructPlaceholderInstance)
void POccluderGeometryInstance::describeClass(PClassDescriptor* descriptor) {
    ZIZUZ_DATA_MEMBER(POccluderGeometryInstance, m_occluder, 0);
    ZIZUZ_DATA_MEMBER(POccluderGeometryInstance, m_localToWorldMatrix, 0);
    ZIZUZ_SCRIPT_METHOD(descriptor, "getLocalToWorldMatrix", &POccluderGeometryInstance::getLocalToWorldMatrix);
}

}  // namespace POccluderGeometry
}  // namespace Zizuz
