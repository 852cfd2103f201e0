// The camera placement the field's own cameras (snapshots, reflections)
// are built from: the eye looking at a target with an up direction, turned
// by a roll about the viewing axis.
#pragma once

#include "engine/core/vector_math.h"

// The camera-to-world transform: columns x, y, z (z from the target towards
// the eye) and the eye; x = normalise((0, upY, 0) x z), y = z x x, then
// x and y turned by the roll about z.
Zizuz::Math::Matrix4 fieldViewBasis(const Zizuz::Math::Vector3& eye, const Zizuz::Math::Vector3& target, float upY,
                                    float roll);
