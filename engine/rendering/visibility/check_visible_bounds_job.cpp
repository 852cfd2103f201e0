// The visibility test of one block of bounds.
#include "engine/rendering/visibility/check_visible_bounds_job.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <new>

#include "engine/core/fixed_block_allocator.h"
#include "engine/core/prefetch.h"
#include "engine/lighting/occluder_selection/occluder_set.h"
#include "engine/geometry/mesh.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/renderer/mesh_drawing.h"
#include "engine/scene/level_of_detail.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PRendering {

namespace {

// Tests a block of mesh bounds for visibility and turns the survivors into a list sorted by depth
// key. A job is taken from a shared pool by create, filled in, run, read by whoever merges the
// blocks, and handed back through release. Each record passes flag, region, frustum,
// level-of-detail and occluder tests in turn, and the first failure drops it. Survivors get the
// visible flag and an entry with instance, key and pass bits. The pool is guarded by a lock, while
// the visibility settings are read without one.
constexpr std::uint32_t kJobsPerChunk = 100;
constexpr std::uint32_t kJobAlignment = 8;
// The prefetch stages sit 16, 8, 4 and 2 records ahead, each reading what the stage before it
// asked for. Below 8 the last stage would have no lead.
constexpr std::uint32_t kListAhead = 16;

// Collectors on several threads (views, shadow maps) share the pool.
std::mutex& jobPoolLock() {
    // Created on first use, so it is ready even for a job made during static initialisation.
    static std::mutex lock;
    return lock;
}

// True when all eight clip-space corners lie beyond one and the same plane.
bool outsideFrustum(const Math::Matrix4& clip, const PMeshInstanceBounds& bounds) {
    // One bit per plane, all set at first. Each corner keeps just the planes it lies beyond, and
    // the loop ends as soon as none is left.
    std::uint32_t common = 0x3f;
    for (int corner = 0; corner < 8 && common != 0; ++corner) {
        // Bits 0, 1 and 2 of the corner number choose the far side in x, y and z: corner 5 is far
        // in x and z, near in y.
        const Math::Point3 local(bounds.m_min[0] + ((corner & 1) != 0 ? bounds.m_size[0] : 0.0f),
                                 bounds.m_min[1] + ((corner & 2) != 0 ? bounds.m_size[1] : 0.0f),
                                 bounds.m_min[2] + ((corner & 4) != 0 ? bounds.m_size[2] : 0.0f));
        const Math::Vector4 p = clip * local;
        const float w = p.getW();
        // Comparing with w instead of dividing by it also works for corners behind the eye. With w
        // = 10, x = 12 sets 0x01. A box touching a plane counts as inside, and NaN sets no bit, so
        // a damaged box is kept.
        std::uint32_t outside = 0;
        outside |= p.getX() > w ? 0x01u : 0u;
        outside |= p.getY() > w ? 0x02u : 0u;
        outside |= p.getZ() > w ? 0x04u : 0u;
        outside |= p.getX() < -w ? 0x08u : 0u;
        outside |= p.getY() < -w ? 0x10u : 0u;
        outside |= p.getZ() < -w ? 0x20u : 0u;
        common &= outside;
    }
    return common != 0;
}

// Also the width at which merging starts, so the insertion runs and the first merge pass must
// share this value.
constexpr std::uint32_t kSortRun = 8;

// Entries by key, equal keys in their order (keys are never NaN): runs of
// eight by insertion, then merges through room on the stack. An insertion
// sort over the whole block moved each entry a quarter of the block on
// average.
void sortByKey(PVisibleEntry* entries, std::uint32_t count) {
    // A block is at most kMaxBounds; a longer one is sorted in one run.
    const std::uint32_t run = count <= PInternal::PCheckVisibleBoundsJob::kMaxBounds ? kSortRun : count;
    for (std::uint32_t start = 0; start < count; start += run) {
        const std::uint32_t end = start + run < count ? start + run : count;
        for (std::uint32_t index = start + 1; index < end; ++index) {
            const PVisibleEntry entry = entries[index];
            std::uint32_t slot = index;
            // Strictly greater: an entry stops behind one with an equal key, which keeps their
            // order.
            while (slot > start && entries[slot - 1].m_key > entry.m_key) {
                entries[slot] = entries[slot - 1];
                --slot;
            }
            entries[slot] = entry;
        }
    }
    // Blocks of up to eight entries are finished here, and so is a block too long for the stack
    // room below.
    if (count <= run) {
        return;
    }
    PVisibleEntry room[PInternal::PCheckVisibleBoundsJob::kMaxBounds];
    PVisibleEntry* from = entries;
    PVisibleEntry* to = room;
    // Each pass doubles the sorted width. With 20 entries, width 8 merges 8 + 8 and copies the
    // last 4, width 16 merges 16 + 4, and 32 ends the loop.
    for (std::uint32_t width = kSortRun; width < count; width *= 2) {
        for (std::uint32_t low = 0; low < count; low += 2 * width) {
            // Both ends are clamped to count; when no right run is left, middle equals high and
            // the left run is copied over.
            const std::uint32_t middle = low + width < count ? low + width : count;
            const std::uint32_t high = low + 2 * width < count ? low + 2 * width : count;
            std::uint32_t left = low;
            std::uint32_t right = middle;
            std::uint32_t out = low;
            // The left run wins ties: that keeps the order.
            while (left < middle && right < high) {
                to[out++] = from[right].m_key < from[left].m_key ? from[right++] : from[left++];
            }
            while (left < middle) {
                to[out++] = from[left++];
            }
            while (right < high) {
                to[out++] = from[right++];
            }
        }
        PVisibleEntry* const swapped = from;
        from = to;
        to = swapped;
    }
    // After an odd number of passes the result lies in the stack room. 12 entries take one pass
    // and are copied back; 20 take two and are already in place.
    if (from != entries) {
        std::memcpy(static_cast<void*>(entries), from, std::size_t{count} * sizeof(PVisibleEntry));
    }
}

}  // namespace

