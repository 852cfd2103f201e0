// The world-matrix object: one world transform in packed 4x3 form, published
// by scene nodes and read by everything placed in the world.
#pragma once

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/matrix4x3.h"
#include "engine/core/vector_math.h"

namespace Zizuz {

// The frame of a viewer at eye looking at target: columns S, V, -F and eye,
// with F the unit direction to the target, S = F x up and V = S x F, all
// normalised. Degenerate input (eye at target, up along F) gives zero axes.
Math::Matrix4 makeLookAtMatrix(const Math::Vector3& eye, const Math::Vector3& target, const Math::Vector3& up);

class PWorldMatrix : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    const PMatrix4x3& getMatrix() const { return m_matrix; }
    // Packs the 4x4 matrix; its fourth row is dropped.
    void setMatrix(const PMatrix4& matrix) { m_matrix.pack(matrix); }
    void setMatrix(const Math::Matrix4& matrix) { m_matrix.pack(matrix); }
    void setMatrix4x3(const PMatrix4x3& matrix) { m_matrix = matrix; }
    // Turns the transform towards the target's position, keeping the position
    // and the up axis as near the current one as the direction allows. When
    // the target sits at the position or straight along the up axis there is
    // no such frame, and the transform is left as it is.
    void lookAtWorldMatrix(const PWorldMatrix& target);

    PMatrix4x3 m_matrix;
};

}  // namespace Zizuz
