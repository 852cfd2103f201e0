// The shooter's swept-sphere test: two spheres moving in straight lines
// over one frame, and where and when they first meet.
#pragma once

#include "engine/core/vector_math.h"

namespace Mg16 {

struct HitResult {
    // The fraction of the frame at contact (0 when they already overlapped).
    float t = 0.0f;
    Zizuz::Math::Vector3 contactPoint = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 firstCentre = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
    Zizuz::Math::Vector3 secondCentre = Zizuz::Math::Vector3(0.0f, 0.0f, 0.0f);
};

// Spheres at a and b at the start of the frame, moving by their motions;
// true when they meet within the frame. Spheres that only touch do not hit.
bool sweepSpheres(const Zizuz::Math::Vector3& a, float ra, const Zizuz::Math::Vector3& motionA,
                  const Zizuz::Math::Vector3& b, float rb, const Zizuz::Math::Vector3& motionB, HitResult& result);

}  // namespace Mg16
