// The packed affine transform: twelve floats in three groups of four, each
// group one of the axes c1, c2 or the translation c3 followed by one
// component of the axis c0. Cluster files and world matrices keep this order.
#pragma once

#include <xmmintrin.h>

#include "engine/core/vector_math.h"

namespace Zizuz {

struct PMatrix4x3 {
    PMatrix4x3() = default;
    // The fourth row of the 4x4 matrix is dropped.
    explicit PMatrix4x3(const Math::Matrix4& matrix) { pack(matrix); }
    explicit PMatrix4x3(const PMatrix4& matrix) { pack(matrix); }
    static PMatrix4x3 identity() { return PMatrix4x3(); }

    void pack(const Math::Matrix4& matrix);
    // The same moves straight from the columns, without a Matrix4 copy: the
    // world-matrix pass packs every node's matrix this way. Group k is
    // column k's x, y, z and then column 0's k-th component; shuffles only
    // move bits, so every value (NaNs included) is kept as it is.
    void pack(const PMatrix4& matrix) {
        const float* e = matrix.m_elements;
        __m128 groups[3];
        packColumns(_mm_loadu_ps(e), _mm_loadu_ps(e + 4), _mm_loadu_ps(e + 8), _mm_loadu_ps(e + 12), groups);
        for (int group = 0; group < 3; ++group) {
            _mm_storeu_ps(m_elements + 4 * group, groups[group]);
        }
    }
    // The three groups of the columns c0 to c3, in registers; their fourth
    // lanes (the bottom row) are not read.
    static void packColumns(__m128 c0, __m128 c1, __m128 c2, __m128 c3, __m128 (&groups)[3]) {
        // (ck.z, ck.z, c0[k - 1], c0[k - 1]), then (ck.x, ck.y, ck.z, c0[k - 1]).
        const __m128 z1 = _mm_shuffle_ps(c1, c0, _MM_SHUFFLE(0, 0, 2, 2));
        const __m128 z2 = _mm_shuffle_ps(c2, c0, _MM_SHUFFLE(1, 1, 2, 2));
        const __m128 z3 = _mm_shuffle_ps(c3, c0, _MM_SHUFFLE(2, 2, 2, 2));
        groups[0] = _mm_shuffle_ps(c1, z1, _MM_SHUFFLE(2, 0, 1, 0));
        groups[1] = _mm_shuffle_ps(c2, z2, _MM_SHUFFLE(2, 0, 1, 0));
        groups[2] = _mm_shuffle_ps(c3, z3, _MM_SHUFFLE(2, 0, 1, 0));
    }
    // Bottom row (0, 0, 0, 1).
    Math::Matrix4 toMatrix4() const;
    PMatrix4 toPMatrix4() const { return PMatrix4(toMatrix4()); }

    Math::Vector3 getColumn0() const { return {m_elements[3], m_elements[7], m_elements[11]}; }
    Math::Vector3 getColumn1() const { return {m_elements[0], m_elements[1], m_elements[2]}; }
    Math::Vector3 getColumn2() const { return {m_elements[4], m_elements[5], m_elements[6]}; }
    Math::Vector3 getTranslation() const { return {m_elements[8], m_elements[9], m_elements[10]}; }
    // e8, e9 and e10; the other elements are unchanged.
    PMatrix4x3& setTranslation(const Math::Vector3& translation);

    float m_elements[12] = {0, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0, 0};
};
static_assert(sizeof(PMatrix4x3) == 48 && alignof(PMatrix4x3) == 4, "twelve floats");

}  // namespace Zizuz
