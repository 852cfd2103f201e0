// The small matrix, quaternion and Euler-angle helpers of the character
// controllers: column vectors, a x b applies b first, angles in radians,
// Euler angles (x, y, z) meaning Rz x Ry x Rx, quaternions (x, y, z, w).
// Inverse trigonometry is clamped to its domain, so nearly parallel unit
// vectors never give NaN.
#pragma once

#include <emmintrin.h>
#include <xmmintrin.h>

#include <cmath>
#include <cstring>

#include "engine/core/vector_math.h"
#include "engine/scene/affine_product.h"
#include "framework/animation/node_matrices.h"

Zizuz::Math::Matrix3 multiplyMatrix3(const Zizuz::Math::Matrix3& a, const Zizuz::Math::Matrix3& b);
Zizuz::Math::Vector3 transformVector3(const Zizuz::Math::Matrix3& m, const Zizuz::Math::Vector3& v);
// out = a x b with b taken as affine: b's fourth row is never read. Inline,
// four lanes at a time in the order of Matrix4's own sums (so the same
// bits): the chains and springs call it for every joint of every frame.
[[gnu::always_inline]] inline void multiplyMatrix4(Zizuz::Math::Matrix4& out, const Zizuz::Math::Matrix4& a,
                                                    const Zizuz::Math::Matrix4& b) {
    const __m128 a0 = _mm_loadu_ps(a.getCol(0).m_elements);
    const __m128 a1 = _mm_loadu_ps(a.getCol(1).m_elements);
    const __m128 a2 = _mm_loadu_ps(a.getCol(2).m_elements);
    const __m128 a3 = _mm_loadu_ps(a.getCol(3).m_elements);
    __m128 columns[4];
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
        const __m128 c = _mm_loadu_ps(b.getCol(j).m_elements);
        const __m128 x = Zizuz::PScene::broadcastLane<0>(c);
        const __m128 y = Zizuz::PScene::broadcastLane<1>(c);
        const __m128 z = Zizuz::PScene::broadcastLane<2>(c);
        columns[j] = _mm_add_ps(_mm_add_ps(_mm_mul_ps(a0, x), _mm_mul_ps(a1, y)), _mm_mul_ps(a2, z));
    }
    columns[3] = _mm_add_ps(columns[3], a3);
#pragma GCC unroll 4
    for (int j = 0; j < 4; ++j) {
        _mm_storeu_ps(out.getCol(j).m_elements, columns[j]);
    }
}
// A pose's sixteen floats as a Matrix4 and back: the same floats in the same
// order, copied inline (the chains and springs read and write joints'
// locals every frame; the engine's conversions are calls).
inline Zizuz::Math::Matrix4 poseMatrix(const Zizuz::PMatrix4& pose) {
    Zizuz::Math::Matrix4 out;
    std::memcpy(static_cast<void*>(&out), pose.m_elements, sizeof pose.m_elements);
    return out;
}
inline void setPoseMatrix(Zizuz::PMatrix4& pose, const Zizuz::Math::Matrix4& matrix) {
    std::memcpy(pose.m_elements, static_cast<const void*>(&matrix), sizeof pose.m_elements);
}

