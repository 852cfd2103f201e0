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

}  // namespace CharaViewer
