// Occluder geometry: closed convex shapes in a compact form (face planes in
// transposed blocks of four, silhouette edges, vertices) and their placed
// instances, from which the occlusion pass builds volumes seen from a camera.
#pragma once

#include <cstdint>

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/result.h"
#include "engine/core/vector_math.h"

namespace Zizuz {

class PCamera;
class PCluster;
class PWorldMatrix;

namespace PGeometry {
class PShape;
}

namespace POccluderGeometry {

// Four planes: the normals' x, y and z, then the distances; a point p is on
// the inner side of plane i when n_i . p <= d_i.
struct POccluderPlaneBlock {
    float m_x[4];
    float m_y[4];
    float m_z[4];
    float m_d[4];
};
static_assert(sizeof(POccluderPlaneBlock) == sizeof(Math::Matrix4), "a block is laid out as a Matrix4");

// A 48-byte header followed by the payload: ceil(P / 4) plane blocks, V
// vertices (x, y, z, 0), then per edge its two plane indices and, after
// all of those, per edge its two vertex indices. This is also the layout
// of the shape in cluster files.
class alignas(16) POccluderGeometryObject : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    // Indices are single bytes.
    static constexpr std::uint32_t kMaxPlanes = 255;
    static constexpr std::uint32_t kMaxVertices = 255;

    // Bytes of a shape with these counts, header included.
    static std::uint32_t sizeFor(std::uint32_t planeCount, std::uint32_t vertexCount, std::uint32_t edgeCount);

    std::uint32_t getPlaneBlockCount() const { return (m_planeCount + 3) / 4; }
    std::uint32_t getSize() const { return sizeFor(m_planeCount, m_vertexCount, m_edgeCount); }
    POccluderPlaneBlock* getPlaneBlocks() { return reinterpret_cast<POccluderPlaneBlock*>(payload()); }
    const POccluderPlaneBlock* getPlaneBlocks() const { return const_cast<POccluderGeometryObject*>(this)->getPlaneBlocks(); }
    Math::Point3* getVertices() { return reinterpret_cast<Math::Point3*>(getPlaneBlocks() + getPlaneBlockCount()); }
    const Math::Point3* getVertices() const { return const_cast<POccluderGeometryObject*>(this)->getVertices(); }
    std::uint8_t* getEdgePlanes() { return reinterpret_cast<std::uint8_t*>(getVertices() + m_vertexCount); }
    const std::uint8_t* getEdgePlanes() const { return const_cast<POccluderGeometryObject*>(this)->getEdgePlanes(); }
    std::uint8_t* getEdgeVertices() { return getEdgePlanes() + 2 * m_edgeCount; }
    const std::uint8_t* getEdgeVertices() const { return getEdgePlanes() + 2 * m_edgeCount; }
    const Math::Vector3& getMinBounds() const { return m_minBounds; }
    const Math::Vector3& getMaxBounds() const { return m_maxBounds; }
    // Plane i as normal and distance.
    Math::Vector3 getPlaneNormal(std::uint32_t plane) const;
    float getPlaneDistance(std::uint32_t plane) const;

    std::uint32_t m_planeCount = 0;
    std::uint32_t m_vertexCount = 0;
    std::uint32_t m_edgeCount = 0;
    std::uint32_t m_reserved = 0;
    Math::Vector3 m_minBounds = Math::Vector3::zero();
    Math::Vector3 m_maxBounds = Math::Vector3::zero();

private:
    unsigned char* payload() { return reinterpret_cast<unsigned char*>(this) + sizeof(POccluderGeometryObject); }
};

// A shape placed in the world.
class POccluderGeometryInstance : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    explicit POccluderGeometryInstance(POccluderGeometryObject* occluder) : m_occluder(occluder) {}

    PWorldMatrix* getLocalToWorldMatrix() const { return m_localToWorldMatrix; }

    // Not owned.
    POccluderGeometryObject* m_occluder;
    // Not owned; null places the shape at the origin unscaled.
    PWorldMatrix* m_localToWorldMatrix = nullptr;
};

// Converts a closed convex triangle mesh, wound counter-clockwise seen from
// outside, into a shape in the cluster. Triangles whose planes differ by less
// than the tolerance merge into one face. Null for a mesh that cannot be
// unpacked, is not manifold, open or not convex, has an index outside its
// vertices, has more than 255 planes or vertices, or when memory runs out.
POccluderGeometryObject* createOccluderGeometry(PCluster& cluster, const PGeometry::PShape& mesh, float tolerance);

// The unit cube centred on the origin that data refers to as "Occluder
// Cube": its mesh, and its shape converted into the cluster with tolerance
// 1e-5 (the mesh set-up's failure, or 9 when the conversion fails).
PResult buildOccluderCubeMesh(PGeometry::PShape& mesh);
PResult createOccluderCube(PCluster& cluster, POccluderGeometryObject*& cube);

// At most 12 silhouette planes per occluder, in three blocks.
constexpr std::uint32_t kMaxSilhouettePlanes = 12;

// The volume the instance hides from the camera's position: the planes
// through the eye and each silhouette edge, written to planeBlocksOut (room
// for three blocks), and three cap planes through the shape's far corner in
// capOut. Silhouette planes face into the volume (n . p >= d inside it);
// cap planes face the eye (n . p <= d past them). The position after the
// last block written; planeBlocksOut itself when the eye sees no silhouette
// (from inside the shape), and then nothing is written.
POccluderPlaneBlock* buildOcclusionPlanes(const POccluderGeometryInstance& instance, const PCamera& camera,
                                          POccluderPlaneBlock* planeBlocksOut, POccluderPlaneBlock* capOut);

}  // namespace POccluderGeometry
}  // namespace Zizuz
