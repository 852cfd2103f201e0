// Small matrix routines of the field: a matrix taken apart into scale,
// rotation and translation, and the turn about the vertical axis.
#pragma once

#include "engine/core/vector_math.h"

// scale = the lengths of the three axis columns, rotation = those columns
// divided by their lengths (an axis of no length stays zero, never NaN),
// translation = the fourth column; returns the x translation.
float decomposeMatrix(const Zizuz::Math::Matrix4& matrix, Zizuz::Math::Vector3& scale, Zizuz::Math::Matrix3& rotation,
                      Zizuz::Math::Vector3& translation);

// The rotation about the vertical axis by yaw (radians): x turns to
// (cos, 0, -sin), z to (sin, 0, cos).
void makeYawMatrix(Zizuz::Math::Matrix3& out, float yaw);
