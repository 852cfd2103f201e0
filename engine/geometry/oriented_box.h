// Oriented boxes: a box placed by a transform, and the separating-axis test
// of two of them.
#pragma once

#include "engine/core/vector_math.h"

namespace Zizuz {

class POrientedBox {
public:
    // The box from minimum to maximum in the transform's local space: the
    // transformed middle as centre, the unit columns as axes and the half
    // extents scaled by the columns' lengths. A zero-length column gives
    // non-finite axes.
    POrientedBox(const Math::Matrix4& transform, const Math::Vector3& minimum, const Math::Vector3& maximum);

    // Separating-axis test over the three axes of each box and their nine
    // cross products; boxes apart by no more than 0.00001 on every axis
    // overlap, so touching boxes do.
    bool intersects(const POrientedBox& other) const;

    Math::Vector3 m_axes[3];
    float m_halfExtents[3];
    Math::Vector3 m_centre;
};

}  // namespace Zizuz
