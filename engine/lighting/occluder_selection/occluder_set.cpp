// The occluder set and the box test against one occluder.
#include "engine/lighting/occluder_selection/occluder_set.h"

namespace Zizuz {
namespace PRendering {

// Finds an occluder's planes inside the packed set and tests whether a box is hidden behind one
// occluder or any of the set's. The groups lie back to back, so an occluder's first group is the
// sum of the counts before it: counts 3, 2 put the second at group 3. The lookup caps that sum at
// the end of the array, while the set-wide test walks the same layout itself and stops at a count
// that does not fit. In doubt both tests answer that the box is visible.
const POccluderPlaneGroup* POccluderSet::groupsOf(std::uint32_t k) const {
    std::uint32_t first = 0;
    for (std::uint32_t index = 0; index < k && index < kMaxOccluders; ++index) {
        first += m_counts[index];
    }
    return m_planeGroups + (first < kMaxPlaneGroups ? first : kMaxPlaneGroups);
}

std::uint32_t testBoxAgainstOccluder(const POccluderPlaneGroup* groupsBegin, const POccluderPlaneGroup* groupsEnd,
                                     const POccluderPlaneGroup& occluderMatrix, const Math::Vector3& minimum,
                                     const Math::Vector3& extent, const Math::Matrix4& world) {
    if (groupsBegin == nullptr || groupsEnd <= groupsBegin) {
        return 1;
    }
    // The region behind an occluder is an intersection of half-spaces and so convex: if all eight
    // corners are in it, the whole box is. One corner outside one plane settles the answer.
    for (int corner = 0; corner < 8; ++corner) {
        const Math::Point3 local(minimum.getX() + ((corner & 1) != 0 ? extent.getX() : 0.0f),
                                 minimum.getY() + ((corner & 2) != 0 ? extent.getY() : 0.0f),
                                 minimum.getZ() + ((corner & 4) != 0 ? extent.getZ() : 0.0f));
        const Math::Vector4 placed = world * local;
        const float x = placed.getX();
        const float y = placed.getY();
        const float z = placed.getZ();
        for (const POccluderPlaneGroup* group = groupsBegin; group != groupsEnd; ++group) {
            // All four lanes are tested, so an unused one must hold values that let any point
            // through, as a zero normal with d = 0 does.
            for (int plane = 0; plane < 4; ++plane) {
                // Written as "not inside" so that a NaN corner is never hidden.
                if (!(group->m_x[plane] * x + group->m_y[plane] * y + group->m_z[plane] * z >= group->m_d[plane])) {
                    return 1;
                }
            }
        }
        // The cap comparison runs the other way from the one above; a point exactly on a plane
        // passes both.
        for (int plane = 0; plane < 4; ++plane) {
            if (!(occluderMatrix.m_x[plane] * x + occluderMatrix.m_y[plane] * y + occluderMatrix.m_z[plane] * z <=
                  occluderMatrix.m_d[plane])) {
                return 1;
            }
        }
    }
    return 0;
}

bool isBoxOccluded(const POccluderSet& set, const Math::Vector3& minimum, const Math::Vector3& extent, const Math::Matrix4& world) {
    const POccluderPlaneGroup* groups = set.m_planeGroups;
    const POccluderPlaneGroup* end = set.m_planeGroups + POccluderSet::kMaxPlaneGroups;
    for (std::uint32_t k = 0; k < POccluderSet::kMaxOccluders; ++k) {
        const std::uint32_t count = set.m_counts[k];
        if (count == 0) {
            continue;
        }
        // Counts that would reach past the block are damage: stop there.
        if (count > static_cast<std::uint32_t>(end - groups)) {
            return false;
        }
        if (testBoxAgainstOccluder(groups, groups + count, set.m_matrices[k], minimum, extent, world) == 0) {
            return true;
        }
        groups += count;
    }
    return false;
}

}  // namespace PRendering
}  // namespace Zizuz
