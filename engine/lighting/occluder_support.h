// Occluders for the visibility pass: candidates scored for a view, at most
// four occluder volumes built from the best of them, and the test whether a
// box lies wholly inside a volume.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"

namespace Zizuz {

class PCamera;

namespace PPBR {

// One scored candidate: 16 bytes, the object and its score (higher first).
struct POccluderCandidate {
    const void* m_object;
    float m_score;
    std::uint32_t m_reserved;
};
static_assert(sizeof(POccluderCandidate) == 16, "candidate blocks are counted in 16-byte entries");

// A convex volume: a point is inside when n . p >= d for every plane.
struct POccluderVolume {
    static constexpr std::uint32_t kMaxPlanes = 16;

    Math::Vector4 m_planes[kMaxPlanes];
    std::uint32_t m_planeCount = 0;

    // False once the plane table is full.
    bool addPlane(const Math::Vector3& normal, float distance);
    // True when all eight corners of the box, placed by the world matrix,
    // are inside; a volume without planes contains nothing.
    bool containsBox(const Math::Vector3& minimum, const Math::Vector3& extent, const Math::Matrix4& world) const;
};

struct POccluderSet {
    static constexpr std::uint32_t kMaxOccluders = 4;

    POccluderVolume m_volumes[kMaxOccluders];
    std::uint32_t m_count = 0;
};

// Writes up to count scored candidates for the view into out, from occluder
// instances stride bytes apart; the number written.
std::uint32_t scoreOccluderCandidates(const PCamera& view, const void* candidates, std::uint32_t count,
                                      std::uint32_t stride, POccluderCandidate* out);
// Best first.
void sortOccluderCandidates(POccluderCandidate* candidates, std::uint32_t count);
// Fills the set with at most four volumes from the sorted candidates.
void buildOccluderVolumes(const PCamera& view, const POccluderCandidate* candidates, std::uint32_t count,
                          POccluderSet& set);

}  // namespace PPBR
}  // namespace Zizuz
