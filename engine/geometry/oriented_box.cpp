// Oriented boxes and their overlap test.
#include "engine/geometry/oriented_box.h"

#include <cmath>

namespace Zizuz {
namespace {

// Builds oriented boxes from a transform and tests two of them for overlap by projecting both onto
// candidate axes. The constructor leaves unit axes and scaled half extents, on which
// projectedRadius relies to get a box's reach along an axis.
constexpr float kTouchTolerance = 0.00001f;

// The half length of the box's shadow on the axis.
float projectedRadius(const POrientedBox& box, const Math::Vector3& axis) {
    float radius = 0.0f;
    for (int index = 0; index < 3; ++index) {
        // The absolute value picks the corner farthest along the axis. A box with half extents 1,
        // 1, 1 seen along (0.6, 0.8, 0) reaches 0.6 + 0.8 = 1.4.
        radius += box.m_halfExtents[index] * std::fabs(Math::dot(box.m_axes[index], axis));
    }
    return radius;
}

}  // namespace

POrientedBox::POrientedBox(const Math::Matrix4& transform, const Math::Vector3& minimum,
                           const Math::Vector3& maximum) {
    const Math::Vector3 middle = (minimum + maximum) * 0.5f;
    // A point, not a vector, so the transform's translation applies.
    const Math::Vector4 centre = transform * Math::Point3(middle);
    m_centre = centre.getXYZ();
    const Math::Vector3 half = (maximum - minimum) * 0.5f;
    for (int index = 0; index < 3; ++index) {
        const Math::Vector3 column = transform.getCol(index).getXYZ();
        const float length = Math::length(column);
        m_axes[index] = column / length;
        // The scale moves from the axis into the extent: column (0, 2, 0) with half size 1.5 gives
        // axis (0, 1, 0) and extent 3.
        m_halfExtents[index] = half[index] * length;
    }
}

bool POrientedBox::intersects(const POrientedBox& other) const {
    const Math::Vector3 between = other.m_centre - m_centre;
    auto separates = [&](const Math::Vector3& axis) {
        const float distance = std::fabs(Math::dot(between, axis));
        return distance > projectedRadius(*this, axis) + projectedRadius(other, axis) + kTouchTolerance;
    };
    // The six face axes come first; one separating axis settles the answer and spares the nine
    // cross products.
    for (int index = 0; index < 3; ++index) {
        if (separates(m_axes[index]) || separates(other.m_axes[index])) {
            return false;
        }
    }
    // Parallel axes give a zero cross product, on which nothing separates.
    for (int mine = 0; mine < 3; ++mine) {
        for (int theirs = 0; theirs < 3; ++theirs) {
            if (separates(Math::cross(m_axes[mine], other.m_axes[theirs]))) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace Zizuz
