/*
 * Finds first contact by holding the first sphere still and giving the second the relative motion,
 * which leaves a quadratic in the frame fraction t; overlap, no relative motion and exact touching
 * are settled before it.
 */
#include "game/minigames/mg16/mg16_hit.h"

#include <algorithm>
#include <cmath>

namespace Mg16 {

using Zizuz::Math::Vector3;

bool sweepSpheres(const Vector3& a, float ra, const Vector3& motionA, const Vector3& b, float rb,
                  const Vector3& motionB, HitResult& result) {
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
    // vv is positive here, so the smaller root is the first contact. Radii 1 and 1, centres 10
    // apart, closing by 16: e = -160, disc = 1024, root = 32, t = (160 - 32) / 256 = 0.5.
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
