// The frame's occluders as the visibility test reads them: at most four
// chosen occluders in one fixed 1040-byte block (their plane-group counts,
// twelve 64-byte groups of four clip planes, one 64-byte cap block each),
// the candidates they are chosen from, and the test whether a placed box is
// hidden behind one occluder.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"
#include "engine/scene/occluder_geometry.h"

namespace Zizuz {
namespace POccluderGeometry {
class POccluderGeometryInstance;
}

namespace PRendering {

using POccluderPlaneGroup = POccluderGeometry::POccluderPlaneBlock;

// An occluder worth using and the estimated fraction of the screen its box
// covers (0 to 1).
struct POccluderCandidate {
    const POccluderGeometry::POccluderGeometryInstance* m_instance;
    float m_coverage;
};
static_assert(sizeof(POccluderCandidate) == 16, "candidate blocks are counted in 16-byte entries");

struct POccluderSet {
    static constexpr std::uint32_t kMaxOccluders = 4;
    static constexpr std::uint32_t kMaxPlaneGroups = 12;

    // Plane groups of chosen occluder 0 to 3; 0 for an empty slot.
    std::uint32_t m_counts[kMaxOccluders];
    // The groups of occluder k follow those of occluder k - 1.
    POccluderPlaneGroup m_planeGroups[kMaxPlaneGroups];
    // Each chosen occluder's cap planes.
    POccluderPlaneGroup m_matrices[kMaxOccluders];

    // The first plane group of chosen occluder k (k below 4).
    const POccluderPlaneGroup* groupsOf(std::uint32_t k) const;
};
static_assert(sizeof(POccluderSet) == 1040, "the occluder set is one 1040-byte block");

// 0 when every corner of the box [minimum, minimum + extent] placed by world
// lies inside all planes of the groups (n . p >= d) and past the cap planes
// of the occluder's matrix (n . p <= d): the box is hidden. 1 otherwise; an
// occluder without groups hides nothing.
std::uint32_t testBoxAgainstOccluder(const POccluderPlaneGroup* groupsBegin, const POccluderPlaneGroup* groupsEnd,
                                     const POccluderPlaneGroup& occluderMatrix, const Math::Vector3& minimum,
                                     const Math::Vector3& extent, const Math::Matrix4& world);
// True when one of the set's occluders hides the box.
bool isBoxOccluded(const POccluderSet& set, const Math::Vector3& minimum, const Math::Vector3& extent, const Math::Matrix4& world);

}  // namespace PRendering
}  // namespace Zizuz
