// The visible-bounds collector: the bounds test of one view and the merge of
// the kept runs by depth.
#include "engine/rendering/visible_bounds_collector.h"

#include <algorithm>
#include <cstring>

#include "engine/rendering/camera.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/serialization/world_matrix.h"

namespace Zizuz {
namespace PRendering {
namespace {

// Tests one view's mesh-instance bounds and hands out the visible ones in ascending key order.
// initialize fixes the clip matrix and the sort plane, so it has to come before addBounds. Each
// addBounds call culls its records, sorts the survivors inside one ring-buffer block and links
// that block into a chain. waitForJobs gives the number of pointers the output needs, and
// collectVisible merges the chain into it and gives the blocks back. The exclusion mask and the
// region matrix are shared by all collectors.
constexpr std::uint32_t kSkipFrustum = 1u << 0;
constexpr std::uint32_t kHidden = 1u << 1;
constexpr std::uint32_t kGlassBias = 1u << 28;
// The test's own result, written back to the bounds. The exclusion mask is cut to the other 31
// bits, so it cannot select on this one.
constexpr std::uint32_t kVisible = 1u << 31;

std::uint32_t s_exclusionMask = 0;
// Kept by pointer and read again for each record that reaches the region test, so the matrix has
// to stay alive while it is set.
const Math::Matrix4* s_regionMatrix = nullptr;

bool outsideRegion(const Math::Vector4& centre) {
    if (s_regionMatrix == nullptr) {
        return false;
    }
    const Math::Vector4 p = *s_regionMatrix * centre;
    return p.getX() < -0.5f || p.getX() > 0.5f || p.getY() < -0.5f || p.getY() > 0.5f || p.getZ() < -0.5f ||
           p.getZ() > 0.5f;
}

// True when all eight corners lie beyond one and the same clip plane.
bool outsideFrustum(const Math::Matrix4& clip, const float* minimum, const float* extent) {
    // A plane's bit survives only while every corner so far lies beyond that plane. With one
    // corner beyond the right plane (0x01) and the next beyond the left (0x08), the AND gives 0,
    // the loop ends and the box is kept. The test errs towards keeping: a large box can pass
    // although no part of it is in view.
    std::uint32_t beyondAll = 0x3F;
    for (std::uint32_t corner = 0; corner < 8 && beyondAll != 0; ++corner) {
        const Math::Vector4 p = clip * Math::Vector4(minimum[0] + ((corner & 1) != 0 ? extent[0] : 0.0f),
                                                     minimum[1] + ((corner & 2) != 0 ? extent[1] : 0.0f),
                                                     minimum[2] + ((corner & 4) != 0 ? extent[2] : 0.0f), 1.0f);
        // Comparing with w instead of dividing by it needs no special case for a corner whose w is
        // zero.
        const float w = p.getW();
        std::uint32_t beyond = 0;
        beyond |= p.getX() > w ? 0x01u : 0u;
        beyond |= p.getY() > w ? 0x02u : 0u;
        beyond |= p.getZ() > w ? 0x04u : 0u;
        beyond |= p.getX() < -w ? 0x08u : 0u;
        beyond |= p.getY() < -w ? 0x10u : 0u;
        beyond |= p.getZ() < -w ? 0x20u : 0u;
        beyondAll &= beyond;
    }
    return beyondAll != 0;
}

}  // namespace

void setVisibleBoundsExclusionMask(std::uint32_t mask) { s_exclusionMask = mask; }

std::uint32_t getVisibleBoundsExclusionMask() { return s_exclusionMask; }

void setVisibleBoundsRegionMatrix(const Math::Matrix4* matrix) { s_regionMatrix = matrix; }

void PVisibleBoundsCollector::initialize(const PCamera& view, std::int32_t sign) {
    // Blocks of a view that was never collected go back to the ring here.
    releaseRuns();
    m_viewProjection = view.m_viewProjectionMatrix;
    const Math::Matrix4 v = view.m_viewMatrix.toMatrix4();
    const float scale = sign < 0 ? 1.0f : -1.0f;
    for (int column = 0; column < 4; ++column) {
        // Takes the z row out of the column-major view matrix. With sign 1, a centre at view-space
        // z -5 gets key 5; with sign -1 it gets -5, which reverses the order.
        m_sortPlane[column] = v.getCol(column).getZ() * scale;
    }
    m_occluderCandidates = 0;
    // An extra item set before initialize is lost, so set it afterwards.
    m_extraItem = nullptr;
}

void PVisibleBoundsCollector::addOccluderCandidates(const void* first, std::uint32_t count, std::uint32_t,
                                                    std::uint32_t) {
    if (first != nullptr) {
        m_occluderCandidates += count;
    }
}

void PVisibleBoundsCollector::buildOccluders() {}

bool PVisibleBoundsCollector::addBounds(const PMeshInstanceBounds* first, std::uint32_t count, std::uint32_t stride) {
    if (first == nullptr || count == 0) {
        return true;
    }
    // Keeps the byte size below within 32 bits: the largest accepted count, 268435453, needs
    // 4294967264 bytes.
    if (count >= (0xFFFFFFFFu / sizeof(PVisibleEntry)) - 1) {
        return false;
    }
    // The extra entry is room for the run header, so 100 bounds take 101 * 16 = 1616 bytes.
    PPreprocessRingBufferBlock* block =
        getPreprocessRingBuffer().allocate(static_cast<std::uint32_t>((count + 1) * sizeof(PVisibleEntry)));
    if (block == nullptr) {
        return false;
    }
    auto* run = static_cast<PRunHeader*>(block->data());
    auto* entries = reinterpret_cast<PVisibleEntry*>(run + 1);
    std::uint32_t kept = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(first);
    for (std::uint32_t i = 0; i < count; ++i) {
        // The flags word is the one thing the test writes back.
        auto& bounds = const_cast<PMeshInstanceBounds&>(
            *reinterpret_cast<const PMeshInstanceBounds*>(bytes + static_cast<std::size_t>(i) * stride));
        if (bounds.m_meshInstance == nullptr) {
            continue;
        }
        // Clears the last test's result first, so that a record culled below does not still read
        // as visible.
        bounds.m_visibilityFlags &= ~kVisible;
        const std::uint32_t flags = bounds.m_visibilityFlags;
        if ((flags & kHidden) != 0 || (flags & 0x7FFFFFFFu & s_exclusionMask) != 0) {
            continue;
        }
        const Math::Matrix4 world =
            bounds.m_worldMatrix != nullptr ? bounds.m_worldMatrix->getMatrix().toMatrix4() : Math::Matrix4::identity();
        const Math::Vector4 localCentre(bounds.m_min[0] + bounds.m_size[0] * 0.5f,
                                        bounds.m_min[1] + bounds.m_size[1] * 0.5f,
                                        bounds.m_min[2] + bounds.m_size[2] * 0.5f, 1.0f);
        const Math::Vector4 centre = world * localCentre;
        if (outsideRegion(centre)) {
            continue;
        }
        // The corners stay in local space and the world matrix is folded into the clip matrix.
        // kSkipFrustum passes over this test only; the region test has already been applied.
        if ((flags & kSkipFrustum) == 0 && outsideFrustum(m_viewProjection * world, bounds.m_min, bounds.m_size)) {
            continue;
        }
        bounds.m_visibilityFlags = flags | kVisible;
        float key = m_sortPlane[0] * centre.getX() + m_sortPlane[1] * centre.getY() + m_sortPlane[2] * centre.getZ() +
                    m_sortPlane[3];
        // Moves the entry forward in the list: a key of 5.0 becomes 4.7 and sorts ahead of 4.8.
        if ((flags & kGlassBias) != 0) {
            key -= 0.3f;
        }
        entries[kept++] = PVisibleEntry{bounds.m_meshInstance, key, 0};
    }
    std::stable_sort(entries, entries + kept,
                     [](const PVisibleEntry& a, const PVisibleEntry& b) { return a.m_key < b.m_key; });
    // Only runs with at least one entry are chained.
    if (kept == 0) {
        block->release();
        return true;
    }
    run->m_next = nullptr;
    run->m_count = kept;
    run->m_taken = 0;
    if (m_lastRun != nullptr) {
        m_lastRun->m_next = run;
    } else {
        m_firstRun = run;
    }
    m_lastRun = run;
    m_visibleCount += kept;
    return true;
}

std::uint32_t PVisibleBoundsCollector::waitForJobs() { return m_visibleCount + (m_extraItem != nullptr ? 1u : 0u); }

PVisibleRange PVisibleBoundsCollector::collectVisible(PMeshInstance** output) {
    PMeshInstance** out = output;
    if (output != nullptr) {
        // Each round takes the smallest head key among the runs. Runs with keys (1, 4) and (2, 3)
        // give 1, 2, 3, 4. The strict comparison leaves equal keys to the run added first.
        for (;;) {
            PRunHeader* best = nullptr;
            float bestKey = 0.0f;
            for (PRunHeader* run = m_firstRun; run != nullptr; run = run->m_next) {
                if (run->m_taken == run->m_count) {
                    continue;
                }
                const float key = reinterpret_cast<PVisibleEntry*>(run + 1)[run->m_taken].m_key;
                if (best == nullptr || key < bestKey) {
                    best = run;
                    bestKey = key;
                }
            }
            if (best == nullptr) {
                break;
            }
            *out++ = reinterpret_cast<PVisibleEntry*>(best + 1)[best->m_taken++].m_meshInstance;
        }
        if (m_extraItem != nullptr) {
            *out++ = m_extraItem;
        }
    }
    // Also reached with a null output, which drops the runs without handing anything out.
    releaseRuns();
    m_occluderCandidates = 0;
    if (out == output) {
        return PVisibleRange{nullptr, nullptr};
    }
    return PVisibleRange{output, out};
}

void PVisibleBoundsCollector::releaseRuns() {
    for (PRunHeader* run = m_firstRun; run != nullptr;) {
        // The link lives inside the block, so it is read before the block is released.
        PRunHeader* next = run->m_next;
        // The ring's header sits right in front of the run.
        (reinterpret_cast<PPreprocessRingBufferBlock*>(run) - 1)->release();
        run = next;
    }
    m_firstRun = nullptr;
    m_lastRun = nullptr;
    m_visibleCount = 0;
}

}  // namespace PRendering
}  // namespace Zizuz
