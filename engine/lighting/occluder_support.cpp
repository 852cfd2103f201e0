// Occluder volumes and their box test. Scoring candidates and building their
// volumes from occluder geometry come with the occlusion system; until then
// no candidate is scored and no volume is built.
#include "engine/lighting/occluder_support.h"

#include <algorithm>

namespace Zizuz {
namespace PPBR {

// Gathers half-spaces into a fixed table and tests whether a transformed box lies inside all of
// them, while the free functions order candidates and reset the result set. Planes have to be
// added before the test means anything.
bool POccluderVolume::addPlane(const Math::Vector3& normal, float distance) {
    if (m_planeCount >= kMaxPlanes) {
        return false;
    }
    m_planes[m_planeCount++] = Math::Vector4(normal, distance);
    return true;
}

bool POccluderVolume::containsBox(const Math::Vector3& minimum, const Math::Vector3& extent,
                                  const Math::Matrix4& world) const {
    if (m_planeCount == 0) {
        return false;
    }
    for (int corner = 0; corner < 8; ++corner) {
        // The bits of the corner number choose the axes: corner 5 is binary 101, so it adds the
        // extent on x and z and keeps the minimum's y. The extent is thus a full size, not a half
        // size.
        const Math::Point3 local(minimum.getX() + ((corner & 1) != 0 ? extent.getX() : 0.0f),
                                 minimum.getY() + ((corner & 2) != 0 ? extent.getY() : 0.0f),
                                 minimum.getZ() + ((corner & 4) != 0 ? extent.getZ() : 0.0f));
        const Math::Vector3 point = (world * local).getXYZ();
        for (std::uint32_t plane = 0; plane < m_planeCount; ++plane) {
            const Math::Vector4& p = m_planes[plane];
            // A corner exactly on a plane counts as inside. Checking corners is enough because a
            // half-space holding all eight also holds everything between them.
            if (Math::dot(p.getXYZ(), point) < p.getW()) {
                return false;
            }
        }
    }
    return true;
}

std::uint32_t scoreOccluderCandidates(const PCamera&, const void*, std::uint32_t, std::uint32_t,
                                      POccluderCandidate*) {
    return 0;
}

void sortOccluderCandidates(POccluderCandidate* candidates, std::uint32_t count) {
    // Candidates with equal scores come out in no particular order, and a NaN score would break
    // the ordering std::sort requires.
    std::sort(candidates, candidates + count,
              [](const POccluderCandidate& a, const POccluderCandidate& b) { return a.m_score > b.m_score; });
}

void buildOccluderVolumes(const PCamera&, const POccluderCandidate*, std::uint32_t, POccluderSet& set) {
    set.m_count = 0;
}

}  // namespace PPBR
}  // namespace Zizuz
