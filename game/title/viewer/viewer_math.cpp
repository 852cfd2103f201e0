/*
 * Blends rotations, finds where a ray meets a box, and builds the matrices that lay the widget
 * space on a plane before the camera. The functions keep no state; placeOnPlane() takes the 16
 * floats viewerPlane() writes, one axis per row with the origin last.
 */
#include "game/title/viewer/viewer_math.h"

#include <cmath>

namespace CharaViewer {

using Zizuz::Math::Quat;
using Zizuz::Math::Vector3;

Quat slerpWithLimit(const Quat& from, const Quat& to, float t, float limit) {
    float cosine = from.getX() * to.getX() + from.getY() * to.getY() + from.getZ() * to.getZ() + from.getW() * to.getW();
    Quat target = to;
    // q and -q are the same rotation, so a negative cosine flips the target to take the shorter
    // arc.
    if (cosine < 0.0f) {
        cosine = -cosine;
        target = -to;
    }
    // As the cosine nears 1 the sine below goes to 0 and the division breaks down. Below the
    // limit, a cosine of 0.5 at t 0.5 weighs both sides by 0.5 / 0.866 = 0.577.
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
    // Starting at 0 drops a box behind the origin, and an origin inside the box is its own hit.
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
        // Leaving x at 3 while y is entered at 4 leaves no shared stretch, so the ray misses.
        if (nearT > farT) {
            return false;
        }
    }
    hit = origin + dir * nearT;
    return true;
}

void viewerPlane(const Zizuz::Math::Matrix4& cameraWorld, bool vr, float out[16]) {
    const Vector3 up = cameraWorld.getCol(1).getXYZ();
    const Vector3 back = cameraWorld.getCol(2).getXYZ();
    const Vector3 eye = cameraWorld.getTranslation();
    const Vector3 n = Zizuz::Math::cross(up, back);
    const float s = (vr ? 1.0f : 0.7f) / 540.0f;
    const float g = vr ? -300.0f : 0.0f;
    const float t = vr ? 100.0f : 0.0f;
    const Vector3 origin = eye - back * 2.0f - n * ((960.0f + g) * s) + up * ((540.0f + t) * s);
    const Vector3 rows[4] = {n * s, -up * s, -back * s, origin};
    for (int row = 0; row < 4; ++row) {
        out[row * 4 + 0] = rows[row].getX();
        out[row * 4 + 1] = rows[row].getY();
        out[row * 4 + 2] = rows[row].getZ();
        out[row * 4 + 3] = row == 3 ? 1.0f : 0.0f;
    }
}

void placeOnPlane(const float plane[16], float x, float y, float scale, float out[16]) {
    for (int column = 0; column < 4; ++column) {
        // The scale acts on the item's own size; the position below uses the unscaled axes, so it
        // does not move the point.
        out[column] = plane[column] * scale;
        out[4 + column] = plane[4 + column] * scale;
        out[8 + column] = plane[8 + column];
        out[12 + column] = x * plane[column] + y * plane[4 + column] + plane[12 + column];
    }
}

}  // namespace CharaViewer