Zizuz::Math::Quat multiplyQuat(const Zizuz::Math::Quat& q1, const Zizuz::Math::Quat& q2);
Zizuz::Math::Quat matrix3ToQuaternion(const Zizuz::Math::Matrix3& m);
// The columns are normalised first, so a scaled rotation gives its angles.
Zizuz::Math::Vector3 matrix3ToEuler(const Zizuz::Math::Matrix3& m);
// The sign of atan2(y, x): that of y, but none for a zero over a positive
// x or +0 (a zero over a negative x gives +-pi).
inline float signOfAtan2(float y, float x) {
    if (y != y || x != x) {
        return y + x;
    }
    if (y == 0.0f && (x > 0.0f || (x == 0.0f && !std::signbit(x)))) {
        return 0.0f;
    }
    return std::signbit(y) ? -1.0f : 1.0f;
}
// The signs (-1, 0 or 1) of matrix3ToEuler(m)'s angles, from the same
// normalised columns, without its trigonometry.
Zizuz::Math::Vector3 matrix3ToEulerSigns(const Zizuz::Math::Matrix3& m);
// matrix3ToEulerSigns of a matrix that isRigidRotation accepts, without
// its roots and quotients where they cannot change the signs.
Zizuz::Math::Vector3 rigidEulerSigns(const Zizuz::Math::Matrix3& m);
void eulerToMatrix3(Zizuz::Math::Matrix3& out, const Zizuz::Math::Vector3& angles);
// sin and cos of one angle; those of a zero angle (of either sign) are
// known exactly: a chain that bends about one axis leaves the other two at
// zero.
[[gnu::always_inline]] inline void sineAndCosine(float angle, float& sine, float& cosine) {
    if (angle == 0.0f) {
        sine = angle;
        cosine = 1.0f;
    } else {
        sine = std::sin(angle);
        cosine = std::cos(angle);
    }
}
// eulerToMatrix3 from the angles' sines and cosines in lanes x, y, z (the
// fourth lanes 0 and 1), a column at a time in four lanes: every lane takes
// the scalar form's products in its order, a difference being the sum with
// the negated term, so the bits are the same. Each column is one store, so
// a load of it right after is forwarded (the IK passes carry the goal
// through the bend at once; nine scalar stores would stall that load).
[[gnu::always_inline]] inline void eulerSinesToColumns(Zizuz::Math::Matrix3& out, __m128 sines, __m128 cosines) {
    using Zizuz::PScene::broadcastLane;
    const __m128 signX = _mm_castsi128_ps(_mm_set_epi32(0, 0, 0, static_cast<int>(0x80000000u)));
    const __m128 signY = _mm_castsi128_ps(_mm_set_epi32(0, 0, static_cast<int>(0x80000000u), 0));
    // -0 in lane z: a product plus -0 is the product itself, -0 too.
    const __m128 minusZeroZ = _mm_castsi128_ps(_mm_set_epi32(0, static_cast<int>(0x80000000u), 0, 0));
    const __m128 xy = _mm_castsi128_ps(_mm_set_epi32(0, 0, -1, -1));
    const __m128 z = _mm_castsi128_ps(_mm_set_epi32(0, -1, 0, 0));
    const __m128 xyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    const __m128 sx = broadcastLane<0>(sines);
    const __m128 cx = broadcastLane<0>(cosines);
    // (cz, sz, 1, 0), (sz, cz, 0, 1) and (sy, sy, cy, 1).
    const __m128 zPair = _mm_unpackhi_ps(cosines, sines);
    const __m128 sPair = _mm_unpackhi_ps(sines, cosines);
    const __m128 ys = _mm_shuffle_ps(sines, cosines, _MM_SHUFFLE(3, 1, 1, 1));
    // (cz cy, sz cy, -sy, 0).
    const __m128 column0 = _mm_or_ps(_mm_and_ps(_mm_mul_ps(zPair, broadcastLane<1>(cosines)), xy),
                                     _mm_and_ps(_mm_xor_ps(broadcastLane<1>(sines), _mm_set1_ps(-0.0f)), z));
    // (cz sy, sz sy, cy, 0), times sx and cx, plus (-sz cx, cz cx, -0) and
    // (sz sx, -cz sx, -0).
    const __m128 m = _mm_mul_ps(zPair, ys);
    const __m128 term1 = _mm_or_ps(_mm_and_ps(_mm_xor_ps(_mm_mul_ps(sPair, cx), signX), xy), minusZeroZ);
    const __m128 term2 = _mm_or_ps(_mm_and_ps(_mm_xor_ps(_mm_mul_ps(sPair, sx), signY), xy), minusZeroZ);
    _mm_storeu_ps(out.getCol(0).m_elements, column0);
    _mm_storeu_ps(out.getCol(1).m_elements, _mm_and_ps(_mm_add_ps(_mm_mul_ps(m, sx), term1), xyz));
    _mm_storeu_ps(out.getCol(2).m_elements, _mm_and_ps(_mm_add_ps(_mm_mul_ps(m, cx), term2), xyz));
}
// The same for callers that have the sines and cosines (x, y, z) without the
// angles.
[[gnu::always_inline]] inline void eulerSinesToMatrix3(Zizuz::Math::Matrix3& out, const float* sines, const float* cosines) {
    eulerSinesToColumns(out, _mm_set_ps(0.0f, sines[2], sines[1], sines[0]),
                        _mm_set_ps(1.0f, cosines[2], cosines[1], cosines[0]));
}
Zizuz::Math::Matrix3 matrix3Inverse(const Zizuz::Math::Matrix3& m);
// Unit columns at right angles to each other (a rotation or a mirror), of a
// Matrix3 or a Matrix4's rotation: within float rounding its transpose is
// its inverse. The six dot products are taken in two sets of four lanes,
// each summed down by a transpose.
template <class Matrix>
inline bool isRigidRotation(const Matrix& m) {
    const __m128 xyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    const __m128 a = _mm_and_ps(_mm_loadu_ps(m.getCol(0).m_elements), xyz);
    const __m128 b = _mm_and_ps(_mm_loadu_ps(m.getCol(1).m_elements), xyz);
    const __m128 c = _mm_and_ps(_mm_loadu_ps(m.getCol(2).m_elements), xyz);
    __m128 aa = _mm_mul_ps(a, a);
    __m128 bb = _mm_mul_ps(b, b);
    __m128 cc = _mm_mul_ps(c, c);
    __m128 ab = _mm_mul_ps(a, b);
    __m128 ac = _mm_mul_ps(a, c);
    __m128 bc = _mm_mul_ps(b, c);
    __m128 none = _mm_setzero_ps();
    __m128 unused = _mm_setzero_ps();
    _MM_TRANSPOSE4_PS(aa, bb, cc, none);
    _MM_TRANSPOSE4_PS(ab, ac, bc, unused);
    // Lengths less one, then the products across, each against the slack.
    const __m128 lengths = _mm_sub_ps(_mm_add_ps(_mm_add_ps(aa, bb), cc), _mm_set_ps(0.0f, 1.0f, 1.0f, 1.0f));
    const __m128 across = _mm_add_ps(_mm_add_ps(ab, ac), bc);
    const __m128 magnitude = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 slack = _mm_set1_ps(1e-6f);
    const __m128 within = _mm_and_ps(_mm_cmple_ps(_mm_and_ps(lengths, magnitude), slack),
                                     _mm_cmple_ps(_mm_and_ps(across, magnitude), slack));
    return _mm_movemask_ps(within) == 0xf;
}