// Widens minimum and maximum by the box's eight corners and never resets them, so a caller can
// gather many boxes. It must start them at plus and minus infinity.
void accumulateClipCorners(const Math::Matrix4& boxToClip, const PMeshInstanceBounds& bounds, Math::Vector3& minimum,
                           Math::Vector3& maximum) {
    // ((c0 x + c1 y) + c2 z) + c3: the product's own sums, a quarter of its
    // multiplications.
    Math::Vector4 along[3][2];
    // Six column products, near and far for each axis, serve all eight corners.
    for (int axis = 0; axis < 3; ++axis) {
        for (int far = 0; far < 2; ++far) {
            along[axis][far] = boxToClip.getCol(axis) * (bounds.m_min[axis] + (far != 0 ? bounds.m_size[axis] : 0.0f));
        }
    }
    const Math::Vector4 origin = boxToClip.getCol(3) * 1.0f;
    for (int corner = 0; corner < 8; ++corner) {
        Math::Vector4 clip = along[0][corner & 1] + along[1][(corner >> 1) & 1] + along[2][(corner >> 2) & 1] + origin;
        // Only corners in front of the eye are divided; one with w of zero or less goes in as it
        // is, which avoids a division by zero. A w of 1 needs no division.
        if (clip.getW() > 0.0f && clip.getW() != 1.0f) {
            clip = clip / clip.getW();
        }
        for (int axis = 0; axis < 3; ++axis) {
            // A NaN component fails to move either bound, so one bad corner cannot spoil the box.
            const float value = clip[axis];
            // std::fmin and std::fmax without a library call per component.
            minimum[axis] = minimum[axis] < value || value != value ? minimum[axis] : value;
            maximum[axis] = maximum[axis] > value || value != value ? maximum[axis] : value;
        }
    }
}

std::int32_t readDrawOrder(const PMeshInstance& instance) {
    return instance.m_drawOrder;
}

// One object shared by all jobs. run reads it without a lock, so it may change only while no job
// is running.
PVisibilitySettings& getVisibilitySettings() {
    static PVisibilitySettings settings;
    return settings;
}

