/*
 * Projects a point onto segments and compares the distance left over with a radius; a distance
 * equal to the radius counts as a touch, and neither function keeps state.
 */
#include "game/battle/battle_area_tests.h"

#include <cmath>

namespace {

using Zizuz::Math::Vector3;

}  // namespace

bool isNearSegmentXZ(const Vector3& point, float radius, const Vector3& a, const Vector3& b) {
    const float dx = b.getX() - a.getX();
    const float dy = b.getY() - a.getY();
    const float dz = b.getZ() - a.getZ();
    if (dx * dx + dy * dy + dz * dz <= 0.0f) {
        return false;
    }
    // Ends that differ only in height have no extent on the ground plane.
    const float ground = dx * dx + dz * dz;
    if (!(ground > 0.0f)) {
        return false;
    }
    // Points projecting past an end fail whatever the radius: from (0, 0) to (10, 0), a point at
    // (11, 0) gives t = 1.1.
    const float t = (dx * (point.getX() - a.getX()) + dz * (point.getZ() - a.getZ())) / ground;
    if (t < 0.0f || t > 1.0f) {
        return false;
    }
    const float ex = point.getX() - (a.getX() + t * dx);
    const float ez = point.getZ() - (a.getZ() + t * dz);
    return ex * ex + ez * ez <= radius * radius;
}

bool sphereTouchesPolygon(float radius, const Vector3& point, const Vector3* points, std::uint32_t n) {
    if (n == 0 || points == nullptr) {
        return false;
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        const Vector3& first = points[i];
        const Vector3& second = points[i + 1 < n ? i + 1 : 0];
        const Vector3 edge = first - second;
        const Vector3 d = point - first;
        const Vector3 f = point - second;
        const float edgeLength = length(edge);
        // The dot products place the foot of the perpendicular between the ends; the cross
        // product's length over the edge's is the distance to the line. An edge without length is
        // left to the end checks below.
        if (edgeLength > 0.0f && dot(d, edge) <= 0.0f && dot(f, edge) >= 0.0f &&
            radius >= length(cross(edge, d)) / edgeLength) {
            return true;
        }
        if (length(d) <= radius || length(f) <= radius) {
            return true;
        }
    }
    return false;
}
