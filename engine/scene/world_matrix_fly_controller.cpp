// The free-fly world-matrix controller.
#include "engine/scene/world_matrix_fly_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/angles.h"
#include "engine/core/log.h"

using Zizuz::Math::kTwoPi;

namespace Zizuz {
namespace {

// Beyond this the reference up axis is nearly parallel to the view axis.
constexpr float kSteepAxis = 0.999f;

// Moves and turns a camera frame by passing each operation as a lambda to change, which unpacks
// m_transform into a working matrix, lets the lambda edit its columns and packs the result only if
// it is finite. The full matrix is then derived from the packed transform. Columns 0 to 2 hold the
// right, up and backward axes and column 3 the position, so the view looks along minus column 2.
Math::Vector3 column(const Math::Matrix4& matrix, int index) {
    return matrix.getCol(index).getXYZ();
}

void setColumn(Math::Matrix4& matrix, int index, const Math::Vector3& value) {
    // The bottom row stays 0, 0, 0, 1: axes get w = 0 and the position w = 1.
    matrix.setCol(index, Math::Vector4(value, index == 3 ? 1.0f : 0.0f));
}

bool isFinite(const Math::Vector3& value) {
    return std::isfinite(value.getX()) && std::isfinite(value.getY()) && std::isfinite(value.getZ());
}

// Into [0, 2pi). A remainder instead of repeated steps of 2pi: a huge angle
// would never leave a loop of float subtractions.
float wrapAngle(float angle) {
    // fmod keeps the sign of its argument: -0.5 stays -0.5 here and becomes about 5.783 in the
    // next step.
    angle = std::fmod(angle, kTwoPi);
    return angle < 0.0f ? angle + kTwoPi : angle;
}

// Each warning once per run: the operations run every frame.
void warnOnce(bool& written, const char* text) {
    if (!written) {
        written = true;
        logPrintf(1, "%s", text);
    }
}

}  // namespace

PWorldMatrixFlyController::PWorldMatrixFlyController() {
    m_fullMatrix = PMatrix4::identity();
}

template <class Change>
void PWorldMatrixFlyController::change(Change change) {
    Math::Matrix4 working = m_transform.toMatrix4();
    change(working);
    bool finite = true;
    for (int index = 0; index < 4; ++index) {
        finite = finite && isFinite(column(working, index));
    }
    if (finite) {
        m_transform.pack(working);
    } else {
        // Each lambda has its own type and so its own instantiation with its own flag: the warning
        // can appear once for each operation.
        static bool written = false;
        warnOnce(written, "PWorldMatrixFlyController: a transform that is not finite was refused.\n");
    }
    // Also runs after a refusal, when it rebuilds the full matrix from the unchanged packed
    // transform.
    m_fullMatrix = m_transform.toPMatrix4();
}

void PWorldMatrixFlyController::setFromMatrix(const Math::Matrix4& matrix) {
    change([&matrix](Math::Matrix4& working) {
        for (int index = 0; index < 4; ++index) {
            setColumn(working, index, column(matrix, index));
        }
    });
}

void PWorldMatrixFlyController::moveForward(float distance) {
    change([distance](Math::Matrix4& working) {
        // The axis is not normalized, so its length scales the step: with (0, 0, 1), distance 3
        // takes z from 5 to 2; with (0, 0, 2) it would reach -1.
        setColumn(working, 3, column(working, 3) - column(working, 2) * distance);
    });
}

void PWorldMatrixFlyController::pan(float right, float up) {
    change([right, up](Math::Matrix4& working) {
        setColumn(working, 3, column(working, 3) + column(working, 0) * right + column(working, 1) * up);
    });
}

void PWorldMatrixFlyController::setPosition(const Math::Point3& position) {
    change([&position](Math::Matrix4& working) { setColumn(working, 3, Math::Vector3(position)); });
}

void PWorldMatrixFlyController::rotate(float yaw, float pitch) {
    change([yaw, pitch](Math::Matrix4& working) {
        const Math::Vector3 backward = column(working, 2);
        const float length = Math::length(backward);
        Math::Vector3 direction = Math::Vector3::zAxis();
        if (length > 0.0f && std::isfinite(length)) {
            direction = backward / length;
        } else {
            static bool written = false;
            warnOnce(written, "PWorldMatrixFlyController::rotate: the backward axis has no length; +z is taken.\n");
        }
        // Rounding can put a unit component just past 1, where asin has no value.
        const float elevation = std::asin(std::clamp(direction.getY(), -1.0f, 1.0f)) - pitch;
        // Starting from backward (0, 0, 1), a yaw of pi/2 and no pitch give heading pi/2: backward
        // becomes (1, 0, 0), right (0, 0, -1), and up stays (0, 1, 0).
        const float heading = std::atan2(direction.getX(), direction.getZ()) + yaw;
        const float newPitch = wrapAngle(elevation);
        const float newYaw = wrapAngle(heading);
        const Math::Vector3 z(std::sin(newYaw) * std::cos(newPitch), std::sin(newPitch),
                              std::cos(newYaw) * std::cos(newPitch));
        // Built from the yaw alone, the right axis has unit length and is perpendicular to z even
        // when z is vertical, where a cross product with the world's up axis would vanish.
        const Math::Vector3 x(std::cos(newYaw), 0.0f, -std::sin(newYaw));
        setColumn(working, 0, x);
        setColumn(working, 1, Math::normalize(Math::cross(z, x)));
        setColumn(working, 2, z);
    });
}

void PWorldMatrixFlyController::lookAt(const Math::Point3& point) {
    change([&point](Math::Matrix4& working) {
        const Math::Vector3 away = column(working, 3) - Math::Vector3(point);
        const float length = Math::length(away);
        // Written as a negated comparison so that a NaN length is caught as well as zero.
        if (!(length > 0.0f) || !std::isfinite(length)) {
            static bool written = false;
            warnOnce(written,
                     "PWorldMatrixFlyController::lookAt: the point gives no direction from the position; "
                     "the frame is kept.\n");
            return;
        }
        const Math::Vector3 z = away / length;
        // With z along y the cross product below would be zero and could not be normalized. The
        // limit 0.999 switches to the z axis within about 2.6 degrees of the vertical.
        const Math::Vector3 up = std::fabs(z.getY()) > kSteepAxis ? Math::Vector3::zAxis() : Math::Vector3::yAxis();
        const Math::Vector3 x = Math::normalize(Math::cross(up, z));
        setColumn(working, 0, x);
        // Needs no normalizing, since z and x are already perpendicular unit vectors.
        setColumn(working, 1, Math::cross(z, x));
        setColumn(working, 2, z);
    });
}

}  // namespace Zizuz
