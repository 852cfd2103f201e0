// Gathering occluder candidates and choosing the frame's occluders.
#include "engine/lighting/occluder_selection/occluder_selection.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/lighting/occluder_debug_lines.h"
#include "engine/lighting/occluder_selection/occluder_coverage.h"
#include "engine/rendering/camera.h"
#include "engine/scene/occluder_geometry.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PRendering {
namespace {

using POccluderGeometry::POccluderGeometryInstance;
using POccluderGeometry::POccluderGeometryObject;

// Turns a frame's occluder instances into a short list of occluders with their clip planes.
// Gathering filters the instances and records a coverage for each one kept, sorting puts the
// largest first, and selection walks the list in order, building planes until the set is full.
// Selection does not sort by itself, so the sort has to run between the two. Candidates hold
// pointers to the caller's instances, which must stay alive and in place until selection is done.
constexpr std::uint32_t kBorrowed = PArray<POccluderCandidate>::kNotOwned;

// An instance without a transform has its box in world space already, hence the identity.
Math::Matrix4 worldOf(const POccluderGeometryInstance& instance) {
    return instance.m_localToWorldMatrix != nullptr ? instance.m_localToWorldMatrix->getMatrix().toMatrix4()
                                                    : Math::Matrix4::identity();
}

// The bounds are inclusive, and a NaN coordinate counts as outside.
bool isInside(const Math::Vector3& point, const Math::Vector3& minimum, const Math::Vector3& maximum) {
    for (int axis = 0; axis < 3; ++axis) {
        if (!(point[axis] >= minimum[axis] && point[axis] <= maximum[axis])) {
            return false;
        }
    }
    return true;
}

// A world point in the space of an affine placement, by Cramer's rule: the
// gathering needs the eye alone there, not the whole inverse. A placement
// that flattens the box gives the origin.
Math::Vector3 toLocalPoint(const Math::Matrix4& world, const Math::Vector3& point) {
    const Math::Vector3 x = world.getCol(0).getXYZ();
    const Math::Vector3 y = world.getCol(1).getXYZ();
    const Math::Vector3 z = world.getCol(2).getXYZ();
    const Math::Vector3 yz = Math::cross(y, z);
    const float det = Math::dot(x, yz);
    if (det == 0.0f) {
        return Math::Vector3::zero();
    }
    const Math::Vector3 p = point - world.getCol(3).getXYZ();
    const float inv = 1.0f / det;
    return Math::Vector3(Math::dot(yz, p), Math::dot(Math::cross(z, x), p), Math::dot(Math::cross(x, y), p)) * inv;
}

// The count word with the borrowed mark of before; owned storage left
// empty is freed.
void setCount(PArray<POccluderCandidate>& candidates, std::uint32_t count) {
    const std::uint32_t mark = candidates.m_count & kBorrowed;
    if (count == 0 && mark == 0) {
        (void)candidates.reset();
        return;
    }
    candidates.m_count = count | mark;
}

}  // namespace

// The filters run from cheap to costly: the frustum test, then the eye in local space, then the
// segment test, which needs a full inverse.
PResult gatherOccluderCandidates(PArray<POccluderCandidate>& candidates, const void* instances, std::uint32_t count,
                                 std::uint32_t stride, const PCamera& camera, const POccluderExclusionSegment* segment) {
    // The order of these checks decides what happens to the old candidates: a zero stride keeps
    // them even when count is 0, a count of 0 with a usable stride empties the array, and null
    // instances keep them.
    if (stride == 0) {
        return ZE_RESULT_NO_ERROR;
    }
    if (count == 0) {
        setCount(candidates, 0);
        return ZE_RESULT_NO_ERROR;
    }
    if (instances == nullptr) {
        return ZE_RESULT_NO_ERROR;
    }
    // The new block is obtained before the old one is released, so a failure loses nothing.
    // Afterwards fresh gives up its pointer and count, or two arrays would hold the same block.
    if (candidates.count() < count) {
        PArray<POccluderCandidate> fresh;
        if (fresh.resize(count) != ZE_RESULT_NO_ERROR) {
            return ZE_RESULT_NO_ERROR;
        }
        (void)candidates.reset();
        candidates.adopt(fresh.m_els, count);
        fresh.m_els = nullptr;
        fresh.m_count = 0;
    }
    const std::uint32_t capacity = candidates.count();
    getOccluderDebugLineBuffer().reset();
    const Math::Vector3 eye = getCameraWorldPosition(camera);
    // A segment of no length (or of no finite length) excludes nothing.
    bool useSegment = false;
    Math::Vector3 direction = Math::Vector3::zero();
    float length = 0.0f;
    // The direction is normalised so that the distances from the ray test can be compared with the
    // segment's length.
    if (segment != nullptr) {
        const Math::Vector3 along = segment->m_end - segment->m_start;
        length = Math::length(along);
        useSegment = length > 0.0f && std::isfinite(length);
        if (useSegment) {
            direction = along / length;
        }
    }
    std::uint32_t appended = 0;
    const auto* bytes = static_cast<const unsigned char*>(instances);
    for (std::uint32_t index = 0; index < count && appended < capacity; ++index) {
        // The stride is in bytes, so instances may sit at the start of larger records. The index
        // is widened first because the product can pass 32 bits: 70000 * 65536 is 4587520000.
        const auto* instance = reinterpret_cast<const POccluderGeometryInstance*>(bytes + std::uint64_t{index} * stride);
        const POccluderGeometryObject* shape = instance->m_occluder;
        if (shape == nullptr) {
            continue;
        }
        const Math::Vector3& minimum = shape->m_minBounds;
        const Math::Vector3& maximum = shape->m_maxBounds;
        const Math::Matrix4 world = worldOf(*instance);
        // The frustum test first: it turns most boxes away, and its corners
        // serve the coverage estimate too.
        const Math::Matrix4 localToClip =
            instance->m_localToWorldMatrix != nullptr ? camera.m_viewProjectionMatrix * world : camera.m_viewProjectionMatrix;
        PBoxClipCorners corners;
        computeBoxClipCorners(minimum, maximum, localToClip, corners);
        if (!areBoxCornersInFrustum(corners)) {
            continue;
        }
        const bool placed = instance->m_localToWorldMatrix != nullptr;
        const Math::Vector3 localEye = placed ? toLocalPoint(world, eye) : eye;
        // A box around the eye would be estimated at full coverage and sort to the front, so it is
        // dropped before that.
        if (isInside(localEye, minimum, maximum)) {
            continue;
        }
        float tNear = 0.0f;
        float tFar = 0.0f;
        // The inverse is computed only when there is a usable segment. With a length of 10, a box
        // from 2 to 5 is excluded; one from 2 to 12 contains the segment's end and one from -1 to
        // 5 its start, so both stay.
        if (useSegment &&
            intersectRayWithBox(placed ? Math::affineInverse(world) : Math::Matrix4::identity(), minimum, maximum, segment->m_start,
                                direction, &tNear, &tFar) &&
            tNear > 0.0f && tFar < length) {
            continue;
        }
        candidates[appended++] = {instance, computeBoxScreenCoverageFromCorners(minimum, maximum, localEye, corners)};
    }
    setCount(candidates, appended);
    return ZE_RESULT_NO_ERROR;
}

