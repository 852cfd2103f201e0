// The visible-bounds collector: culls and sorts one view's mesh instances on
// the worker pool and merges the jobs' sorted outputs into one draw list.
#pragma once

#include <cstdint>

#include "engine/core/result.h"
#include "engine/core/vector_math.h"
#include "engine/rendering/visibility/check_visible_bounds_job.h"

namespace Zizuz {

class PCamera;
class PThreadPool;
struct PPreprocessRingBufferBlock;

namespace PRendering {

struct POccluderExclusionSegment;
struct POccluderSet;

// [first, end); both null when nothing is visible.
struct PVisibleRange {
    PMeshInstance** m_first = nullptr;
    PMeshInstance** m_end = nullptr;
};

class PVisibleBoundsCollector {
public:
    PVisibleBoundsCollector() = default;
    // Frees the occluder set and gives back what a collect did not.
    ~PVisibleBoundsCollector();
    PVisibleBoundsCollector(const PVisibleBoundsCollector&) = delete;
    PVisibleBoundsCollector& operator=(const PVisibleBoundsCollector&) = delete;

    // Starts a view: keys are the distance along the view direction, or
    // its negation with a negative sign.
    void initialize(const PCamera* view, std::int32_t sign);
    // Gathers the candidates among count occluder instances, stride bytes
    // apart, for the view into a ring-buffer block of the candidate list.
    PResult addOccluderCandidates(const void* candidates, std::uint32_t count, std::uint32_t stride);
    // All candidates sorted by coverage, largest first, and at most four
    // occluders chosen from them into a set of the collector's.
    PResult buildOccluders();
    // Occluders this segment passes through are not candidates; borrowed,
    // null for none.
    void setOccluderExclusionSegment(const POccluderExclusionSegment* segment) { m_exclusionSegment = segment; }
    // Jobs of at most 100 bounds, stride bytes apart, on the worker pool.
    // 13 when no output room or job can be had (nothing of this call queued).
    PResult addBounds(const PMeshInstanceBounds* first, std::uint32_t count, std::uint32_t stride);
    // Output room for count entries in one block, so that the calls that
    // follow take it instead of a block each. 13 when the ring has no room.
    PResult reserveOutputEntries(std::uint32_t count);
    // One job per bounds record that each entry points to (the shadow casters' lists).
    PResult addMeshInstances(PMeshInstanceBounds* const* entries, std::uint32_t count);
    // The same test and the same collected list as addMeshInstances, in
    // jobs of at most 100 consecutive entries (null entries are passed over):
    // a long list costs a job per hundred instead of one per instance. 13
    // when no output room or job can be had (nothing of this call queued).
    PResult addMeshInstanceList(PMeshInstanceBounds* const* entries, std::uint32_t count);
    // Waits for every job; returns the length the collected list will have.
    std::uint32_t waitForJobs();
    // The visible instances in ascending key order (or draw order, when the
    // exclusion mask asks), then the extra item; at most capacity entries.
    PVisibleRange collectVisible(PMeshInstance** output, std::uint32_t capacity);
    // As above; with pass types set, passes (room for capacity entries, or
    // null) gets each collected instance's findDrawingPasses bits.
    PVisibleRange collectVisible(PMeshInstance** output, std::uint32_t capacity, std::uint16_t* passes);
    // The scene passes (at most 16, borrowed until the collect) whose draws
    // the jobs work out for every visible instance, so that a list drawn in
    // many passes is not walked again for them. Set before adding bounds.
    void setPassTypes(PSceneRenderPassType* const* types, std::uint32_t count);
    // After waitForJobs: findPassGate's bits over every visible instance.
    std::uint32_t getPassGate() const { return m_passGate; }
    // The jobs also take the clip-space box of the visible instances'
    // corners (a shadow split's fit, without walking the list again). Set
    // before adding bounds.
    void setClipBoxes(bool on) { m_clipBoxes = on; }
    // After waitForJobs: that box, (inf, -inf) while nothing is visible.
    const Math::Vector3& getClipMinimum() const { return m_clipMinimum; }
    const Math::Vector3& getClipMaximum() const { return m_clipMaximum; }

    void setLevelOfDetailSlot(std::int32_t slot) { m_levelOfDetailSlot = slot; }
    // Borrowed; the collector frees only the set it built itself.
    void setOccluderSet(const POccluderSet* set);
    const POccluderSet* getOccluderSet() const { return m_occluderSet; }
    void setExtraItem(PMeshInstance* item) { m_extraItem = item; }
    // The pool jobs go to; the default pool unless set.
    void setThreadPool(PThreadPool* pool) { m_pool = pool; }
    PInternal::PCheckVisibleBoundsJob* getFirstJob() const { return m_firstJob; }

private:
    PVisibleEntry* reserveOutput(std::uint32_t count);
    PResult submit(PInternal::PCheckVisibleBoundsJob* job);
    // Jobs of at most 100 bounds: strided records from first, or the
    // pointers of entries when given.
    PResult addBlocks(const PMeshInstanceBounds* first, std::uint32_t stride, PMeshInstanceBounds* const* entries,
                      std::uint32_t count);
    void releaseBlocks();
    void releaseOwnOccluders();
    PCheckVisibleBoundsJobCommon common() const;

    PInternal::PCheckVisibleBoundsJob* m_firstJob = nullptr;
    PInternal::PCheckVisibleBoundsJob* m_lastJob = nullptr;
    const PCamera* m_view = nullptr;
    std::int32_t m_sign = 1;
    Math::Vector4 m_sortPlane = Math::Vector4::zero();
    PPreprocessRingBufferBlock* m_firstCandidateBlock = nullptr;
    PPreprocessRingBufferBlock* m_lastCandidateBlock = nullptr;
    PPreprocessRingBufferBlock* m_firstOutputBlock = nullptr;
    PPreprocessRingBufferBlock* m_lastOutputBlock = nullptr;
    const POccluderSet* m_occluderSet = nullptr;
    POccluderSet* m_ownOccluderSet = nullptr;
    std::int32_t m_levelOfDetailSlot = -1;
    PVisibleEntry* m_currentOutput = nullptr;
    std::uint32_t m_freeOutputEntries = 0;
    PMeshInstance* m_extraItem = nullptr;
    PThreadPool* m_pool = nullptr;
    PSceneRenderPassType* const* m_passTypes = nullptr;
    std::uint32_t m_passTypeCount = 0;
    std::uint32_t m_passGate = 0;
    bool m_clipBoxes = false;
    Math::Vector3 m_clipMinimum = Math::Vector3(0.0f, 0.0f, 0.0f);
    Math::Vector3 m_clipMaximum = Math::Vector3(0.0f, 0.0f, 0.0f);
    const POccluderExclusionSegment* m_exclusionSegment = nullptr;
};

}  // namespace PRendering
}  // namespace Zizuz
