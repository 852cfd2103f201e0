/*
 * Answers overlap questions on the x/z plane. Each test flattens the caller's own points before
 * measuring and fills its optional outputs only when it returns true. The rectangle test turns its
 * shape into four corners, lets the quad test catch a centre inside them, then asks the polygon
 * test about the edges. The quad test in turn works on two triangles.
 */
#include "game/battle/battle_collision_tests.h"

#include <cmath>

#include "framework/core/math_helpers.h"
#include "game/battle/battle_area_tests.h"

namespace {

using Zizuz::Math::Vector3;

void flatten(Vector3& v) { v.setY(0.0f); }

// The distance of p to the line through a and b (to a when they meet).
float distanceToLine(const Vector3& p, const Vector3& a, const Vector3& b) {
    const float dx = b.getX() - a.getX();
    const float dz = b.getZ() - a.getZ();
    const float px = p.getX() - a.getX();
    const float pz = p.getZ() - a.getZ();
    const float len = std::sqrt(dx * dx + dz * dz);
    if (!(len > 0.0f)) {
        return std::sqrt(px * px + pz * pz);
    }
    // The cross product over the base length is the perpendicular distance to the endless line,
    // not to the segment: a (0, 0), b (4, 0), p (1, 3) gives 12 / 4 = 3.
    return std::fabs(dx * pz - dz * px) / len;
}

// The nearer of two edges (the second on a tie) gives the outputs.
void nearerEdge(const Vector3& p, const Vector3& a1, const Vector3& b1, const Vector3& a2, const Vector3& b2,
                float* distance, Vector3* push) {
    const float d1 = distanceToLine(p, a1, b1);
    const float d2 = distanceToLine(p, a2, b2);
    const bool first = d1 < d2;
    if (distance != nullptr) {
        *distance = first ? d1 : d2;
    }
    // Each sum is twice the vector from the edge's midpoint to p, not a unit vector.
    if (push != nullptr) {
        *push = first ? (p - a1) + (p - b1) : (p - a2) + (p - b2);
    }
}

}  // namespace

bool circleOverlapXZ(Vector3& a, float ra, Vector3& b, float rb, float* gap, Vector3* vector) {
    flatten(a);
    flatten(b);
    const Vector3 v = b - a;
    const float g = Zizuz::Math::length(v) - (ra + rb);
    // Circles that just touch have g = 0 and do not overlap: 3 apart with radii 1 and 2 returns
    // false.
    if (!(g < 0.0f)) {
        return false;
    }
    if (gap != nullptr) {
        *gap = g;
    }
    if (vector != nullptr) {
        *vector = v;
    }
    return true;
}

bool rectCircleOverlapXZ(Vector3& c, float angle, Vector3& p, float r, float w, float d, float* distance,
                         Vector3* vector) {
    flatten(c);
    flatten(p);
    const Vector3 v = p - c;
    const float length = Zizuz::Math::length(v);
    const Zizuz::Math::Matrix3 turn = Zizuz::Math::Matrix3::rotationY(angle);
    const float hw = w * 0.5f;
    const float hd = d * 0.5f;
    Vector3 corners[4] = {c + turn * Vector3(-hw, 0.0f, -hd), c + turn * Vector3(hw, 0.0f, -hd),
                          c + turn * Vector3(hw, 0.0f, hd), c + turn * Vector3(-hw, 0.0f, hd)};
    if (!pointInQuadXZ(corners[0], corners[1], corners[2], corners[3], p, nullptr, nullptr) &&
        !sphereTouchesPolygon(r, p, corners, 4)) {
        return false;
    }
    if (vector != nullptr) {
        *vector = v;
    }
    if (distance != nullptr) {
        *distance = length;
    }
    return true;
}

bool pointInQuadXZ(Vector3& q0, Vector3& q1, Vector3& q2, Vector3& q3, Vector3& p, float* distance, Vector3* push) {
    flatten(q0);
    flatten(q1);
    flatten(q2);
    flatten(q3);
    flatten(p);
    // The quad is cut along q0-q2, and only its outer edges are measured, not that diagonal.
    if (isPointInTriangle(p, q0, q1, q2)) {
        nearerEdge(p, q0, q1, q1, q2, distance, push);
        return true;
    }
    if (isPointInTriangle(p, q0, q2, q3)) {
        nearerEdge(p, q0, q3, q2, q3, distance, push);
        return true;
    }
    return false;
}
