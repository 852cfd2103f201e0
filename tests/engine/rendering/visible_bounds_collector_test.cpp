/*
 * Checks which bounds a collector lists, in what order, and what it leaves behind in the flags and
 * the ring. A test initializes the collector from the camera, adds runs of bounds with addBounds,
 * waits for the jobs to learn the count, and then has collectVisible fill an array of that size.
 * The ring, the exclusion mask and the region matrix are global, so the fixture sets up the ring
 * and puts all three back after each test. The mask and the region are set before the bounds they
 * should act on are added.
 */
#include "engine/rendering/visible_bounds_collector.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/rendering/camera.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/serialization/world_matrix.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::Math::Vector4;
using Zizuz::PRendering::PMeshInstance;
using Zizuz::PRendering::PMeshInstanceBounds;
using Zizuz::PRendering::PVisibleBoundsCollector;
using Zizuz::PRendering::PVisibleRange;

// Makes the vector behind the ring start on a 16-byte boundary, which a vector of plain bytes does
// not promise. The ring's 65536 bytes are 4096 of these.
struct alignas(16) Chunk {
    unsigned char m_bytes[16];
};

// The view looks along -z from the origin; the view-projection is the
// identity, so clip space is world space and the frustum is the unit cube.
class VisibleBounds : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Zizuz::getPreprocessRingBuffer().setStorage(m_ring.data(), 1 << 16), Zizuz::ZE_RESULT_NO_ERROR);
        m_camera.m_viewMatrix = Zizuz::PMatrix4x3::identity();
        m_camera.m_viewProjectionMatrix = Matrix4::identity();
        m_collector.initialize(m_camera, 1);
    }
    void TearDown() override {
        Zizuz::PRendering::setVisibleBoundsExclusionMask(0);
        Zizuz::PRendering::setVisibleBoundsRegionMatrix(nullptr);
        // Collecting ends whatever a test left pending, so it has to come before the ring's
        // storage is taken away; the result of that call is how the test learns that no block is
        // still out.
        m_collector.collectVisible(nullptr);
        EXPECT_EQ(Zizuz::getPreprocessRingBuffer().setStorage(nullptr, 0), Zizuz::ZE_RESULT_NO_ERROR)
            << "every block went back to the ring";
    }
    // A 0.2 box centred on (x, y, z) drawing the instance.
    PMeshInstanceBounds& add(float x, float y, float z, std::uint32_t flags = 0) {
        // The instance is chosen by position, so the first box draws m_instances[0]. There are 16
        // instances and 16 reserved bounds, and a test must stay within that: a 17th box would
        // index past the array and move the bounds that earlier references and pointers name.
        PMeshInstanceBounds& bounds = m_bounds.emplace_back();
        bounds.m_meshInstance = &m_instances[m_bounds.size() - 1];
        const float centre[3] = {x, y, z};
        for (int axis = 0; axis < 3; ++axis) {
            bounds.m_min[axis] = centre[axis] - 0.1f;
            bounds.m_size[axis] = 0.2f;
        }
        bounds.m_visibilityFlags = flags;
        return bounds;
    }
    // The count from waitForJobs sizes the array, so it must be known before collectVisible
    // writes. An empty result is expected as two null pointers, not as an empty range inside the
    // array.
    std::vector<PMeshInstance*> collect() {
        std::vector<PMeshInstance*> out(m_collector.waitForJobs());
        const PVisibleRange range = m_collector.collectVisible(out.data());
        if (out.empty()) {
            EXPECT_EQ(range.m_first, nullptr);
            EXPECT_EQ(range.m_end, nullptr);
            return out;
        }
        EXPECT_EQ(range.m_first, out.data());
        EXPECT_EQ(range.m_end, out.data() + out.size());
        return out;
    }

    std::vector<Chunk> m_ring = std::vector<Chunk>((1 << 16) / 16);
    Zizuz::PCamera m_camera;
    PVisibleBoundsCollector m_collector;
    PMeshInstance m_instances[16];
    std::vector<PMeshInstanceBounds> m_bounds = [] {
        std::vector<PMeshInstanceBounds> v;
        v.reserve(16);
        return v;
    }();
};

