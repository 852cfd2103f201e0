// How much of the screen an occluder's box covers, and the tests gathering
// relies on: the box against the view volume and a ray against the box.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"

namespace Zizuz {
class PCamera;

namespace PRendering {

// Clip-space vertices (x, y, z, w).
using PClipVertex = Math::Vector4;

// One Sutherland-Hodgman step: the polygon in against the half-plane where
// distance(vertex) <= 0, into out (at most capacity vertices; the rest is
// dropped). The vertex count goes to *outCount; returns out.
// Any vertex type with +, - and * by a float serves.
template <class Vertex, class Distance>
Vertex* clipPolygonByPlane(const Vertex* in, std::uint32_t count, Vertex* out, std::uint32_t* outCount, std::uint32_t capacity,
                           Distance distance);

// The eight corners of [minimum, maximum] placed by localToClip; corner k
// takes the maximum along the axes of k's bits (bit 0 x, bit 1 y, bit 2 z).
struct PBoxClipCorners {
    PClipVertex m_corners[8];
};
void computeBoxClipCorners(const Math::Vector3& minimum, const Math::Vector3& maximum, const Math::Matrix4& localToClip,
                           PBoxClipCorners& out);

// False when all eight corners of [minimum, maximum], placed by localToClip,
// lie beyond the same one of the six clip planes.
bool isBoxInFrustum(const Math::Vector3& minimum, const Math::Vector3& maximum, const Math::Matrix4& localToClip);
bool areBoxCornersInFrustum(const PBoxClipCorners& corners);
// The world-space ray from origin along direction against the box in the
// local space of inverse; on a hit the entry and exit distances go through
// the pointers that are not null. An axis the direction does not move along
// is not tested.
bool intersectRayWithBox(const Math::Matrix4& inverse, const Math::Vector3& minimum, const Math::Vector3& maximum,
                         const Math::Vector3& origin, const Math::Vector3& direction, float* tNear, float* tFar);
// The fraction of the screen (0 to 1) covered by the box placed by world
// (inverse is its inverse), from its silhouette seen from the camera. 1 when
// the camera is inside the box or a silhouette corner lies behind the eye;
// a NaN estimate counts as 0.
float computeBoxScreenCoverage(const Math::Vector3& minimum, const Math::Vector3& maximum, const PCamera& camera,
                               const Math::Matrix4& world, const Math::Matrix4& inverse);
// The same from the eye in the box's space and the box's local-to-clip
// matrix, which a caller that has them passes instead of making them again.
float computeBoxScreenCoverageFrom(const Math::Vector3& minimum, const Math::Vector3& maximum, const Math::Vector3& eye,
                                   const Math::Matrix4& toClip);
// The same from corners already placed (gathering has them from its frustum test).
float computeBoxScreenCoverageFromCorners(const Math::Vector3& minimum, const Math::Vector3& maximum, const Math::Vector3& eye,
                                          const PBoxClipCorners& corners);
// The camera's world position: its transform's translation, the origin
// without one.
Math::Vector3 getCameraWorldPosition(const PCamera& camera);

template <class Vertex, class Distance>
Vertex* clipPolygonByPlane(const Vertex* in, std::uint32_t count, Vertex* out, std::uint32_t* outCount, std::uint32_t capacity,
                           Distance distance) {
    std::uint32_t written = 0;
    auto emit = [&](const Vertex& vertex) {
        if (written < capacity) {
            out[written++] = vertex;
        }
    };
    if (count != 0) {
        const Vertex* previous = &in[count - 1];
        float previousDistance = distance(*previous);
        for (std::uint32_t index = 0; index < count; ++index) {
            const Vertex& current = in[index];
            const float currentDistance = distance(current);
            const bool previousOutside = previousDistance > 0.0f;
            const bool currentOutside = currentDistance > 0.0f;
            if (previousOutside != currentOutside) {
                const Vertex& inside = currentOutside ? *previous : current;
                const Vertex& outside = currentOutside ? current : *previous;
                const float a = currentOutside ? currentDistance : previousDistance;
                const float b = currentOutside ? previousDistance : currentDistance;
                emit(a - b < 1.1920929e-7f ? inside : outside + (inside - outside) * (a / (a - b)));
            }
            if (!currentOutside) {
                emit(current);
            }
            previous = &current;
            previousDistance = currentDistance;
        }
    }
    *outCount = written;
    return out;
}

}  // namespace PRendering
}  // namespace Zizuz
