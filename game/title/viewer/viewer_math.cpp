#include "game/title/viewer/viewer_math.h"

#include <cmath>

namespace CharaViewer {

using Zizuz::Math::Quat;
using Zizuz::Math::Vector3;

Quat slerpWithLimit(const Quat& from, const Quat& to, float t, float limit) {
    float cosine = from.getX() * to.getX() + from.getY() * to.getY() + from.getZ() * to.getZ() + from.getW() * to.getW();
    Quat target = to;
    if (cosine < 0.0f) {
        cosine = -cosine;
        target = -to;
    }
    if (cosine > limit) {
        return from * (1.0f - t) + target * t;
    }
    const float angle = std::acos(cosine);
    const float sine = std::sin(angle);
    return from * (std::sin((1.0f - t) * angle) / sine) + target * (std::sin(t * angle) / sine);
}

Quat normalised(const Quat& q) {
    const float length =
        std::sqrt(q.getX() * q.getX() + q.getY() * q.getY() + q.getZ() * q.getZ() + q.getW() * q.getW());
    return length > 0.0f ? q * (1.0f / length) : Quat::identity();
}

bool intersectRayBox(const Vector3& origin, const Vector3& dir, const Vector3& corner, const Vector3& size,
                     Vector3& hit) {
    float nearT = 0.0f;
    float farT = 1e30f;
    for (int axis = 0; axis < 3; ++axis) {
        const float o = origin[axis];
        const float d = dir[axis];
        const float low = corner[axis];
        const float high = corner[axis] + size[axis];
        if (std::fabs(d) < 1e-8f) {
            if (o < low || o > high) {
                return false;
            }
            continue;
        }
        float t0 = (low - o) / d;
        float t1 = (high - o) / d;
        if (t0 > t1) {
            const float swap = t0;
            t0 = t1;
            t1 = swap;
        }
        nearT = t0 > nearT ? t0 : nearT;
        farT = t1 < farT ? t1 : farT;
        if (nearT > farT) {
            return false;
        }
    }
    hit = origin + dir * nearT;
    return true;
}

}  // namespace CharaViewer