Zizuz::Math::Matrix4 matrixInverseAffine(const Zizuz::Math::Matrix4& m);
void inverseWithUnitW(Zizuz::Math::Matrix4& out, const Zizuz::Math::Matrix4& m);
// A viewer at eye looking at target: columns side, up, -forward and the eye.
void makeLookAtMatrix(Zizuz::Math::Matrix4& out, const Zizuz::Math::Vector3& eye, const Zizuz::Math::Vector3& target,
                      const Zizuz::Math::Vector3& up);
void columnLengths3(Zizuz::Math::Vector3& out, const Zizuz::Math::Matrix4& m);
void normalizeVector3(Zizuz::Math::Vector3& out, const Zizuz::Math::Vector3& v);
// Through the shorter way; linear where a and b are closer than the threshold.
// The joints and drivers blend with kSlerpThreshold.
constexpr float kSlerpThreshold = 0.999f;
void quaternionSlerp(Zizuz::Math::Quat& out, float t, const Zizuz::Math::Quat& a, const Zizuz::Math::Quat& b,
                     float threshold);
// The 3x3 part with each column scaled to unit length (a zero column stays zero).
Zizuz::Math::Matrix3 normalizedRotation(const Zizuz::Math::Matrix4& m);
// The same with the column lengths (columnLengths3's) already taken.
Zizuz::Math::Matrix3 normalizedRotation(const Zizuz::Math::Matrix4& m, const Zizuz::Math::Vector3& lengths);
// The rotation matrix of a quaternion that need not be of unit length.
Zizuz::Math::Matrix3 quaternionToMatrix3(const Zizuz::Math::Quat& q);
// acos and asin of a value held in [-1, 1].
float clampedAcos(float c);
float clampedAsin(float s);
// No element of the sixteen is infinite or NaN: exactly when its exponent
// bits are all set, one test four lanes at a time. Inline: the chains check
// every link's pose and world each frame.
[[gnu::always_inline]] inline bool allFinite16(const float* elements) {
    const __m128i exponent = _mm_set1_epi32(0x7F800000);
    __m128i allSet = _mm_setzero_si128();
    for (int column = 0; column < 4; ++column) {
        const __m128i bits =
            _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(elements + 4 * column)), exponent);
        allSet = _mm_or_si128(allSet, _mm_cmpeq_epi32(bits, exponent));
    }
    return _mm_movemask_epi8(allSet) == 0;
}
inline bool isFiniteMatrix(const Zizuz::Math::Matrix4& m) { return allFinite16(reinterpret_cast<const float*>(&m)); }
inline bool isFiniteMatrix(const Zizuz::PMatrix4& m) { return allFinite16(m.m_elements); }
