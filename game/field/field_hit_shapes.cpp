// The contact test of two hit shapes: a field attack's reach against a
// body, an object's trigger against the player.
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkPairDetector.h>
#include <BulletCollision/NarrowPhaseCollision/btPointCollector.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>

#include <algorithm>
#include <cmath>

#include "game/field/field_map.h"
#include "game/field/hit_shape.h"

namespace {

// A bare vector for the tests below, which need only a few operations on it.
struct Vec {
    float x, y, z;
};

Vec operator-(const Vec& a, const Vec& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator+(const Vec& a, const Vec& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator*(const Vec& a, float s) { return {a.x * s, a.y * s, a.z * s}; }
float dot(const Vec& a, const Vec& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec centerOf(const HitShape& s) { return {s.center[0], s.center[1], s.center[2]}; }

// An axis-aligned extent; touching extents still overlap, the shape test decides.
struct Bounds {
    Vec lo, hi;
};
bool boundsOverlap(const Bounds& a, const Bounds& b) {
    return a.lo.x <= b.hi.x && b.lo.x <= a.hi.x && a.lo.y <= b.hi.y && b.lo.y <= a.hi.y && a.lo.z <= b.hi.z &&
           b.lo.z <= a.hi.z;
}
Bounds sphereBounds(const HitShape& s) {
    const Vec c = centerOf(s);
    const Vec r{s.radius, s.radius, s.radius};
    return {c - r, c + r};
}
// The cylinder's vertical span is its centre plus the offset, plus or minus half the height.
Bounds cylinderBounds(const HitShape& s) {
    const Vec c = centerOf(s);
    // The rotation is not read here: cylinders are treated as upright throughout these tests.
    const float mid = c.y + s.yOffset;
    return {{c.x - s.radius, mid - s.height * 0.5f, c.z - s.radius}, {c.x + s.radius, mid + s.height * 0.5f, c.z + s.radius}};
}

// Without the flag the vector comes back unturned and the rotation values are never read, so they
// may be left unset. The matrix is stored by rows, unlike boxInverse.
Vec rotate(const HitShape& s, const Vec& v) {
    if ((s.flags & HitShape::kUseRotation) == 0) {
        return v;
    }
    const float* m = s.rotation;
    return {m[0] * v.x + m[1] * v.y + m[2] * v.z, m[3] * v.x + m[4] * v.y + m[5] * v.z,
            m[6] * v.x + m[7] * v.y + m[8] * v.z};
}

// The capsule's axis end points.
void capsuleAxis(const HitShape& s, Vec& p, Vec& q) {
    const Vec c = centerOf(s);
    // The offset is turned along with the axis, so the whole capsule swings about its centre.
    // Height is the length of the axis alone and the round ends add the radius: height 2, offset 1
    // and radius 0.5 give ends at 0 and 2, and a reach from -0.5 to 2.5.
    p = c + rotate(s, Vec{0.0f, s.yOffset - s.height * 0.5f, 0.0f});
    q = c + rotate(s, Vec{0.0f, s.yOffset + s.height * 0.5f, 0.0f});
}
Bounds capsuleBounds(const HitShape& s) {
    Vec p, q;
    capsuleAxis(s, p, q);
    const Vec r{s.radius, s.radius, s.radius};
    // Once turned, the axis may point any way, so neither end can be taken as the lower one.
    return {Vec{std::min(p.x, q.x), std::min(p.y, q.y), std::min(p.z, q.z)} - r,
            Vec{std::max(p.x, q.x), std::max(p.y, q.y), std::max(p.z, q.z)} + r};
}

float squaredDistanceToSegment(const Vec& point, const Vec& p, const Vec& q) {
    const Vec axis = q - p;
    const float lengthSquared = dot(axis, axis);
    // An axis of no length is treated as its one point, which avoids a division by zero. The clamp
    // keeps the nearest point between the ends.
    float t = lengthSquared > 0.0f ? dot(point - p, axis) / lengthSquared : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    const Vec d = point - (p + axis * t);
    return dot(d, d);
}

float squaredXz(const Vec& a, const Vec& b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return dx * dx + dz * dz;
}

bool sphereSphere(const HitShape& a, const HitShape& b) {
    const Vec d = centerOf(a) - centerOf(b);
    const float reach = a.radius + b.radius;
    // Squares are compared to save the root. The test is strict, so spheres that only touch do not
    // overlap.
    return reach * reach > dot(d, d);
}

bool sphereCylinder(const HitShape& sphere, const HitShape& cylinder) {
    // The extents give a cheap refusal, and the cylinder's vertical span is used again below.
    const Bounds c = cylinderBounds(cylinder);
    if (!boundsOverlap(sphereBounds(sphere), c)) {
        return false;
    }
    const Vec centre = centerOf(sphere);
    float radius = sphere.radius;
    // Above or below the span only the sphere's cut at that end can reach.
    const float beyond = centre.y > c.hi.y ? centre.y - c.hi.y : (centre.y < c.lo.y ? c.lo.y - centre.y : 0.0f);
    if (beyond > 0.0f) {
        // Pythagoras gives the radius of the sphere's slice at the level of the cylinder's end. A
        // sphere of radius 5 with its centre 3 above the top reaches it with a slice of radius 4.
        // With nothing left, the sphere only touches that level or misses it.
        const float cut = radius * radius - beyond * beyond;
        if (cut <= 0.0f) {
            return false;
        }
        radius = std::sqrt(cut);
    }
    const float reach = cylinder.radius + radius;
    return reach * reach > squaredXz(centre, centerOf(cylinder));
}

bool sphereCapsule(const HitShape& sphere, const HitShape& capsule) {
    if (!boundsOverlap(sphereBounds(sphere), capsuleBounds(capsule))) {
        return false;
    }
    Vec p, q;
    capsuleAxis(capsule, p, q);
    // A capsule is every point within its radius of the axis, so the test is the sphere against a
    // line segment.
    const float reach = sphere.radius + capsule.radius;
    return reach * reach > squaredDistanceToSegment(centerOf(sphere), p, q);
}

bool cylinderCylinder(const HitShape& a, const HitShape& b) {
    if (!boundsOverlap(cylinderBounds(a), cylinderBounds(b))) {
        return false;
    }
    // Both stand upright, so once the extents overlap vertically only the distance on the ground
    // is left to check.
    const float reach = a.radius + b.radius;
    return reach * reach > squaredXz(centerOf(a), centerOf(b));
}

btTransform shapeTransform(const HitShape& s) {
    const Vec c = centerOf(s);
    btMatrix3x3 basis = btMatrix3x3::getIdentity();
    if ((s.flags & HitShape::kUseRotation) != 0) {
        const float* m = s.rotation;
        basis.setValue(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]);
    }
    return btTransform(basis, btVector3(c.x, c.y + s.yOffset, c.z));
}

// The physics shapes' own contact test: their closest points meet or cross.
bool cylinderCapsule(const HitShape& cylinder, const HitShape& capsule) {
    if (!boundsOverlap(cylinderBounds(cylinder), capsuleBounds(capsule))) {
        return false;
    }
    // The physics cylinder takes half extents, hence half the height, while the capsule takes the
    // full length between the centres of its round ends.
    btCylinderShape a(btVector3(cylinder.radius, cylinder.height * 0.5f, cylinder.radius));
    btCapsuleShape b(capsule.radius, capsule.height);
    btVoronoiSimplexSolver simplex;
    btGjkEpaPenetrationDepthSolver depth;
    btGjkPairDetector detector(&a, &b, &simplex, &depth);
    btGjkPairDetector::ClosestPointInput input;
    // Works on a copy with the rotation switched off, so that the cylinder stands upright just as
    // its bounds assumed.
    HitShape upright = cylinder;
    upright.flags &= ~HitShape::kUseRotation;
    input.m_transformA = shapeTransform(upright);
    input.m_transformB = shapeTransform(capsule);
    btPointCollector output;
    detector.getClosestPoints(input, output, nullptr);
    // The distance turns negative when the shapes cross, so mere touching does not count, and
    // neither does a run without a result.
    return output.m_hasResult && output.m_distance < 0.0f;
}

bool sphereBox(const HitShape& sphere, const HitShape& box) {
    const Vec c = centerOf(sphere);
    // The inverse brings the sphere's centre into the box's space. The sizes and the radius are
    // compared there as they are, so the matrix must carry no scale.
    const float* m = box.boxInverse;
    const Vec local{m[0] * c.x + m[4] * c.y + m[8] * c.z + m[12], m[1] * c.x + m[5] * c.y + m[9] * c.z + m[13],
                    m[2] * c.x + m[6] * c.y + m[10] * c.z + m[14]};
    const Vec half{box.size[0] * 0.5f, box.size[1] * 0.5f, box.size[2] * 0.5f};
    // A centre inside the box is its own nearest point, giving distance zero and so a hit.
    // Outside, the clamp finds the closest point on the surface.
    const Vec nearest{std::clamp(local.x, -half.x, half.x), std::clamp(local.y, -half.y, half.y),
                      std::clamp(local.z, -half.z, half.z)};
    const Vec d = local - nearest;
    // Touching counts as contact here, unlike in the tests between the round shapes.
    return dot(d, d) <= sphere.radius * sphere.radius;
}

}  // namespace

bool FieldMap::hitShapesOverlap(const HitShape& first, const HitShape& second) {
    // Ordered by kind, so each pair needs only one test and the result does not depend on which
    // shape the caller names first.
    const HitShape& a = first.kind <= second.kind ? first : second;
    const HitShape& b = first.kind <= second.kind ? second : first;
    // As the two are in order, checking the lower end of one and the upper end of the other covers
    // both.
    if (a.kind < HitShape::kSphere || b.kind > HitShape::kBox) {
        return false;
    }
    // Packs the two kinds into one number, which stays unique as long as the kinds are below 4.
    // Pairs without a case, such as two capsules or two boxes, are reported as not overlapping.
    switch (a.kind * 4 + b.kind) {
        case HitShape::kSphere * 4 + HitShape::kSphere: return sphereSphere(a, b);
        case HitShape::kSphere * 4 + HitShape::kCylinder: return sphereCylinder(a, b);
        case HitShape::kSphere * 4 + HitShape::kCapsule: return sphereCapsule(a, b);
        case HitShape::kSphere * 4 + HitShape::kBox: return sphereBox(a, b);
        case HitShape::kCylinder * 4 + HitShape::kCylinder: return cylinderCylinder(a, b);
        case HitShape::kCylinder * 4 + HitShape::kCapsule: return cylinderCapsule(a, b);
        default: return false;
    }
}
