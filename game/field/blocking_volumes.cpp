/*
 * Tests points against cylinders and boxes held in a fixed array. Volumes are searched in the
 * order they were added, so the earliest match wins where they overlap.
 */
#include "game/field/blocking_volumes.h"

#include <cmath>

#include "framework/core/text_helpers.h"

bool BlockingVolume::contains(const Zizuz::Math::Vector3& point) const {
    if (kind == kCylinder) {
        const float dx = point.getX() - base.getX();
        const float dz = point.getZ() - base.getZ();
        const float dy = point.getY() - base.getY();
        // The surface counts as outside. With size 2 and height 3, a point 0.9 from the axis and
        // 2.9 up is inside, one 1.0 from the axis is not.
        return std::sqrt(dx * dx + dz * dz) < size * 0.5f && dy > 0.0f && dy < height;
    }
    // Any kind other than kCylinder is tested as a box.
    const Zizuz::Math::Vector4 local = worldToBox * Zizuz::Math::Vector4(point, 1.0f);
    return std::fabs(local.getX()) < 0.5f && std::fabs(local.getY()) < 0.5f && std::fabs(local.getZ()) < 0.5f;
}

bool BlockingVolumes::add(const BlockingVolume& volume) {
    if (m_count >= kCapacity) {
        frameworkLog(1, "BlockingVolumes: more than %u volumes\n", kCapacity);
        return false;
    }
    m_volumes[m_count++] = volume;
    return true;
}

const BlockingVolume* BlockingVolumes::find(const Zizuz::Math::Vector3& point) const {
    for (std::uint32_t n = 0; n < m_count; ++n) {
        const BlockingVolume& volume = m_volumes[n];
        if (volume.active != 0 && volume.owner == nullptr && volume.contains(point)) {
            return &volume;
        }
    }
    return nullptr;
}