// Each candidate is first tested against the occluders already chosen, so a slot is not spent on
// one that lies hidden behind them.
void selectOccluders(POccluderSet& set, const POccluderCandidate* candidates, std::uint32_t count, const PCamera& camera) {
    std::uint32_t chosen = 0;
    std::uint32_t groupsUsed = 0;
    for (std::uint32_t index = 0; index < count && candidates != nullptr && chosen < POccluderSet::kMaxOccluders; ++index) {
        const POccluderGeometryInstance* instance = candidates[index].m_instance;
        if (instance == nullptr || instance->m_occluder == nullptr) {
            continue;
        }
        const Math::Vector3 minimum = instance->m_occluder->m_minBounds;
        const Math::Vector3 extent = instance->m_occluder->m_maxBounds - minimum;
        const Math::Matrix4 world = worldOf(*instance);
        bool hidden = false;
        // The groups are packed without gaps, so the walk steps forward by each occluder's count
        // to reach the next one's planes.
        const POccluderPlaneGroup* groups = set.m_planeGroups;
        for (std::uint32_t k = 0; k < chosen && !hidden; ++k) {
            hidden = testBoxAgainstOccluder(groups, groups + set.m_counts[k], set.m_matrices[k], minimum, extent, world) == 0;
            groups += set.m_counts[k];
        }
        if (hidden) {
            continue;
        }
        // The builder writes up to three groups; they go into the set only
        // when they fit behind the groups already there.
        POccluderPlaneGroup built[POccluderGeometry::kMaxSilhouettePlanes / 4];
        POccluderPlaneGroup cap;
        const POccluderPlaneGroup* end = POccluderGeometry::buildOcclusionPlanes(*instance, camera, built, &cap);
        // The builder returns the end of what it wrote, so a result equal to the start means no
        // planes.
        const auto written = static_cast<std::uint32_t>(end - built);
        // groupsUsed never exceeds the maximum, so the subtraction cannot wrap. At three groups
        // each, three chosen occluders take nine and leave three for the fourth.
        if (written == 0 || written > POccluderSet::kMaxPlaneGroups - groupsUsed) {
            continue;
        }
        // Planes, cap and count go in under the same slot number before chosen moves on, since the
        // next candidate's hidden test reads all three.
        std::memcpy(set.m_planeGroups + groupsUsed, built, written * sizeof(POccluderPlaneGroup));
        set.m_matrices[chosen] = cap;
        set.m_counts[chosen] = written;
        groupsUsed += written;
        ++chosen;
    }
    // The counts alone mark a slot as empty; old planes and caps stay behind it unread. With null
    // candidates all four slots end up empty.
    for (std::uint32_t slot = chosen; slot < POccluderSet::kMaxOccluders; ++slot) {
        set.m_counts[slot] = 0;
    }
}

// Coverages 0.2, 0.5, 0.5 become 0.5, 0.5, 0.2 with the two equal ones in their gathered order, so
// the choice does not vary between frames with the same input.
void sortOccluderCandidates(POccluderCandidate* candidates, std::uint32_t count) {
    if (candidates == nullptr) {
        return;
    }
    // Coverage is never NaN (the estimate gives 0 for one), so the order is strict.
    std::stable_sort(candidates, candidates + count,
                     [](const POccluderCandidate& a, const POccluderCandidate& b) { return a.m_coverage > b.m_coverage; });
}

}  // namespace PRendering
}  // namespace Zizuz
