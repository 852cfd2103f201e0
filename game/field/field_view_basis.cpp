/*
 * Builds the field cameras' placement by crossing an up direction with the viewing axis, so the
 * eye must not lie straight above, below or on the target.
 */
#include "game/field/field_view_basis.h"

#include <cmath>

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;

Matrix4 fieldViewBasis(const Vector3& eye, const Vector3& target, float upY, float roll) {
    const Vector3 z = Zizuz::Math::normalize(eye - target);
    Vector3 x = Zizuz::Math::normalize(Zizuz::Math::cross(Vector3(0.0f, upY, 0.0f), z));
    Vector3 y = Zizuz::Math::cross(z, x);
    if (roll != 0.0f) {
        const float c = std::cos(roll);
        const float s = std::sin(roll);
        // Kept aside because y still needs the unturned x.
        const Vector3 turnedX = x * c + y * s;
        y = y * c - x * s;
        x = turnedX;
    }
    return Matrix4(Vector4(x, 0.0f), Vector4(y, 0.0f), Vector4(z, 0.0f), Vector4(eye, 1.0f));
}
