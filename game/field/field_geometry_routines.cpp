/*
 * Does the field's matrix and bounds arithmetic: it splits a matrix, builds a turn from a yaw, and
 * boxes in a hit shape. The two FieldMap methods work on plain float arrays in the records and
 * turn them into vectors and matrices first. Nothing here keeps state between calls, so the
 * results depend on the arguments alone.
 */
#include "game/field/field_geometry_routines.h"

#include <algorithm>
#include <cmath>

#include "framework/core/math_helpers.h"
#include "game/field/field_map.h"
#include "game/field/hit_shape.h"
#include "game/field/map_records.h"

using Zizuz::Math::Matrix3;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;

float decomposeMatrix(const Matrix4& matrix, Vector3& scale, Matrix3& rotation, Vector3& translation) {
    for (int axis = 0; axis < 3; ++axis) {
        const Vector3 column = matrix.getCol(axis).getXYZ();
        // A length is never negative, so a mirrored matrix keeps its mirroring in the rotation and
        // not as a negative scale.
        const float length = Zizuz::Math::length(column);
        scale[axis] = length;
        rotation.setCol(axis, length > 0.0f ? column / length : Vector3(0.0f, 0.0f, 0.0f));
    }
    translation = matrix.getCol(3).getXYZ();
    return translation.getX();
}

void makeYawMatrix(Matrix3& out, float yaw) {
    const float c = std::cos(yaw);
    const float s = std::sin(yaw);
    out = Matrix3(Vector3(c, 0.0f, -s), Vector3(0.0f, 1.0f, 0.0f), Vector3(s, 0.0f, c));
}

std::int32_t FieldMap::getHitShapeBounds(const HitShape& shape, Vector3& minimum, Vector3& maximum) {
    // Across the axis the radius, along it half the height and the radius,
    // around the centre's offset above the base.
    const float along = shape.height * 0.5f + shape.radius;
    // With height 2, radius 0.5 and yOffset 1, along is 1.5 and y runs from -0.5 to 2.5, still
    // relative to the centre.
    Vector3 low(-shape.radius, shape.yOffset - along, -shape.radius);
    Vector3 high(shape.radius, shape.yOffset + along, shape.radius);
    if ((shape.flags & HitShape::kUseRotation) != 0) {
        const float* r = shape.rotation;
        const auto turn = [r](const Vector3& v) {
            return Vector3(r[0] * v.getX() + r[1] * v.getY() + r[2] * v.getZ(),
                           r[3] * v.getX() + r[4] * v.getY() + r[5] * v.getZ(),
                           r[6] * v.getX() + r[7] * v.getY() + r[8] * v.getZ());
        };
        const Vector3 a = turn(low);
        const Vector3 b = turn(high);
        // A turn can swap which corner is lower on an axis, so the two are sorted again per axis.
        low = Zizuz::Math::minPerElem(a, b);
        high = Zizuz::Math::maxPerElem(a, b);
    }
    const Vector3 centre(shape.center[0], shape.center[1], shape.center[2]);
    minimum = centre + low;
    maximum = centre + high;
    // A shape of no height has no bounds to test against.
    return minimum.getY() < maximum.getY() ? 0 : -1;
}

void FieldMap::buildOcclusionBoxTransform(OcclusionBox& box) {
    FMath::Matrix4 placement;
    composeTransform(placement, Vector3(box.position[0], box.position[1], box.position[2]),
                     Vector3(box.rotation[0], box.rotation[1], box.rotation[2]),
                     Vector3(box.scale[0], box.scale[1], box.scale[2]));
    // Applied right to left: sized first, then shifted by the inner offset, which innerSize
    // therefore does not scale, and placed last.
    const Matrix4 transform =
        placement * Matrix4::translation(Vector3(box.innerOffset[0], box.innerOffset[1], box.innerOffset[2])) *
        Matrix4::scale(Vector3(box.innerSize[0], box.innerSize[1], box.innerSize[2]));
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            // Stored column by column, so the translation lands in elements 12 to 14.
            box.transform.m[c * 4 + r] = transform.getElem(c, r);
        }
    }
}
