// The occlusion volume of a placed shape seen from a camera: the planes
// through the eye and each silhouette edge, and three cap planes behind it.
#include <cstdint>

#include "engine/core/vector_math.h"
#include "engine/lighting/occluder_debug_lines.h"
#include "engine/rendering/camera.h"
#include "engine/scene/occluder_geometry.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace POccluderGeometry {
namespace {

// Builds the world-space volume that a convex shape hides from a camera. The eye is moved into the
// shape's space and compared with each face plane; an edge between a face turned towards the eye
// and one turned away lies on the silhouette. Each such edge spans a plane with the eye, and these
// planes are collected locally before they are written out in blocks of four. The end points
// gathered on the way give the viewing direction, from which the three caps are placed at the far
// side of the shape's bounds.
struct PSilhouettePlane {
    Math::Vector3 m_normal;
    float m_distance;
};

void writePlane(POccluderPlaneBlock* blocks, std::uint32_t slot, const Math::Vector3& normal, float distance) {
    POccluderPlaneBlock& block = blocks[slot / 4];
    block.m_x[slot % 4] = normal.getX();
    block.m_y[slot % 4] = normal.getY();
    block.m_z[slot % 4] = normal.getZ();
    block.m_d[slot % 4] = distance;
}

// The point form applies the translation; directions are multiplied as vectors instead, which
// leaves it out.
Math::Vector3 transformPoint(const Math::Matrix4& m, const Math::Vector3& p) {
    return (m * Math::Point3(p)).getXYZ();
}

}  // namespace

POccluderPlaneBlock* buildOcclusionPlanes(const POccluderGeometryInstance& instance, const PCamera& camera,
                                          POccluderPlaneBlock* planeBlocksOut, POccluderPlaneBlock* capOut) {
    const POccluderGeometryObject* shape = instance.m_occluder;
    if (shape == nullptr) {
        return planeBlocksOut;
    }
    const Math::Matrix4 world = instance.m_localToWorldMatrix != nullptr
                                    ? instance.m_localToWorldMatrix->getMatrix().toMatrix4()
                                    : Math::Matrix4::identity();
    const Math::Matrix4 local = Math::affineInverse(world);
    const Math::Vector3 eye = camera.m_localToWorldMatrix != nullptr
                                  ? camera.m_localToWorldMatrix->getMatrix().getTranslation()
                                  : Math::Vector3::zero();
    // Moving the one eye point into the shape's space saves transforming each face plane into the
    // world.
    const Math::Vector3 localEye = transformPoint(local, eye);

    // Whether the eye is on the inner side of each plane. Indices are bytes,
    // so every index a shape can hold has an entry.
    bool facing[256] = {};
    for (std::uint32_t plane = 0; plane < shape->m_planeCount && plane < 256; ++plane) {
        // True means that the face is turned away from the eye. For the unit cube seen from (0, 2,
        // 0) the top gives 2 - 0.5 = 1.5 and is false, the bottom gives -2 - 0.5 = -2.5 and is
        // true, as are the sides at -0.5, so the four top edges form the silhouette.
        facing[plane] = Math::dot(shape->getPlaneNormal(plane), localEye) - shape->getPlaneDistance(plane) < 0.0f;
    }

    PSilhouettePlane planes[kMaxSilhouettePlanes];
    std::uint32_t planeCount = 0;
    Math::Vector3 sum = Math::Vector3::zero();
    float pointCount = 0.0f;
    const std::uint8_t* edgePlanes = shape->getEdgePlanes();
    const std::uint8_t* edgeVertices = shape->getEdgeVertices();
    const Math::Point3* vertices = shape->getVertices();
    PRendering::POccluderDebugLineBuffer& debugLines = PRendering::getOccluderDebugLineBuffer();
    for (std::uint32_t edge = 0; edge < shape->m_edgeCount && planeCount < kMaxSilhouettePlanes; ++edge) {
        const std::uint8_t first = edgePlanes[2 * edge];
        const std::uint8_t second = edgePlanes[2 * edge + 1];
        // Indices of loaded data that point past their arrays are skipped.
        if (facing[first] == facing[second] || edgeVertices[2 * edge] >= shape->m_vertexCount ||
            edgeVertices[2 * edge + 1] >= shape->m_vertexCount) {
            continue;
        }
        const Math::Vector3 a = transformPoint(world, Math::Vector3(vertices[edgeVertices[2 * edge]]));
        const Math::Vector3 b = transformPoint(world, Math::Vector3(vertices[edgeVertices[2 * edge + 1]]));
        // Only silhouette ends enter the average, so the centre found below is that of the outline
        // and not of the whole shape.
        sum += a + b;
        pointCount += 2.0f;
        // The stored edge runs counter-clockwise around its first plane, so swapping the ends when
        // that face is seen makes the cross product point into the volume. For the cube's top edge
        // from (-0.5, 0.5, 0.5) to (0.5, 0.5, 0.5) and the eye above, it is (0, -0.5, -1.5),
        // towards the cube.
        const Math::Vector3& p1 = facing[first] ? a : b;
        const Math::Vector3& p2 = facing[first] ? b : a;
        const Math::Vector3 normal = Math::normalize(Math::cross(p1 - eye, p2 - eye));
        // The plane passes through the eye, so the eye itself gives its distance.
        planes[planeCount++] = {normal, Math::dot(normal, eye)};
        if (planeCount != kMaxSilhouettePlanes) {
            PRendering::appendOccluderDebugEdge(debugLines, a, b, normal);
        }
    }
    if (planeCount == 0) {
        return planeBlocksOut;
    }

    const std::uint32_t blockCount = (planeCount + 3) / 4;
    // Unused lanes of the last block become zero planes, which pass each point because 0 >= 0.
    // Five planes fill two blocks with three such lanes.
    for (std::uint32_t slot = 0; slot < 4 * blockCount; ++slot) {
        if (slot < planeCount) {
            writePlane(planeBlocksOut, slot, planes[slot].m_normal, planes[slot].m_distance);
        } else {
            writePlane(planeBlocksOut, slot, Math::Vector3::zero(), 0.0f);
        }
    }

    // The caps face away from the eye through the shape's farthest corner.
    const Math::Vector3 toCentre = sum / pointCount - eye;
    const Math::Vector3 localDirection = (local * toCentre).getXYZ();
    Math::Vector3 corner;
    for (int axis = 0; axis < 3; ++axis) {
        // Picks the corner of the bounding box that lies farthest along the view; it need not be a
        // vertex of the shape.
        corner[axis] = localDirection[axis] > 0.0f ? shape->m_maxBounds[axis] : shape->m_minBounds[axis];
    }
    const Math::Vector3 worldCorner = transformPoint(world, corner);
    for (int axis = 0; axis < 3; ++axis) {
        // Turns each axis of the shape against the view. Looking down on the unit cube, the y
        // direction is negative, so the normal is (0, 1, 0) through y = -0.5 and points at or
        // below that height count as past the cap.
        const float sign = localDirection[axis] < 0.0f ? 1.0f : -1.0f;
        // The axis keeps the matrix's scale. The distance is taken with the same normal, so the
        // sign of the plane test does not depend on it.
        const Math::Vector3 normal = world.getCol(axis).getXYZ() * sign;
        writePlane(capOut, static_cast<std::uint32_t>(axis), normal, Math::dot(normal, worldCorner));
    }
    writePlane(capOut, 3, Math::Vector3::zero(), 0.0f);
    return planeBlocksOut + blockCount;
}

}  // namespace POccluderGeometry
}  // namespace Zizuz