TEST_F(VisibleBounds, TheSortPlaneIsTheViewsDepthRowNegatedUnlessTheSignIsNegative) {
    Zizuz::PMatrix4x3 view;
    // The view's depth row is (0, 0, 1, -5). Negated it is (0, 0, -1, 5), so a point at z = -10
    // gets the key 10 + 5 = 15, its distance along the view. A sign of 0 negates like a positive
    // one.
    view.pack(Matrix4::translation(Vector3(0.0f, 0.0f, -5.0f)));
    m_camera.m_viewMatrix = view;
    m_collector.initialize(m_camera, 0);
    EXPECT_FLOAT_EQ(m_collector.getSortPlane()[2], -1.0f);
    EXPECT_FLOAT_EQ(m_collector.getSortPlane()[3], 5.0f);
    m_collector.initialize(m_camera, -1);
    EXPECT_FLOAT_EQ(m_collector.getSortPlane()[2], 1.0f);
    EXPECT_FLOAT_EQ(m_collector.getSortPlane()[3], -5.0f);
}

TEST_F(VisibleBounds, FlagsFrustumAndExclusionMaskDecide) {
    struct Case {
        const char* what;
        float x;
        std::uint32_t flags;
        std::uint32_t mask;
        bool listed;
    };
    const Case cases[] = {
        {"inside", 0.0f, 0, 0, true},
        {"hidden", 0.0f, 1u << 1, 0, false},
        {"wholly beyond x = w", 5.0f, 0, 0, false},
        {"straddling x = w stays", 1.0f, 0, 0, true},
        {"beyond but the frustum test is skipped", 5.0f, 1u << 0, 0, true},
        {"a flag bit the mask excludes", 0.0f, 1u << 4, 1u << 4, false},
        {"bit 31 is not compared with the mask", 0.0f, 1u << 31, 1u << 31, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clearing keeps the reserved capacity and makes add start again at m_instances[0], so
        // each case has exactly one box.
        m_bounds.clear();
        Zizuz::PRendering::setVisibleBoundsExclusionMask(c.mask);
        m_collector.initialize(m_camera, 1);
        PMeshInstanceBounds& bounds = add(c.x, 0.0f, -0.5f, c.flags);
        ASSERT_TRUE(m_collector.addBounds(&bounds, 1, PVisibleBoundsCollector::kBoundsStride));
        const std::vector<PMeshInstance*> listed = collect();
        EXPECT_EQ(listed.size(), c.listed ? 1u : 0u);
        // The collector records its verdict in bit 31 of the flags, so after collecting, the bit
        // must agree with the list. The last case starts with the bit set and is still listed.
        EXPECT_EQ((bounds.m_visibilityFlags & (1u << 31)) != 0, c.listed);
    }
}

TEST_F(VisibleBounds, BoundsWithoutAnInstanceAreSkippedAndKeepTheirFlags) {
    // Bit 31 is set beforehand so that flags left alone can be told from flags rewritten as not
    // visible.
    PMeshInstanceBounds& bounds = add(0.0f, 0.0f, -0.5f, 1u << 31);
    bounds.m_meshInstance = nullptr;
    ASSERT_TRUE(m_collector.addBounds(&bounds, 1, sizeof(PMeshInstanceBounds)));
    EXPECT_TRUE(collect().empty());
    EXPECT_EQ(bounds.m_visibilityFlags, 1u << 31);
}

TEST_F(VisibleBounds, TheWorldMatrixPlacesTheBox) {
    Zizuz::PWorldMatrix away;
    // The box spans -0.1 to 0.1 in x, well inside; moved by 4 it spans 3.9 to 4.1, beyond the
    // frustum's limit of 1.
    away.setMatrix(Matrix4::translation(Vector3(4.0f, 0.0f, 0.0f)));
    PMeshInstanceBounds& bounds = add(0.0f, 0.0f, -0.5f);
    bounds.m_worldMatrix = &away;
    ASSERT_TRUE(m_collector.addBounds(&bounds, 1, sizeof(PMeshInstanceBounds)));
    EXPECT_TRUE(collect().empty());
}

TEST_F(VisibleBounds, TheRegionMatrixSkipsCentresOutsideHalfAUnit) {
    const Matrix4 region = Matrix4::identity();
    Zizuz::PRendering::setVisibleBoundsRegionMatrix(&region);
    // The centre at 0.6 is past 0.5 and is dropped although the frustum would keep the box; the
    // one at 0.4 stays.
    add(0.6f, 0.0f, -0.2f);
    add(0.4f, 0.0f, -0.2f);
    ASSERT_TRUE(m_collector.addBounds(m_bounds.data(), 2, sizeof(PMeshInstanceBounds)));
    EXPECT_EQ(collect(), (std::vector<PMeshInstance*>{&m_instances[1]}));
}

TEST_F(VisibleBounds, RunsMergeNearestFirstWithTheGlassBiasAhead) {
    // Keys are -z: the depth along the view.
    add(0.0f, 0.0f, -0.8f);            // 0.8
    add(0.0f, 0.0f, -0.2f);            // 0.2
    add(0.1f, 0.0f, -0.5f);            // 0.5
    add(0.2f, 0.0f, -0.6f, 1u << 28);  // 0.6 - 0.3
    add(0.3f, 0.0f, -0.35f);           // 0.35
    add(0.4f, 0.0f, -0.8f);            // 0.8, a tie with the first run's
    // Each call makes a run with its own order: 0.2, 0.5, 0.8 here and 0.3, 0.35, 0.8 in the next.
    // Merged they give instances 1, 3, 4, 2, 0, 5. The tie at 0.8 goes to the earlier run, and the
    // extra item comes last, whatever its depth.
    ASSERT_TRUE(m_collector.addBounds(&m_bounds[0], 3, sizeof(PMeshInstanceBounds)));
    ASSERT_TRUE(m_collector.addBounds(&m_bounds[3], 3, sizeof(PMeshInstanceBounds)));
    m_collector.setExtraItem(&m_instances[9]);
    // collect waits again, so a second call has to return the same count.
    EXPECT_EQ(m_collector.waitForJobs(), 7u) << "six visible and the extra item";
    EXPECT_EQ(collect(), (std::vector<PMeshInstance*>{&m_instances[1], &m_instances[3], &m_instances[4],
                                                      &m_instances[2], &m_instances[0], &m_instances[5],
                                                      &m_instances[9]}));
}

TEST_F(VisibleBounds, NothingVisibleGivesANullRangeAndOccludersHideNothingYet) {
    add(9.0f, 0.0f, -0.5f);
    m_collector.addOccluderCandidates(&m_bounds[0], 3, 16, 0);
    m_collector.buildOccluders();
    EXPECT_EQ(m_collector.getOccluderCandidateCount(), 3u);
    ASSERT_TRUE(m_collector.addBounds(m_bounds.data(), 1, sizeof(PMeshInstanceBounds)));
    EXPECT_TRUE(collect().empty());
    EXPECT_EQ(m_collector.getOccluderCandidateCount(), 0u) << "collecting clears the candidates";
}

TEST_F(VisibleBounds, AFullRingRefusesTheRunAndLosesNothingElse) {
    Zizuz::PRendering::PVisibleBoundsCollector collector;
    collector.initialize(m_camera, 1);
    add(0.0f, 0.0f, -0.5f);
    ASSERT_TRUE(collector.addBounds(m_bounds.data(), 1, sizeof(PMeshInstanceBounds)));
    // More entries than the ring can hold.
    EXPECT_FALSE(collector.addBounds(m_bounds.data(), 5000, 0));
    EXPECT_EQ(collector.waitForJobs(), 1u);
    std::vector<PMeshInstance*> out(1);
    EXPECT_EQ(collector.collectVisible(out.data()).m_end, out.data() + 1);
    EXPECT_EQ(out[0], &m_instances[0]);
}

}  // namespace
