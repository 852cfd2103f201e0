// Vector arithmetic of the chains and springs four lanes at a time: each
// lane takes the scalar vector forms' operations in their order, so the bits
// are theirs. Directions keep their fourth lane 0.
#pragma once

#include <emmintrin.h>

#include "engine/core/vector_math.h"
#include "engine/scene/affine_product.h"

namespace FDaeLanes {

using Zizuz::PScene::broadcastLane;
using Zizuz::PScene::permuteLanes;

// m x p, inline: the passes take the goal's offset up the chain this way
// for every link of every pass.
[[gnu::always_inline]] inline __m128 transformPoint(const Zizuz::Math::Matrix4& m, __m128 p) {
    const __m128 x = _mm_mul_ps(_mm_loadu_ps(m.getCol(0).m_elements), broadcastLane<0>(p));
    const __m128 y = _mm_mul_ps(_mm_loadu_ps(m.getCol(1).m_elements), broadcastLane<1>(p));
    const __m128 z = _mm_mul_ps(_mm_loadu_ps(m.getCol(2).m_elements), broadcastLane<2>(p));
    const __m128 w = _mm_mul_ps(_mm_loadu_ps(m.getCol(3).m_elements), broadcastLane<3>(p));
    return _mm_add_ps(_mm_add_ps(_mm_add_ps(x, y), z), w);
}

// The three lanes of a direction, the fourth cleared.
[[gnu::always_inline]] inline __m128 kXyzLanes() { return _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1)); }

// (x0 y0 + x1 y1) + x2 y2, as Math::dot sums it.
[[gnu::always_inline]] inline float dot3(__m128 a, __m128 b) {
    const __m128 m = _mm_mul_ps(a, b);
    const __m128 xy = _mm_add_ss(m, broadcastLane<1>(m));
    return _mm_cvtss_f32(_mm_add_ss(xy, broadcastLane<2>(m)));
}

// a x b lane by lane as Math::cross forms it; the fourth lane a.w b.w - a.w b.w.
[[gnu::always_inline]] inline __m128 cross3(__m128 a, __m128 b) {
    const __m128 aYzx = permuteLanes<_MM_SHUFFLE(3, 0, 2, 1)>(a);
    const __m128 bZxy = permuteLanes<_MM_SHUFFLE(3, 1, 0, 2)>(b);
    const __m128 aZxy = permuteLanes<_MM_SHUFFLE(3, 1, 0, 2)>(a);
    const __m128 bYzx = permuteLanes<_MM_SHUFFLE(3, 0, 2, 1)>(b);
    return _mm_sub_ps(_mm_mul_ps(aYzx, bZxy), _mm_mul_ps(aZxy, bYzx));
}

// k0 d.x + k1 d.y + k2 d.z, summed in that order.
[[gnu::always_inline]] inline __m128 intoColumns(__m128 k0, __m128 k1, __m128 k2, __m128 d) {
    const __m128 x = broadcastLane<0>(d);
    const __m128 y = broadcastLane<1>(d);
    const __m128 z = broadcastLane<2>(d);
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(k0, x), _mm_mul_ps(k1, y)), _mm_mul_ps(k2, z));
}

// A column of m (a Matrix3, or a Matrix4's rotation read in place) as four
// lanes; the fourth lane is not used.
template <class Matrix>
[[gnu::always_inline]] inline __m128 column(const Matrix& m, int index) {
    return _mm_loadu_ps(m.getCol(index).m_elements);
}

// The rotation of m times d, the sum of its columns scaled by d's lanes.
template <class Matrix>
[[gnu::always_inline]] inline __m128 intoColumns(const Matrix& m, __m128 d) {
    return _mm_and_ps(intoColumns(column(m, 0), column(m, 1), column(m, 2), d), kXyzLanes());
}

// The transposed rotation of m times d (whose fourth lane is 0): d's dot
// product with each of its columns.
template <class Matrix>
[[gnu::always_inline]] inline __m128 transposedTimes(const Matrix& m, __m128 d) {
    __m128 x = _mm_mul_ps(column(m, 0), d);
    __m128 y = _mm_mul_ps(column(m, 1), d);
    __m128 z = _mm_mul_ps(column(m, 2), d);
    __m128 w = _mm_setzero_ps();
    _MM_TRANSPOSE4_PS(x, y, z, w);
    return _mm_and_ps(_mm_add_ps(_mm_add_ps(x, y), z), kXyzLanes());
}

// A vector's three lanes, the fourth 0 (as Vector3 keeps it).
[[gnu::always_inline]] inline __m128 load3(const Zizuz::Math::Vector3& v) {
    return _mm_and_ps(_mm_loadu_ps(v.m_elements), kXyzLanes());
}
[[gnu::always_inline]] inline void store3(Zizuz::Math::Vector3& out, __m128 v) {
    _mm_storeu_ps(out.m_elements, _mm_and_ps(v, kXyzLanes()));
}
[[gnu::always_inline]] inline __m128 times(__m128 v, float s) { return _mm_mul_ps(v, _mm_set1_ps(s)); }
// The length of a direction, sqrt of dot3: Math::length.
[[gnu::always_inline]] inline float length3(__m128 v) {
    return _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(dot3(v, v))));
}
// Each column's length (x, y, z) of m's rotation, columnLengths3's values:
// the three roots taken at once.
template <class Matrix>
[[gnu::always_inline]] inline __m128 columnLengths(const Matrix& m) {
    __m128 x = _mm_mul_ps(column(m, 0), column(m, 0));
    __m128 y = _mm_mul_ps(column(m, 1), column(m, 1));
    __m128 z = _mm_mul_ps(column(m, 2), column(m, 2));
    __m128 w = _mm_setzero_ps();
    _MM_TRANSPOSE4_PS(x, y, z, w);
    return _mm_and_ps(_mm_sqrt_ps(_mm_add_ps(_mm_add_ps(x, y), z)), kXyzLanes());
}

}  // namespace FDaeLanes
