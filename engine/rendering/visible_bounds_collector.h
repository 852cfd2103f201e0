// The visible-bounds collector of one view: mesh-instance bounds tested
// against the view's frustum (and the optional region), the visible ones
// kept with their depth along the view and handed out nearest first.
//
// Until the job and occluder support come, a run of bounds is tested on the
// calling thread as one block, and occluder candidates are counted but
// build no volumes (nothing is hidden behind them).
#pragma once

#include <cstdint>

#include "engine/core/vector_math.h"

namespace Zizuz {

class PCamera;
struct PPreprocessRingBufferBlock;

namespace PRendering {

class PMeshInstance;
class PMeshInstanceBounds;

// One visible instance and its sort key.
struct PVisibleEntry {
    PMeshInstance* m_meshInstance;
    float m_key;
    std::uint32_t m_unused;
};
static_assert(sizeof(PVisibleEntry) == 16, "16-byte entries");

// The collected list: [m_first, m_end) of mesh-instance pointers, both null
// when nothing is visible.
struct PVisibleRange {
    PMeshInstance** m_first;
    PMeshInstance** m_end;
};
static_assert(sizeof(PVisibleRange) == 16, "a 16-byte range");

// Set by the application between frames. Bounds whose low 31 flag bits meet
// the mask are skipped; a region matrix skips bounds whose centre it does not
// map into [-0.5, 0.5] on every axis (null: no region test).
void setVisibleBoundsExclusionMask(std::uint32_t mask);
std::uint32_t getVisibleBoundsExclusionMask();
void setVisibleBoundsRegionMatrix(const Math::Matrix4* matrix);

class PVisibleBoundsCollector {
public:
    static constexpr std::uint32_t kBoundsStride = 56;

    // Empties the collector for the view; the sort plane is the view
    // matrix's depth row, negated unless sign is negative.
    void initialize(const PCamera& view, std::int32_t sign);
    // Occluders from a run of occluder instances. No volumes are built yet.
    void addOccluderCandidates(const void* first, std::uint32_t count, std::uint32_t stride, std::uint32_t option);
    void buildOccluders();
    std::uint32_t getOccluderCandidateCount() const { return m_occluderCandidates; }
    // Tests count bounds, stride bytes apart, and keeps the visible ones in a
    // block of the preprocess ring buffer. False when the ring has no room.
    bool addBounds(const PMeshInstanceBounds* first, std::uint32_t count, std::uint32_t stride);
    // Visible entries so far, plus 1 when an extra item is set.
    std::uint32_t waitForJobs();
    // Ends the collected list with this instance (null: none).
    void setExtraItem(PMeshInstance* item) { m_extraItem = item; }
    // Merges the kept entries, nearest key first (ties keep the earlier run),
    // into output, which has room for waitForJobs() pointers. An empty result
    // gives a null range.
    PVisibleRange collectVisible(PMeshInstance** output);

    const float* getSortPlane() const { return m_sortPlane; }

private:
    // Gives the runs' blocks back to the ring and forgets them.
    void releaseRuns();

    // One tested run: a block whose first 16 bytes link the chain.
    struct PRunHeader {
        PRunHeader* m_next;
        std::uint32_t m_count;
        std::uint32_t m_taken;
    };
    static_assert(sizeof(PRunHeader) == 16, "the link takes one entry's room");

    Math::Matrix4 m_viewProjection = Math::Matrix4::identity();
    float m_sortPlane[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    PRunHeader* m_firstRun = nullptr;
    PRunHeader* m_lastRun = nullptr;
    std::uint32_t m_visibleCount = 0;
    std::uint32_t m_occluderCandidates = 0;
    PMeshInstance* m_extraItem = nullptr;
};

}  // namespace PRendering
}  // namespace Zizuz
