// Occluder selection: each frame the occluder instances worth using are
// gathered with their screen coverage, and at most four of them, largest
// first, build their clip planes into the frame's occluder set.
#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/result.h"
#include "engine/core/vector_math.h"
#include "engine/lighting/occluder_selection/occluder_set.h"

namespace Zizuz {
class PCamera;

namespace PRendering {

// An occluder whose box this segment enters after its start and leaves
// before its end is not a candidate.
struct POccluderExclusionSegment {
    Math::Vector3 m_start;
    Math::Vector3 m_end;
};

// Fills candidates with the occluders among count instances, stride bytes
// apart, that the camera is outside of, that lie in its view and that the
// segment (when given, and not of zero length) does not pass through, each
// with its coverage. The array's storage is reused when it holds count
// records (a borrowed storage keeps its mark); an allocation failure leaves
// it unchanged. Resets the debug-line buffer's count. Always 0.
PResult gatherOccluderCandidates(PArray<POccluderCandidate>& candidates, const void* instances, std::uint32_t count,
                                 std::uint32_t stride, const PCamera& camera, const POccluderExclusionSegment* segment);
// Up to four occluders from the candidates in their order: a candidate that
// an occluder chosen before hides, or that builds no plane, or whose planes
// would not fit the set's twelve groups, is passed over. Empty slots get
// count 0.
void selectOccluders(POccluderSet& set, const POccluderCandidate* candidates, std::uint32_t count, const PCamera& camera);
// Largest coverage first; equal ones keep their order.
void sortOccluderCandidates(POccluderCandidate* candidates, std::uint32_t count);

}  // namespace PRendering
}  // namespace Zizuz
