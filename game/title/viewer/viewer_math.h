// The character viewer's small rotation helpers.
#pragma once

#include "engine/core/vector_math.h"

namespace CharaViewer {

// The vector turned by a unit quaternion.
inline Zizuz::Math::Vector3 rotateByQuaternion(const Zizuz::Math::Vector3& v, const Zizuz::Math::Quat& q) {
    return Zizuz::Math::rotate(q, v);
}

// Spherical interpolation along the shorter arc; above the cosine limit the
// rotations are blended linearly (not normalised here).
Zizuz::Math::Quat slerpWithLimit(const Zizuz::Math::Quat& from, const Zizuz::Math::Quat& to, float t, float limit);
Zizuz::Math::Quat normalised(const Zizuz::Math::Quat& q);

// The nearest hit of the ray from origin along dir (unit) with the box of
// corner and size; false when it misses or starts behind the box.
bool intersectRayBox(const Zizuz::Math::Vector3& origin, const Zizuz::Math::Vector3& dir,
                     const Zizuz::Math::Vector3& corner, const Zizuz::Math::Vector3& size, Zizuz::Math::Vector3& hit);

// The plane the viewer's widgets lie on, as a sprite camera (row vectors,
// the origin in the last row): with the camera's right, up and back axes
// and its position P, a widget point (x, y) of the 1920 x 1080 space goes to
// O + x s n - y s up, n = up x back, s = h / 540, and the point
// (960 + g, 540 + t) lies two units ahead of the eye: h 0.7, g = t = 0 on a
// flat screen; h 1.0, g -300, t 100 in VR.
void viewerPlane(const Zizuz::Math::Matrix4& cameraWorld, bool vr, float out[16]);
// The plane moved to the widget point (x, y), scaled by scale there: the
// world matrix of an item drawn at that point.
void placeOnPlane(const float plane[16], float x, float y, float scale, float out[16]);

}  // namespace CharaViewer
