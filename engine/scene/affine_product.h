// The affine product of two column-major 4x4 matrices, inline: the scene's
// world transforms and the character controllers' joint palettes take it
// for every node and joint of every frame.
#pragma once

#include <emmintrin.h>

#include "engine/core/vector_math.h"

namespace Zizuz {
namespace PScene {

// v's lanes rearranged by an _MM_SHUFFLE order, as _mm_shuffle_ps(v, v, order)
// bit for bit, by one integer shuffle (the float one needs a register copy
// first to keep v).
template <int order>
[[gnu::always_inline]] inline __m128 permuteLanes(__m128 v) {
    return _mm_castsi128_ps(_mm_shuffle_epi32(_mm_castps_si128(v), order));
}

// Lane k of v in all four lanes.
template <int k>
[[gnu::always_inline]] inline __m128 broadcastLane(__m128 v) {
    return permuteLanes<_MM_SHUFFLE(k, k, k, k)>(v);
}

// Column c of a x b from a's first three columns and b's column c: lane by
// lane in the order of the plain row-by-column product ((a0 b0 + a1 b1) +
// a2 b2), so the bits are those of the scalar sums.
[[gnu::always_inline]] inline __m128 affineColumn(__m128 a0, __m128 a1, __m128 a2, const float* right) {
    const __m128 column = _mm_loadu_ps(right);
    const __m128 x = broadcastLane<0>(column);
    const __m128 y = broadcastLane<1>(column);
    const __m128 z = broadcastLane<2>(column);
    return _mm_add_ps(_mm_add_ps(_mm_mul_ps(a0, x), _mm_mul_ps(a1, y)), _mm_mul_ps(a2, z));
}

// The four columns of a x b, the last plus a3. The bottom rows of both are
// ignored; lane 3 of each column holds what a's bottom row made of it, which
// neither packing nor a further product reads.
[[gnu::always_inline]] inline void multiplyAffineColumns(const float* a, const float* b, __m128 (&columns)[4]) {
    const __m128 a0 = _mm_loadu_ps(a);
    const __m128 a1 = _mm_loadu_ps(a + 4);
    const __m128 a2 = _mm_loadu_ps(a + 8);
    const __m128 a3 = _mm_loadu_ps(a + 12);
#pragma GCC unroll 4
    for (int column = 0; column < 4; ++column) {
        columns[column] = affineColumn(a0, a1, a2, b + 4 * column);
    }
    columns[3] = _mm_add_ps(columns[3], a3);
}

// The same with a's columns in registers, which may be the result's: a
// chain of products keeps its running product there.
[[gnu::always_inline]] inline void multiplyAffineColumns(const __m128 (&a)[4], const float* b, __m128 (&columns)[4]) {
    const __m128 a0 = a[0];
    const __m128 a1 = a[1];
    const __m128 a2 = a[2];
    const __m128 a3 = a[3];
#pragma GCC unroll 4
    for (int column = 0; column < 4; ++column) {
        columns[column] = affineColumn(a0, a1, a2, b + 4 * column);
    }
    columns[3] = _mm_add_ps(columns[3], a3);
}

// The columns with the bottom row (0, 0, 0, 1) that a stored product carries.
[[gnu::always_inline]] inline void storeAffineColumns(const __m128 (&columns)[4], float* out) {
    const __m128 rows = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    const __m128 lastRow = _mm_set_ps(1.0f, 0.0f, 0.0f, 0.0f);
#pragma GCC unroll 4
    for (int column = 0; column < 4; ++column) {
        __m128 value = _mm_and_ps(columns[column], rows);
        if (column == 3) {
            value = _mm_or_ps(value, lastRow);
        }
        _mm_storeu_ps(out + 4 * column, value);
    }
}

// out = a x b, with the result's bottom row (0, 0, 0, 1). Every input is
// read before the first store: out may be a or b.
[[gnu::always_inline]] inline void multiplyAffine(const float* a, const float* b, float* out) {
    __m128 columns[4];
    multiplyAffineColumns(a, b, columns);
    storeAffineColumns(columns, out);
}

// The same on the math library's matrices (sixteen floats, column by column);
// b may be a pose's sixteen floats.
[[gnu::always_inline]] inline void multiplyAffine(const Math::Matrix4& a, const float* b, Math::Matrix4& out) {
    multiplyAffine(reinterpret_cast<const float*>(&a), b, reinterpret_cast<float*>(&out));
}
[[gnu::always_inline]] inline void multiplyAffine(const Math::Matrix4& a, const Math::Matrix4& b, Math::Matrix4& out) {
    multiplyAffine(a, reinterpret_cast<const float*>(&b), out);
}

}  // namespace PScene
}  // namespace Zizuz
