// The shooter's swept-sphere test: two spheres moving in straight lines
// over one frame, and where and when they first meet.
#pragma once

#include <algorithm>
#include <cmath>

#include "engine/core/vector_math.h"

namespace Mg16 {

struct HitResult {
    // The fraction of the frame at contact (0 when they already overlapped).
    float t = 0.0f;
    Zizuz::Math::Vector3 contactPoint = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 firstCentre = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 secondCentre = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
};

// False when the spheres cannot meet within the frame: their centres start
// farther apart than the radii and the relative motion together (with a
// margin for rounding, so no meeting sweepSpheres finds is turned away).
// The combat pass asks this first of every shot and sphere.
inline bool mayMeet(const Zizuz::Math::Vector3& a, float ra, const Zizuz::Math::Vector3& motionA,
                    const Zizuz::Math::Vector3& b, float rb, const Zizuz::Math::Vector3& motionB) {
    const Zizuz::Math::Vector3 d = b - a;
    const Zizuz::Math::Vector3 v = motionB - motionA;
    const float reach = ra + rb + std::sqrt(Zizuz::Math::dot(v, v));
    return !(Zizuz::Math::dot(d, d) > reach * reach * 1.0001f + 1e-6f);
}

// Spheres at a and b at the start of the frame, moving by their motions;
// true when they meet within the frame. Spheres that only touch do not hit.
// Inline: the combat pass sweeps every shot against every sphere each frame.
inline bool sweepSpheres(const Zizuz::Math::Vector3& a, float ra, const Zizuz::Math::Vector3& motionA,
                         const Zizuz::Math::Vector3& b, float rb, const Zizuz::Math::Vector3& motionB,
                         HitResult& result) {
    using Zizuz::Math::Vector3;
    result = HitResult();
    const float r = ra + rb;
    const Vector3 d = b - a;
    const float dd = Zizuz::Math::dot(d, d);
    if (dd < r * r) {
        result.contactPoint = ra < rb ? a : b;
        result.firstCentre = a;
        result.secondCentre = b;
        return true;
    }
    const Vector3 v = motionB - motionA;
    const float vv = Zizuz::Math::dot(v, v);
    if (!(vv > 0.0f)) {
        return false;
    }
    const float k = r > 0.0f ? ra / r : 0.0f;
    if (dd <= r * r) {
        // Touching at rest: the contact is noted, but it is no hit.
        result.contactPoint = a + d * k;
        return false;
    }
    const float e = Zizuz::Math::dot(d, v);
    const float disc = e * e - (dd - r * r) * vv;
    if (disc < 0.0f) {
        return false;
    }
    const float root = std::sqrt(disc);
    const float t = std::min((-e + root) / vv, (-e - root) / vv);
    if (!(t >= 0.0f && t <= 1.0f)) {
        return false;
    }
    result.t = t;
    result.firstCentre = a + motionA * t;
    result.secondCentre = b + motionB * t;
    result.contactPoint = result.firstCentre + (result.secondCentre - result.firstCentre) * k;
    return true;
}


}  // namespace Mg16