namespace PInternal {

// The static flag makes initialize run exactly once, even when threads arrive together. Allocating
// and freeing are not covered by that; create and release hold the pool lock for them.
PFixedBlockAllocator& getCheckVisibleBoundsJobPool() {
    static PFixedBlockAllocator pool;
    static const bool initialized = [] {
        pool.initialize(sizeof(PCheckVisibleBoundsJob), kJobsPerChunk, kJobAlignment, "PCheckVisibleBoundsJob");
        return true;
    }();
    (void)initialized;
    return pool;
}

PCheckVisibleBoundsJob* PCheckVisibleBoundsJob::create(const PCheckVisibleBoundsJobCommon& common) {
    void* room = nullptr;
    {
        // The lock covers the allocation alone; the job is constructed outside it.
        std::lock_guard<std::mutex> guard(jobPoolLock());
        room = getCheckVisibleBoundsJobPool().allocate();
    }
    // Null when the pool gives no block, so callers must check. A job made here has to go back
    // through release, not delete.
    return room != nullptr ? ::new (room) PCheckVisibleBoundsJob(common) : nullptr;
}

void PCheckVisibleBoundsJob::release() {
    // The memory belongs to the pool, so the destructor is called by hand before the block is
    // returned. The job must not be touched afterwards.
    this->~PCheckVisibleBoundsJob();
    std::lock_guard<std::mutex> guard(jobPoolLock());
    getCheckVisibleBoundsJobPool().free(this);
}

// Entry point for the job system; its arguments are not needed because the job carries its own
// input.
void PCheckVisibleBoundsJob::execute(void*, std::uint32_t, std::uint32_t) {
    run();
}

void PCheckVisibleBoundsJob::run() {
    const PVisibilitySettings& settings = getVisibilitySettings();
    // The visible bit is taken out of the mask, as it is a result of this test and not a reason to
    // exclude.
    const std::uint32_t excluded = settings.m_exclusionMask & ~kVisibilityVisible;
    const auto* bytes = reinterpret_cast<const unsigned char*>(m_first);
    std::uint32_t written = 0;
    std::uint32_t gate = 0;
    // An inverted box, which the first corner replaces. It stays inverted when nothing is visible
    // or no clip boxes are wanted.
    Math::Vector3 clipMinimum(INFINITY, INFINITY, INFINITY);
    Math::Vector3 clipMaximum(-INFINITY, -INFINITY, -INFINITY);
    for (std::uint32_t index = 0; index < m_count; ++index) {
        // A list's records lie scattered: each record, then its matrix, is
        // asked for some steps before the test reads it.
        // With passes to find, the instance, its material set and first
        // material follow.
        if (m_entries != nullptr) {
            if (index + kListAhead < m_count) {
                prefetchForRead(m_entries[index + kListAhead]);
            }
            // Reads the record requested eight steps earlier to find its matrix and instance; null
            // entries are skipped here as in the test itself.
            if (index + kListAhead / 2 < m_count && m_entries[index + kListAhead / 2] != nullptr) {
                prefetchForRead(m_entries[index + kListAhead / 2]->m_worldMatrix);
                prefetchForRead(m_entries[index + kListAhead / 2]->m_meshInstance);
            }
            if (m_passTypeCount != 0 && index + kListAhead / 4 < m_count && m_entries[index + kListAhead / 4] != nullptr) {
                if (const PMeshInstance* ahead = m_entries[index + kListAhead / 4]->m_meshInstance) {
                    prefetchForRead(ahead->m_materialSet);
                }
            }
            if (m_passTypeCount != 0 && index + kListAhead / 8 < m_count && m_entries[index + kListAhead / 8] != nullptr) {
                const PMeshInstance* ahead = m_entries[index + kListAhead / 8]->m_meshInstance;
                if (ahead != nullptr && ahead->m_materialSet != nullptr && ahead->m_materialSet->getMaterialCount() != 0) {
                    prefetchForRead(ahead->m_materialSet->m_materials[0]);
                }
            }
        }
        // Input is either a list of pointers or records m_stride bytes apart. The offset is
        // computed in 64 bits so that it cannot wrap.
        const PMeshInstanceBounds* record =
            m_entries != nullptr ? m_entries[index]
                                 : reinterpret_cast<const PMeshInstanceBounds*>(bytes + std::uint64_t{index} * m_stride);
        if (record == nullptr) {
            continue;
        }
        // The flags word is the only part of the bounds a job writes.
        auto& bounds = const_cast<PMeshInstanceBounds&>(*record);
        PMeshInstance* instance = bounds.m_meshInstance;
        if (instance == nullptr) {
            continue;
        }
        // Cleared before the tests, so every early continue below leaves the record marked as not
        // visible.
        bounds.m_visibilityFlags &= ~kVisibilityVisible;
        const std::uint32_t flags = bounds.m_visibilityFlags;
        if ((flags & kVisibilityHidden) != 0 || (flags & excluded) != 0) {
            continue;
        }
        // Without a matrix the bounds are taken as already being in world space.
        const Math::Matrix4 world =
            bounds.m_worldMatrix != nullptr ? bounds.m_worldMatrix->getMatrix().toMatrix4() : Math::Matrix4::identity();
        const Math::Point3 centre(bounds.m_min[0] + bounds.m_size[0] * 0.5f, bounds.m_min[1] + bounds.m_size[1] * 0.5f,
                                  bounds.m_min[2] + bounds.m_size[2] * 0.5f);
        const Math::Vector3 worldCentre = (world * centre).getXYZ();
        // The region matrix maps the region to a cube from -0.5 to 0.5. Only the centre is tested,
        // so a large box reaching in from outside is dropped.
        if (settings.m_regionMatrix != nullptr) {
            const Math::Vector4 inRegion = *settings.m_regionMatrix * Math::Point3(worldCentre);
            if (std::fabs(inRegion.getX()) > 0.5f || std::fabs(inRegion.getY()) > 0.5f ||
                std::fabs(inRegion.getZ()) > 0.5f) {
                continue;
            }
        }
        const bool testFrustum = (flags & kVisibilitySkipFrustum) == 0;
        // The product is skipped when neither the frustum test nor the clip box needs it; the
        // identity is then never used.
        const Math::Matrix4 clip = testFrustum || m_clipBoxes ? m_viewProjection * world : Math::Matrix4::identity();
        if (testFrustum && outsideFrustum(clip, bounds)) {
            continue;
        }
        // A negative slot turns the level-of-detail test off.
        if (m_levelOfDetailSlot >= 0 &&
            !PLOD::isSelectedForView(*instance, static_cast<std::uint32_t>(m_levelOfDetailSlot))) {
            continue;
        }
        if (m_occluders != nullptr &&
            isBoxOccluded(*m_occluders, Math::Vector3(bounds.m_min[0], bounds.m_min[1], bounds.m_min[2]),
                          Math::Vector3(bounds.m_size[0], bounds.m_size[1], bounds.m_size[2]), world)) {
            continue;
        }
        bounds.m_visibilityFlags |= kVisibilityVisible;
        // Signed distance of the centre from the sort plane: with plane (0, 0, 1, -5) and a centre
        // at z = 12 the key is 7. Smaller keys come first, so the glass bias moves an entry
        // forward.
        float key = Math::dot(m_sortPlane.getXYZ(), worldCentre) + m_sortPlane.getW();
        if ((flags & kVisibilityGlassBias) != 0) {
            key -= kGlassBias;
        }
        // A damaged matrix must not break the ordering the merge relies on.
        if (std::isnan(key)) {
            key = INFINITY;
        }
        std::uint16_t passes = 0;
        if (m_passTypeCount != 0) {
            // The entry holds 16 pass bits; higher ones are cut off by the cast.
            passes = static_cast<std::uint16_t>(findDrawingPasses(instance, m_passTypes, m_passTypeCount));
            gate |= findPassGate(*instance, m_passTypes, m_passTypeCount);
        }
        if (m_clipBoxes) {
            accumulateClipCorners(clip, bounds, clipMinimum, clipMaximum);
        }
        // At most one entry is written per record, so m_output needs room for m_count entries.
        m_output[written++] = PVisibleEntry{instance, key, passes};
    }
    sortByKey(m_output, written);
    m_written = written;
    // Nothing is taken from the sorted output yet; a merge starts at its first entry.
    m_taken = 0;
    m_passGate = gate;
    m_clipMinimum = clipMinimum;
    m_clipMaximum = clipMaximum;
}

}  // namespace PInternal
}  // namespace PRendering
}  // namespace Zizuz
