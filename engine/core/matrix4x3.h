// The packed affine transform: twelve floats in three groups of four, each
// group one of the axes c1, c2 or the translation c3 followed by one
// component of the axis c0. Cluster files and world matrices keep this order.
#pragma once

#include "engine/core/vector_math.h"

namespace Zizuz {

struct PMatrix4x3 {
    PMatrix4x3() = default;
    // The fourth row of the 4x4 matrix is dropped.
    explicit PMatrix4x3(const Math::Matrix4& matrix) { pack(matrix); }
    explicit PMatrix4x3(const PMatrix4& matrix) { pack(matrix); }
    static PMatrix4x3 identity() { return PMatrix4x3(); }

    void pack(const Math::Matrix4& matrix);
    void pack(const PMatrix4& matrix);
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
