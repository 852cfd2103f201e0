// The small matrix, quaternion and Euler-angle helpers of the character
// controllers: column vectors, a x b applies b first, angles in radians,
// Euler angles (x, y, z) meaning Rz x Ry x Rx, quaternions (x, y, z, w).
// Inverse trigonometry is clamped to its domain, so nearly parallel unit
// vectors never give NaN.
#pragma once

#include "engine/core/vector_math.h"
#include "framework/animation/node_matrices.h"

Zizuz::Math::Matrix3 multiplyMatrix3(const Zizuz::Math::Matrix3& a, const Zizuz::Math::Matrix3& b);
Zizuz::Math::Vector3 transformVector3(const Zizuz::Math::Matrix3& m, const Zizuz::Math::Vector3& v);
// out = a x b with b taken as affine: b's fourth row is never read. Inline:
// the chains and springs call it for every joint of every frame.
[[gnu::always_inline]] inline void multiplyMatrix4(Zizuz::Math::Matrix4& out, const Zizuz::Math::Matrix4& a,
                                                    const Zizuz::Math::Matrix4& b) {
    using Zizuz::Math::Vector4;
    const Vector4 a0 = a.getCol(0);
    const Vector4 a1 = a.getCol(1);
    const Vector4 a2 = a.getCol(2);
    Zizuz::Math::Matrix4 result;
    for (int j = 0; j < 3; ++j) {
        const Vector4& c = b.getCol(j);
        result.setCol(j, a0 * c.getX() + a1 * c.getY() + a2 * c.getZ());
    }
    const Vector4& t = b.getCol(3);
    result.setCol(3, a0 * t.getX() + a1 * t.getY() + a2 * t.getZ() + a.getCol(3));
    out = result;
}
Zizuz::Math::Quat multiplyQuat(const Zizuz::Math::Quat& q1, const Zizuz::Math::Quat& q2);
Zizuz::Math::Quat matrix3ToQuaternion(const Zizuz::Math::Matrix3& m);
// The columns are normalised first, so a scaled rotation gives its angles.
Zizuz::Math::Vector3 matrix3ToEuler(const Zizuz::Math::Matrix3& m);
void eulerToMatrix3(Zizuz::Math::Matrix3& out, const Zizuz::Math::Vector3& angles);
Zizuz::Math::Matrix3 matrix3Inverse(const Zizuz::Math::Matrix3& m);
Zizuz::Math::Matrix4 matrixInverseAffine(const Zizuz::Math::Matrix4& m);
void inverseWithUnitW(Zizuz::Math::Matrix4& out, const Zizuz::Math::Matrix4& m);
// A viewer at eye looking at target: columns side, up, -forward and the eye.
void makeLookAtMatrix(Zizuz::Math::Matrix4& out, const Zizuz::Math::Vector3& eye, const Zizuz::Math::Vector3& target,
                      const Zizuz::Math::Vector3& up);
void columnLengths3(Zizuz::Math::Vector3& out, const Zizuz::Math::Matrix4& m);
void normalizeVector3(Zizuz::Math::Vector3& out, const Zizuz::Math::Vector3& v);
// Through the shorter way; linear where a and b are closer than the threshold.
void quaternionSlerp(Zizuz::Math::Quat& out, float t, const Zizuz::Math::Quat& a, const Zizuz::Math::Quat& b,
                     float threshold);
// The 3x3 part with each column scaled to unit length (a zero column stays zero).
Zizuz::Math::Matrix3 normalizedRotation(const Zizuz::Math::Matrix4& m);
// The rotation matrix of a quaternion that need not be of unit length.
Zizuz::Math::Matrix3 quaternionToMatrix3(const Zizuz::Math::Quat& q);
// acos and asin of a value held in [-1, 1].
float clampedAcos(float c);
float clampedAsin(float s);
// No element is infinite or NaN.
bool isFiniteMatrix(const Zizuz::Math::Matrix4& m);
