// The visibility job: tests one block of mesh-instance bounds against the
// view and writes the visible instances with their sort keys, sorted.
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"
#include "engine/core/worker_pool_job.h"

namespace Zizuz {

class PFixedBlockAllocator;

namespace PRendering {

struct POccluderSet;

class PMeshInstance;
class PMeshInstanceBounds;
class PSceneRenderPassType;

// Bits of PMeshInstanceBounds::m_visibilityFlags.
inline constexpr std::uint32_t kVisibilitySkipFrustum = 1u << 0;
inline constexpr std::uint32_t kVisibilityHidden = 1u << 1;
inline constexpr std::uint32_t kVisibilityGlassBias = 1u << 28;
inline constexpr std::uint32_t kVisibilityVisible = 1u << 31;
// Exclusion-mask bit asking for the collected list in draw order.
inline constexpr std::uint32_t kExclusionSortByDrawOrder = 1u << 30;
// Glass is drawn a little before what sits at its depth.
inline constexpr float kGlassBias = 0.3f;

// An instance's draw order for the draw-order sort of a collected list.
using PDrawOrderReader = std::int32_t (*)(const PMeshInstance& instance);
// The instance's own m_drawOrder.
std::int32_t readDrawOrder(const PMeshInstance& instance);

// Written by the application between frames; jobs only read them.
struct PVisibilitySettings {
    std::uint32_t m_exclusionMask = 0;
    // Mesh instances carry their draw order; without a reader the list
    // keeps its key order.
    PDrawOrderReader m_drawOrderReader = &readDrawOrder;
    // Instances whose centre it maps outside [-0.5, 0.5]^3 are skipped; null: no region.
    const Math::Matrix4* m_regionMatrix = nullptr;
};
PVisibilitySettings& getVisibilitySettings();

struct PVisibleEntry {
    PMeshInstance* m_meshInstance;
    float m_key;
    // The scene passes the instance draws in, when the collector was given
    // pass types (findDrawingPasses); 0 otherwise.
    std::uint16_t m_passes = 0;
};
static_assert(sizeof(PVisibleEntry) == 16, "16-byte entries");

// What every job of one collector shares.
struct PCheckVisibleBoundsJobCommon {
    Math::Vector4 m_sortPlane = Math::Vector4::zero();
    Math::Matrix4 m_viewProjection = Math::Matrix4::identity();
    std::int32_t m_levelOfDetailSlot = -1;
    const POccluderSet* m_occluders = nullptr;
    // When set, each visible entry also gets the passes it draws in: the
    // walk that would work them out afterwards reads the instances again.
    PSceneRenderPassType* const* m_passTypes = nullptr;
    std::uint32_t m_passTypeCount = 0;
    // When set, the jobs also take the clip-space box of every visible
    // instance's corners (accumulateClipCorners through the view-projection
    // and its world matrix), which a shadow split is fitted to.
    bool m_clipBoxes = false;
};

// The eight corners of the bounds' box through boxToClip, each divided by
// its w when w is positive and not 1, into the running minimum and maximum
// (a NaN passed over; of two zeros either sign may stay, which the fit
// does not depend on). The corners are summed as the matrix product sums
// them, from the six column products they share.
void accumulateClipCorners(const Math::Matrix4& boxToClip, const PMeshInstanceBounds& bounds, Math::Vector3& minimum,
                           Math::Vector3& maximum);

template <class T>
struct PProcessObjectBlockThreadPoolJobData {
    T* m_first = nullptr;
    std::uint32_t m_count = 0;
    // Bytes from one object to the next.
    std::uint32_t m_stride = 0;
    PVisibleEntry* m_output = nullptr;
    PThreadPoolJob* m_nextJob = nullptr;
};

namespace PInternal {

class PCheckVisibleBoundsJob : public PThreadPoolJob,
                               public PCheckVisibleBoundsJobCommon,
                               public PProcessObjectBlockThreadPoolJobData<const PMeshInstanceBounds> {
public:
    static constexpr std::uint32_t kMaxBounds = 100;

    // A job from the pool, or null when the heap is out.
    static PCheckVisibleBoundsJob* create(const PCheckVisibleBoundsJobCommon& common);
    // Back to the pool.
    void release();
    ~PCheckVisibleBoundsJob() override = default;

    void execute(void* scratch, std::uint32_t scratchSize, std::uint32_t workerIndex) override;
    // Runs the test over the block; the visible entries end up sorted by key.
    void run();

    PCheckVisibleBoundsJob* next() const { return static_cast<PCheckVisibleBoundsJob*>(m_nextJob); }

    // When set, the block is this list of bounds pointers (null entries
    // are passed over) instead of the strided records from m_first.
    const PMeshInstanceBounds* const* m_entries = nullptr;
    // Written by run: how many entries are visible, and how many the merge took.
    std::uint32_t m_written = 0;
    std::uint32_t m_taken = 0;
    // Bit t when a visible entry passes pass type t's partition and
    // attributes (as findPassMasks' result).
    std::uint32_t m_passGate = 0;
    // With m_clipBoxes: the corners' box over the visible entries.
    Math::Vector3 m_clipMinimum = Math::Vector3(0.0f, 0.0f, 0.0f);
    Math::Vector3 m_clipMaximum = Math::Vector3(0.0f, 0.0f, 0.0f);

private:
    explicit PCheckVisibleBoundsJob(const PCheckVisibleBoundsJobCommon& common) : PCheckVisibleBoundsJobCommon(common) {}
};

// The pool the jobs come from: 100 jobs a chunk, grown as needed.
PFixedBlockAllocator& getCheckVisibleBoundsJobPool();

}  // namespace PInternal
}  // namespace PRendering
}  // namespace Zizuz
