// The base of objects that steer a world transform interactively: a camera
// frame (right, up and backward axes and a position) kept packed and as a
// full 4x4 matrix.
#pragma once

#include "engine/core/base.h"
#include "engine/core/class_registration.h"
#include "engine/core/matrix4x3.h"
#include "engine/core/result.h"
#include "engine/core/vector_math.h"

namespace Zizuz {

class alignas(16) PWorldMatrixController : public PBase {
    ZIZUZ_REFLECTED_CLASS();

    PWorldMatrixController() = default;
    // Per-frame work of a derived controller; none in the base.
    virtual void update() {}
    virtual ~PWorldMatrixController() = default;
    // The full matrix becomes the identity; the packed transform stays.
    virtual PResult initialize();
    // An input axis value for a derived controller; none in the base.
    virtual void applyInputAxis(float) {}
    // The backward axis at unit length; a zero axis gives non-finite components.
    virtual Math::Vector3 getDirection() const;
    virtual Math::Vector3 getPosition() const;
    virtual void setFromMatrix(const Math::Matrix4& matrix) = 0;
    // Moves against the backward axis.
    virtual void moveForward(float distance) = 0;
    virtual void pan(float right, float up) = 0;
    // Yaw and pitch in radians.
    virtual void rotate(float yaw, float pitch) = 0;

    // Right axis, up axis, backward axis, position.
    PMatrix4x3 m_transform;
    PMatrix4 m_fullMatrix;
};

}  // namespace Zizuz
