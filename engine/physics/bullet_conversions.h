// Conversions between the engine's vector math and Bullet's; for the physics
// library's own sources only, so that Bullet's headers stay out of the
// public ones.
#pragma once

#include <LinearMath/btTransform.h>

#include "engine/core/matrix4x3.h"
#include "engine/core/vector_math.h"

namespace Zizuz {
namespace PPhysics {
namespace PInternal {

inline btVector3 toBullet(const Math::Vector3& v) { return btVector3(v.getX(), v.getY(), v.getZ()); }
inline btVector3 toBullet(const float* v) { return btVector3(v[0], v[1], v[2]); }
inline Math::Vector3 fromBullet(const btVector3& v) { return Math::Vector3(v.getX(), v.getY(), v.getZ()); }
inline btQuaternion toBullet(const Math::Quat& q) { return btQuaternion(q.getX(), q.getY(), q.getZ(), q.getW()); }
inline Math::Quat fromBullet(const btQuaternion& q) { return Math::Quat(q.getX(), q.getY(), q.getZ(), q.getW()); }

inline btMatrix3x3 toBullet(const Math::Matrix3& m) {
    return btMatrix3x3(m.getElem(0, 0), m.getElem(1, 0), m.getElem(2, 0), m.getElem(0, 1), m.getElem(1, 1),
                       m.getElem(2, 1), m.getElem(0, 2), m.getElem(1, 2), m.getElem(2, 2));
}
inline Math::Matrix3 fromBullet(const btMatrix3x3& m) {
    return Math::Matrix3(fromBullet(m.getColumn(0)), fromBullet(m.getColumn(1)), fromBullet(m.getColumn(2)));
}

// A rigid transform from the rotation and translation of a 4x3 matrix; the
// rotation goes through a quaternion, as Bullet keeps it orthonormal.
inline btTransform toBulletTransform(const PMatrix4x3& m) {
    const Math::Matrix4 full = m.toMatrix4();
    const Math::Quat rotation = Math::normalize(Math::Quat(full.getUpper3x3()));
    return btTransform(toBullet(rotation), toBullet(full.getTranslation()));
}
inline btTransform toBulletTransform(const Math::Matrix4& m) {
    const Math::Quat rotation = Math::normalize(Math::Quat(m.getUpper3x3()));
    return btTransform(toBullet(rotation), toBullet(m.getTranslation()));
}
inline Math::Matrix4 fromBullet(const btTransform& t) {
    return Math::Matrix4(fromBullet(t.getBasis()), fromBullet(t.getOrigin()));
}

}  // namespace PInternal
}  // namespace PPhysics
}  // namespace Zizuz
