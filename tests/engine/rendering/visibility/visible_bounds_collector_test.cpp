// Culling and sorting of mesh-instance bounds on the worker pool, checked
// against a single-threaded reference.
#include "engine/rendering/visibility/visible_bounds_collector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/memory_base.h"
#include "engine/core/worker_pool.h"
#include "engine/lighting/occluder_selection/occluder_set.h"
#include "engine/scene/occluder_geometry.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/scene/level_of_detail.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using Math::Matrix4;
using Math::Vector3;
using Math::Vector4;

// Holds queued jobs and runs them last to first when waited for, so the
// merge sees jobs finish in the opposite order to the chain.
class ReversingPool : public PThreadPool {
public:
    // No thread is started for this pool: jobs run on the thread that calls waitForJob, which
    // makes their order repeatable.
    ReversingPool() : PThreadPool(1, 1024) {}
    std::uint32_t workerMain(PThreadPoolWorker*) override { return 0; }
    PResult initialize() override { return ZE_RESULT_NO_ERROR; }
    void terminate() override {}
    // Keeps the bare pointer without running the job, so the job must stay alive until waitForJob
    // has been called.
    PResult queueJob(PThreadPoolJob* job) override {
        job->m_batch = 1;
        m_pending.push_back(job);
        return ZE_RESULT_NO_ERROR;
    }
    // There is no notion of a full queue here, and kick does nothing either, so jobs stay pending
    // until someone waits.
    void queueJobAndKickIfFull(PThreadPoolJob* job) override { queueJob(job); }
    void kick() override {}
    // Ignores which job is asked for: the first wait runs everything pending, and later waits find
    // nothing to do.
    void waitForJob(PThreadPoolJob*) override {
        // Jobs queued as 0, 1, 2 run as 2, 1, 0.
        for (auto job = m_pending.rbegin(); job != m_pending.rend(); ++job) {
            (*job)->execute(nullptr, 0, 0);
        }
        // Counted before the list is cleared, otherwise nothing would be added.
        m_ran += m_pending.size();
        // Without this a second wait would execute the same jobs again.
        m_pending.clear();
    }

    std::vector<PThreadPoolJob*> m_pending;
    // Total over all waits. Tests read it to prove that the jobs went through this pool.
    std::size_t m_ran = 0;
};

// Bounds inside a larger record: the collector must walk the caller's stride.
struct PaddedBounds {
    // A marker that must survive, as the collector writes visibility flags back into the bounds
    // next to it.
    std::uint64_t m_before = 0xdeadbeef;
    // Not at the start of the record, so callers pass the address of this member together with the
    // size of the whole record as stride.
    PMeshInstanceBounds m_bounds;
    float m_after[5] = {9, 9, 9, 9, 9};
};

// Gives each test default settings and a camera at the origin, plus helpers to place unit boxes
// and read back the collected list. The ring buffer, worker pool and settings are global and
// shared between tests.
class Visibility : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ZizuzTest::ensureSceneTestsStarted();
        ZizuzTest::ensureWorkerPoolStarted();
        PPreprocessRingBuffer& ring = getPreprocessRingBuffer();
        // Storage is installed when the ring has none; a non-null s_storage then records that this
        // suite owns it.
        if (ring.getCapacity() == 0) {
            s_storage = memAlignedAlloc(kRingSize, 16);
            ASSERT_EQ(ring.setStorage(s_storage, kRingSize), ZE_RESULT_NO_ERROR);
        }
    }
    static void TearDownTestSuite() {
        // Storage that was in the ring before this suite started is left alone.
        if (s_storage != nullptr) {
            PPreprocessRingBuffer& ring = getPreprocessRingBuffer();
            ring.reclaim();
            // The ring lets go of the storage before it is freed, so it does not keep a pointer to
            // freed memory.
            EXPECT_EQ(ring.setStorage(nullptr, 0), ZE_RESULT_NO_ERROR);
            // The memory came from memAlignedAlloc, so it goes back through the engine's operator
            // delete and not the global one.
            PMemoryBase::operator delete(s_storage);
            s_storage = nullptr;
        }
    }

    void SetUp() override {
        getVisibilitySettings() = PVisibilitySettings();
        // At the origin looking along -z.
        setCamera(Matrix4::identity());
    }
    // Tests store pointers to their own locals in the global settings, such as the region matrix,
    // and these must not outlast the test.
    void TearDown() override { getVisibilitySettings() = PVisibilitySettings(); }

    // Takes the camera's placement in the world; the view matrix is its inverse. It leaves
    // m_localToWorldMatrix untouched, so a test that needs that sets it itself.
    void setCamera(const Matrix4& world) {
        m_camera.m_viewMatrix.pack(Math::affineInverse(world));
        // A field of view of 1.2 radians at aspect 1, near plane 0.5, far plane 200. The half
        // angle of 0.6 puts the side planes at 0.684 times the depth, which the tests' positions
        // rely on.
        m_camera.m_projectionMatrix = Matrix4::perspective(1.2f, 1.0f, 0.5f, 200.0f);
        // Has to be rebuilt with the other two, or culling and sorting would work from different
        // cameras.
        m_camera.m_viewProjectionMatrix = m_camera.m_projectionMatrix * Math::affineInverse(world);
    }

    // A unit box centred at the point, placed by a world matrix of its own.
    void place(PMeshInstanceBounds& bounds, PMeshInstance& instance, PWorldMatrix& matrix, const Vector3& centre) {
        matrix.setMatrix(Matrix4::translation(centre));
        // The bounds store addresses, so the matrix and the instance must stay in place until
        // collecting is done. The tests size their vectors up front for this.
        bounds.m_worldMatrix = &matrix;
        bounds.m_meshInstance = &instance;
        for (int axis = 0; axis < 3; ++axis) {
            // Minimum and size, not minimum and maximum: the box spans -0.5 to 0.5 on each axis.
            bounds.m_min[axis] = -0.5f;
            bounds.m_size[axis] = 1.0f;
        }
        instance.m_bounds = &bounds;
    }

    // Waits for the queued jobs, collects their merged list and returns a copy in the collector's
    // order.
    std::vector<PMeshInstance*> collect(PVisibleBoundsCollector& collector) {
        // Waiting comes first because it yields the number of entries the list needs. An extra
        // item is part of that number.
        const std::uint32_t count = collector.waitForJobs();
        // The four spare slots keep the buffer non-empty when the count is 0.
        std::vector<PMeshInstance*> list(count + 4, nullptr);
        const PVisibleRange range = collector.collectVisible(list.data(), static_cast<std::uint32_t>(list.size()));
        // An empty result is a pair of null pointers, not an empty range inside the list.
        if (range.m_first == nullptr) {
            EXPECT_EQ(range.m_end, nullptr);
            return {};
        }
        EXPECT_EQ(range.m_end - range.m_first, static_cast<std::ptrdiff_t>(count));
        // Copied because the list is local to this method.
        return std::vector<PMeshInstance*>(range.m_first, range.m_end);
    }

    // 1,048,576 bytes. The tests that overfill the ring ask for a sixteenth of this number in
    // entries, which is 65,536.
    static constexpr std::uint32_t kRingSize = 1u << 20;
    // Non-null just while storage allocated by this suite is installed in the ring.
    static inline void* s_storage = nullptr;
    PCamera m_camera;
};

TEST_F(Visibility, BoundsAreCutIntoJobsOfAHundred) {
    std::vector<PMeshInstanceBounds> bounds(250);
    std::vector<PMeshInstance> instances(250);
    std::vector<PWorldMatrix> matrices(250);
    for (std::size_t index = 0; index < bounds.size(); ++index) {
        // Box 0 is centred at depth 2 and box 249 at depth 251, so the row runs through the far
        // plane at 200.
        place(bounds[index], instances[index], matrices[index], Vector3(0.0f, 0.0f, -2.0f - 1.0f * index));
    }
    PVisibleBoundsCollector collector;
    collector.initialize(&m_camera, 1);
    ASSERT_EQ(collector.addBounds(bounds.data(), 250, sizeof(PMeshInstanceBounds)), ZE_RESULT_NO_ERROR);
    std::vector<std::uint32_t> sizes;
    std::vector<const PMeshInstanceBounds*> firsts;
    // The chain is read before collecting, because jobs without output are dropped from it by
    // then.
    for (auto* job = collector.getFirstJob(); job != nullptr; job = job->next()) {
        sizes.push_back(job->m_count);
        firsts.push_back(job->m_first);
    }
    // 250 bounds make two full jobs and one with the remaining 50.
    EXPECT_EQ(sizes, (std::vector<std::uint32_t>{100, 100, 50}));
    // Each job points straight into the caller's array, starting where the previous one stopped,
    // so that array must outlive the jobs.
    EXPECT_EQ(firsts, (std::vector<const PMeshInstanceBounds*>{&bounds[0], &bounds[100], &bounds[200]}));
    const std::vector<PMeshInstance*> visible = collect(collector);
    // Everything lies ahead, nearest first; the far ones pass the far plane.
    ASSERT_FALSE(visible.empty());
    // Depth grows with the index, so nearest first is the same as index order.
    for (std::size_t index = 0; index < visible.size(); ++index) {
        EXPECT_EQ(visible[index], &instances[index]);
    }
    // Box 198 is centred on the far plane and still straddles it; box 199 spans 200.5 to 201.5 and
    // is the first one out.
    EXPECT_LT(visible.size(), 250u);
    // The verdict is also written back into the bounds, for listed and culled boxes alike.
    EXPECT_EQ(bounds[0].m_visibilityFlags & kVisibilityVisible, kVisibilityVisible);
    EXPECT_EQ(bounds[249].m_visibilityFlags & kVisibilityVisible, 0u);
}

TEST_F(Visibility, EqualKeysKeepBoundsOrderAcrossJobs) {
    // Three jobs of instances at one depth, spread sideways: every key ties.
    constexpr std::size_t kCount = 230;
    std::vector<PMeshInstanceBounds> bounds(kCount);
    std::vector<PMeshInstance> instances(kCount);
    std::vector<PWorldMatrix> matrices(kCount);
    for (std::size_t index = 0; index < kCount; ++index) {
        // x runs from -6 to 6, well within the side planes at about 20.5 for depth 30, so none of
        // the boxes is culled.
        const float x = (index % 2 == 0 ? 1.0f : -1.0f) * static_cast<float>(index % 7);
        place(bounds[index], instances[index], matrices[index], Vector3(x, 0.0f, -30.0f));
    }
    PVisibleBoundsCollector collector;
    collector.initialize(&m_camera, 1);
    ASSERT_EQ(collector.addBounds(bounds.data(), kCount, sizeof(PMeshInstanceBounds)), ZE_RESULT_NO_ERROR);
    // With equal keys the merge must prefer the earlier job, whichever worker finishes first, so
    // the expected list is simply the input order.
    std::vector<PMeshInstance*> expected;
    for (PMeshInstance& instance : instances) {
        expected.push_back(&instance);
    }
    EXPECT_EQ(collect(collector), expected);
}

TEST_F(Visibility, TheCallersStrideIsWalked) {
    std::vector<PaddedBounds> records(130);
    std::vector<PMeshInstance> instances(130);
    std::vector<PWorldMatrix> matrices(130);
    for (std::size_t index = 0; index < records.size(); ++index) {
        // Every third one sits behind the camera.
        const float z = index % 3 == 0 ? 5.0f : -3.0f - static_cast<float>(index);
        place(records[index].m_bounds, instances[index], matrices[index], Vector3(0.0f, 0.0f, z));
    }
    PVisibleBoundsCollector collector;
    collector.initialize(&m_camera, 1);
    // A walk by the size of the bounds alone would land in the first record's padding. With 130
    // records there is a second job, so its start at record 100 has to be computed with the stride
    // too.
    ASSERT_EQ(collector.addBounds(&records[0].m_bounds, 130, sizeof(PaddedBounds)), ZE_RESULT_NO_ERROR);
    std::vector<PMeshInstance*> expected;
    for (std::size_t index = 0; index < records.size(); ++index) {
        // The second condition stands for the far plane. It holds for each of these records and
        // would start to matter with about 196 of them.
        if (index % 3 != 0 && 3.0f + index < 199.0f) {
            expected.push_back(&instances[index]);
        }
    }
    EXPECT_EQ(collect(collector), expected);
    // Writing the visible flag must touch nothing around the bounds.
    for (const PaddedBounds& record : records) {
        EXPECT_EQ(record.m_before, 0xdeadbeefu);
        EXPECT_EQ(record.m_after[4], 9.0f);
    }
}

TEST_F(Visibility, FlagsRegionAndMaskDecideWhatIsListed) {
    constexpr int kCount = 8;
    PMeshInstanceBounds bounds[kCount];
    PMeshInstance instances[kCount];
    PWorldMatrix matrices[kCount];
    for (int index = 0; index < kCount; ++index) {
        place(bounds[index], instances[index], matrices[index], Vector3(0.0f, 0.0f, -10.0f));
    }
    // 0: plain; 1: hidden, and stale visible bit; 2: glass at the same depth;
    // 3: behind the camera but exempt from the frustum; 4: behind, not exempt;
    // 5: excluded by the mask; 6: no instance; 7: nearer.
    bounds[1].m_visibilityFlags = kVisibilityHidden | kVisibilityVisible;
    bounds[2].m_visibilityFlags = kVisibilityGlassBias;
    // Replacing the matrix is enough to move the box, since the bounds refer to it by address.
    matrices[3].setMatrix(Matrix4::translation(Vector3(0.0f, 0.0f, 10.0f)));
    bounds[3].m_visibilityFlags = kVisibilitySkipFrustum;
    matrices[4].setMatrix(Matrix4::translation(Vector3(0.0f, 0.0f, 10.0f)));
    // One bit in common with the mask is enough: 0x100 & 0x300 is not zero.
    bounds[5].m_visibilityFlags = 0x100;
    bounds[6].m_meshInstance = nullptr;
    matrices[7].setMatrix(Matrix4::translation(Vector3(0.0f, 0.0f, -4.0f)));
    getVisibilitySettings().m_exclusionMask = 0x300;

    PVisibleBoundsCollector collector;
    collector.initialize(&m_camera, 1);
    PMeshInstance extra;
    // The extra item has no bounds here, so it is not culled, and in key order it comes last.
    collector.setExtraItem(&extra);
    // The keys come to -10 for instance 3, 4 for 7, 10 - 0.3 = 9.7 for 2 and 10 for 0.
    ASSERT_EQ(collector.addBounds(bounds, kCount, sizeof(PMeshInstanceBounds)), ZE_RESULT_NO_ERROR);
    // Key = distance along the view: behind the camera (3) is most negative.
    EXPECT_EQ(collect(collector),
              (std::vector<PMeshInstance*>{&instances[3], &instances[7], &instances[2], &instances[0], &extra}));
    // The bit was set beforehand, so this shows that a rejected box has it cleared and not merely
    // left unset.
    EXPECT_EQ(bounds[1].m_visibilityFlags & kVisibilityVisible, 0u);
    EXPECT_EQ(bounds[4].m_visibilityFlags & kVisibilityVisible, 0u);
    EXPECT_EQ(bounds[0].m_visibilityFlags & kVisibilityVisible, kVisibilityVisible);

    // A negative sign reverses the order.
    collector.initialize(&m_camera, -1);
    // Initializing again has dropped the extra item. The bias is subtracted after the sign is
    // applied, so the keys are -10.3 for instance 2, -10 for 0, -4 for 7 and 10 for 3.
    ASSERT_EQ(collector.addBounds(bounds, kCount, sizeof(PMeshInstanceBounds)), ZE_RESULT_NO_ERROR);
    // The glass bias still pulls its instance forward in the list.
    EXPECT_EQ(collect(collector),
              (std::vector<PMeshInstance*>{&instances[2], &instances[0], &instances[7], &instances[3]}));
}

TEST_F(Visibility, OnlyBoxesWhollyBeyondOnePlaneAreCulled) {
    // At z = -10 the side planes lie at x = +-10 tan(0.6), about 6.84.
    struct Case {
        const char* what;
        float x;
        std::uint32_t flags;
        // Becomes the global exclusion mask for this case.
        std::uint32_t mask;
        // Expected both for the list and for the visible bit left in the bounds.
        bool listed;
    };
    // The box at 8.0 starts at x = 7.5, and even at its far face, depth 10.5, the side plane is at
    // 7.18, so each corner is outside. The box at -7.2 reaches in to -6.7 and stays. The last two
    // cases share the visible bit in the mask; just the one with bit 5 is dropped.
    const Case cases[] = {
        {"straddling the right plane", 6.84f, 0, 0, true},
        {"straddling the left plane", -7.2f, 0, 0, true},
        {"wholly beyond the right plane", 8.0f, 0, 0, false},
        {"a stale visible bit is not matched by the mask", 0.0f, kVisibilityVisible, kVisibilityVisible, true},
        {"a low bit the mask names", 0.0f, 1u << 5, (1u << 5) | kVisibilityVisible, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PMeshInstanceBounds bounds;
        PMeshInstance instance;
        PWorldMatrix matrix;
        place(bounds, instance, matrix, Vector3(c.x, 0.0f, -10.0f));
        bounds.m_visibilityFlags = c.flags;
        // Assigned in each round, as the global setting would otherwise carry over from the
        // previous case.
        getVisibilitySettings().m_exclusionMask = c.mask;
        PVisibleBoundsCollector collector;
        collector.initialize(&m_camera, 1);
        ASSERT_EQ(collector.addBounds(&bounds, 1, sizeof(PMeshInstanceBounds)), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(collect(collector).size(), c.listed ? 1u : 0u);
        // The list and the written-back bit must agree, including the case that starts with a
        // stale bit.
        EXPECT_EQ((bounds.m_visibilityFlags & kVisibilityVisible) != 0, c.listed);
    }
}

// The oversized run asks for 1,048,576 / 16 = 65,536 entries. Its stride of 0 makes each entry the
// same bounds, so no array of that length is needed.
TEST_F(Visibility, ARunTheRingCannotHoldIsRefusedAndTheRestIsKept) {
    PMeshInstanceBounds bounds[2];
    PMeshInstance instances[2];
    PWorldMatrix matrices[2];
    place(bounds[0], instances[0], matrices[0], Vector3(0.0f, 0.0f, -4.0f));
    place(bounds[1], instances[1], matrices[1], Vector3(0.0f, 0.0f, -6.0f));
    PVisibleBoundsCollector collector;
    collector.initialize(&m_camera, 1);
    // Queued before the refused run, so that the test can show it survives the failure.
    ASSERT_EQ(collector.addBounds(&bounds[0], 1, sizeof(PMeshInstanceBounds)), ZE_RESULT_NO_ERROR);
    // More output entries than the whole ring holds: nothing of it is queued.
    EXPECT_EQ(collector.addBounds(&bounds[1], kRingSize / 16, 0), ZE_RESULT_OUT_OF_MEMORY);
    EXPECT_EQ(collect(collector), (std::vector<PMeshInstance*>{&instances[0]}));
    // The ring has its room back for the next view.
    collector.initialize(&m_camera, 1);
    // Both boxes are listed now, so neither the refused run nor the earlier one still takes up the
    // space.
    ASSERT_EQ(collector.addBounds(bounds, 2, sizeof(PMeshInstanceBounds)), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(collect(collector), (std::vector<PMeshInstance*>{&instances[0], &instances[1]}));
}

// The test's draw orders, by instance.
std::vector<std::pair<const PMeshInstance*, std::int32_t>> g_drawOrders;
// The settings receive the address of this function, so the table it searches has to be a global.
std::int32_t testDrawOrder(const PMeshInstance& instance) {
    for (const auto& entry : g_drawOrders) {
        // Instances are matched by address; their contents play no part.
        if (entry.first == &instance) {
            return entry.second;
        }
    }
    // An instance missing from the table gets draw order 0.
    return 0;
}

TEST_F(Visibility, MaskBitThirtySortsTheListByDrawOrder) {
    PMeshInstanceBounds bounds[4];
    PMeshInstance instances[4];
    PWorldMatrix matrices[4];
    for (int index = 0; index < 4; ++index) {
        // Depths 3 to 6, so the key order equals the index order and differs from the draw order
        // below.
        place(bounds[index], instances[index], matrices[index], Vector3(0.0f, 0.0f, -3.0f - index));
    }
    PMeshInstance extra;
    // The settings read the instances' own draw order unless told otherwise.
    instances[2].m_drawOrder = 7;
    // Default settings read the 7 from the instance itself. The table then says 9 for the same
    // instance, so the two readers can be told apart.
    EXPECT_EQ(PVisibilitySettings{}.m_drawOrderReader(instances[2]), 7);
    // Sorted by value this gives -2, 0, 1, 5, 9: instances 1 and 3, the extra item, then instances
    // 0 and 2.
    g_drawOrders = {{&instances[0], 5}, {&instances[1], -2}, {&instances[2], 9}, {&instances[3], 0}, {&extra, 1}};
    getVisibilitySettings().m_drawOrderReader = &testDrawOrder;
    PVisibleBoundsCollector collector;
    // Without the bit the key order stands.
    collector.initialize(&m_camera, 1);
    ASSERT_EQ(collector.addBounds(bounds, 4, sizeof(PMeshInstanceBounds)), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(collect(collector),
              (std::vector<PMeshInstance*>{&instances[0], &instances[1], &instances[2], &instances[3]}));

    // The bit lives in the exclusion mask but selects the sort; none of the bounds is excluded by
    // it here.
    getVisibilitySettings().m_exclusionMask = kExclusionSortByDrawOrder;
    collector.initialize(&m_camera, 1);
    // Set after initialize, which clears an earlier extra item.
    collector.setExtraItem(&extra);
    ASSERT_EQ(collector.addBounds(bounds, 4, sizeof(PMeshInstanceBounds)), ZE_RESULT_NO_ERROR);
    // The extra item is sorted with the rest.
    EXPECT_EQ(collect(collector),
              (std::vector<PMeshInstance*>{&instances[1], &instances[3], &extra, &instances[0], &instances[2]}));
    // The table holds addresses of this test's locals, which are about to go away.
    g_drawOrders.clear();
}

// The centre decides, not the box: the one at 0.6 spans 0.1 to 1.1 and overlaps the region, yet is
// left out.
TEST_F(Visibility, TheRegionKeepsOnlyCentresWithinHalfAUnit) {
    PMeshInstanceBounds bounds[3];
    PMeshInstance instances[3];
    PWorldMatrix matrices[3];
    const float xs[] = {0.4f, 0.6f, -0.6f};
    for (int index = 0; index < 3; ++index) {
        place(bounds[index], instances[index], matrices[index], Vector3(xs[index], 0.0f, -5.0f));
    }
    // The region is the unit cube around (0, 0, -5).
    const Matrix4 region = Matrix4::translation(Vector3(0.0f, 0.0f, 5.0f));
    // The matrix maps world space into the region's own space: (0.4, 0, -5) becomes (0.4, 0, 0),
    // within 0.5 of the origin on each axis. The settings keep the address, so the matrix must
    // live until the jobs are done.
    getVisibilitySettings().m_regionMatrix = &region;
    PVisibleBoundsCollector collector;
    collector.initialize(&m_camera, 1);
    ASSERT_EQ(collector.addBounds(bounds, 3, sizeof(PMeshInstanceBounds)), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(collect(collector), (std::vector<PMeshInstance*>{&instances[0]}));
}

TEST_F(Visibility, NothingVisibleGivesANullRange) {
    PMeshInstanceBounds bounds[2];
    PMeshInstance instances[2];
    PWorldMatrix matrices[2];
    place(bounds[0], instances[0], matrices[0], Vector3(0.0f, 0.0f, 50.0f));
    // At depth 5 the side plane is at about 3.4, so x = 500 is far outside it.
    place(bounds[1], instances[1], matrices[1], Vector3(500.0f, 0.0f, -5.0f));
    PVisibleBoundsCollector collector;
    collector.initialize(&m_camera, 1);
    ASSERT_EQ(collector.addBounds(bounds, 2, sizeof(PMeshInstanceBounds)), ZE_RESULT_NO_ERROR);
    // Called directly instead of through collect, because the test looks at the raw range.
    EXPECT_EQ(collector.waitForJobs(), 0u);
    // The buffer has room, so a null range can come from the empty result alone.
    PMeshInstance* list[4] = {};
    const PVisibleRange range = collector.collectVisible(list, 4);
    EXPECT_EQ(range.m_first, nullptr);
    EXPECT_EQ(range.m_end, nullptr);
    // The jobs that produced nothing are gone.
    EXPECT_EQ(collector.getFirstJob(), nullptr);
}

TEST_F(Visibility, ABoxInsideAnOccluderVolumeIsSkipped) {
    PMeshInstanceBounds bounds[3];
    PMeshInstance instances[3];
    PWorldMatrix matrices[3];
    place(bounds[0], instances[0], matrices[0], Vector3(0.0f, 0.0f, -20.0f));
    // Spans x from 2.1 to 3.1 and so crosses the slab's edge at 3: a box that is only partly
    // covered must be kept.
    place(bounds[1], instances[1], matrices[1], Vector3(2.6f, 0.0f, -20.0f));
    place(bounds[2], instances[2], matrices[2], Vector3(-8.0f, 0.0f, -20.0f));
    // One group: the slab -3 <= x <= 3, z <= -10 (the second box pokes out
    // of it); the cap planes of zeros pass every point.
    PRendering::POccluderSet set{};
    // One active group, which holds four planes.
    set.m_counts[0] = 1;
    const float planes[4][4] = {{1.0f, 0.0f, 0.0f, -3.0f}, {-1.0f, 0.0f, 0.0f, -3.0f}, {0.0f, 0.0f, -1.0f, 10.0f}, {}};
    // Turns the planes round from one row per plane into the group's layout, where each component
    // has an array with one slot per plane.
    for (int plane = 0; plane < 4; ++plane) {
        set.m_planeGroups[0].m_x[plane] = planes[plane][0];
        set.m_planeGroups[0].m_y[plane] = planes[plane][1];
        set.m_planeGroups[0].m_z[plane] = planes[plane][2];
        set.m_planeGroups[0].m_d[plane] = planes[plane][3];
    }
    PVisibleBoundsCollector collector;
    collector.initialize(&m_camera, 1);
    // Handed over after initialize and before addBounds, so that the jobs queued there know the
    // occluders.
    collector.setOccluderSet(&set);
    ASSERT_EQ(collector.addBounds(bounds, 3, sizeof(PMeshInstanceBounds)), ZE_RESULT_NO_ERROR);
    const std::vector<PMeshInstance*> visible = collect(collector);
    EXPECT_EQ(std::count(visible.begin(), visible.end(), &instances[0]), 0);
    EXPECT_EQ(std::count(visible.begin(), visible.end(), &instances[1]), 1);
    EXPECT_EQ(std::count(visible.begin(), visible.end(), &instances[2]), 1);
}

// The collector gathers a wall occluder for its view and chooses it: a box
// behind the wall is dropped, one beside it and one in front of it stay.
TEST_F(Visibility, ABoxBehindAChosenWallIsDroppedAndOneBesideItKept) {
    PCluster cluster;
    POccluderGeometry::POccluderGeometryObject* cube = nullptr;
    ASSERT_EQ(POccluderGeometry::createOccluderCube(cluster, cube), ZE_RESULT_NO_ERROR);
    PWorldMatrix wallMatrix;
    // The right-hand factor applies first: the cube is stretched in x and y, then moved to z =
    // -10.
    wallMatrix.setMatrix(Matrix4::translation(Vector3(0.0f, 0.0f, -10.0f)) * Matrix4::scale(Vector3(12.0f, 12.0f, 1.0f)));
    POccluderGeometry::POccluderGeometryInstance wall(cube);
    wall.m_localToWorldMatrix = &wallMatrix;

    PMeshInstanceBounds bounds[3];
    PMeshInstance instances[3];
    PWorldMatrix matrices[3];
    place(bounds[0], instances[0], matrices[0], Vector3(0.0f, 0.0f, -20.0f));
    // Just inside the view: its inner edge is at x = -8.5, and the side plane at its far face,
    // depth 12.5, is at 8.55. Farther out the frustum would cull it and the check for a kept box
    // would fail.
    place(bounds[1], instances[1], matrices[1], Vector3(-9.0f, 0.0f, -12.0f));
    place(bounds[2], instances[2], matrices[2], Vector3(0.0f, 0.0f, -5.0f));
    PVisibleBoundsCollector collector;
    collector.initialize(&m_camera, 1);
    ASSERT_EQ(collector.addOccluderCandidates(&wall, 1, sizeof wall), ZE_RESULT_NO_ERROR);
    // The order matters: candidates are added after initialize, the occluders are built from them,
    // and the bounds follow so that their jobs can use the result.
    ASSERT_EQ(collector.buildOccluders(), ZE_RESULT_NO_ERROR);
    // Fatal, because the set is dereferenced in the next checks.
    ASSERT_NE(collector.getOccluderSet(), nullptr);
    EXPECT_GT(collector.getOccluderSet()->m_counts[0], 0u);
    EXPECT_EQ(collector.getOccluderSet()->m_counts[1], 0u);
    ASSERT_EQ(collector.addBounds(bounds, 3, sizeof(PMeshInstanceBounds)), ZE_RESULT_NO_ERROR);
    const std::vector<PMeshInstance*> visible = collect(collector);
    EXPECT_EQ(std::count(visible.begin(), visible.end(), &instances[0]), 0) << "behind the wall";
    EXPECT_EQ(std::count(visible.begin(), visible.end(), &instances[1]), 1) << "beside it";
    EXPECT_EQ(std::count(visible.begin(), visible.end(), &instances[2]), 1) << "in front of it";

    // Seen from inside the wall nothing is chosen and every box is drawn.
    setCamera(Matrix4::translation(Vector3(0.0f, 0.0f, -10.0f)));
    PWorldMatrix eye;
    eye.setMatrix(Matrix4::translation(Vector3(0.0f, 0.0f, -10.0f)));
    // setCamera fills the view matrices but not this pointer, so the same placement is supplied
    // here as the camera's world matrix.
    m_camera.m_localToWorldMatrix = &eye;
    collector.initialize(&m_camera, 1);
    ASSERT_EQ(collector.addOccluderCandidates(&wall, 1, sizeof wall), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(collector.buildOccluders(), ZE_RESULT_NO_ERROR);
    // With nothing chosen the set is null and not an empty one; the set built for the first view
    // is gone as well.
    EXPECT_EQ(collector.getOccluderSet(), nullptr);
    // The camera belongs to the fixture and outlives the local matrix it points to.
    m_camera.m_localToWorldMatrix = nullptr;
}

TEST_F(Visibility, ALevelOfDetailSlotListsOnlyTheSelectedLevel) {
    PCluster cluster;
    PLOD::PLODGroup* group = PLOD::createLODGroup(cluster, 2);
    ASSERT_NE(group, nullptr);
    PMeshInstanceBounds bounds[3];
    PMeshInstance instances[3];
    PWorldMatrix matrices[3];
    for (int index = 0; index < 3; ++index) {
        place(bounds[index], instances[index], matrices[index], Vector3(0.0f, 0.0f, -5.0f - index));
    }
    // Instances 0 and 1 each get a level of the group; instance 2 stays without one and is
    // therefore listed whatever level is selected.
    instances[0].m_lodLevel = &group->m_levels[0];
    instances[1].m_lodLevel = &group->m_levels[1];
    // Selects level 1 for view slot 0, so instance 0 drops out.
    group->m_viewStates[0] = 1;

    PVisibleBoundsCollector collector;
    collector.initialize(&m_camera, 1);
    // Chooses which of the group's view states the jobs compare against, and has to follow
    // initialize.
    collector.setLevelOfDetailSlot(0);
    ASSERT_EQ(collector.addBounds(bounds, 3, sizeof(PMeshInstanceBounds)), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(collect(collector), (std::vector<PMeshInstance*>{&instances[1], &instances[2]}));

    collector.initialize(&m_camera, 1);
    ASSERT_EQ(collector.addBounds(bounds, 3, sizeof(PMeshInstanceBounds)), ZE_RESULT_NO_ERROR);
    // Initializing cleared the slot, and without one the levels are ignored, so both levels are
    // listed together.
    EXPECT_EQ(collect(collector).size(), 3u);
    instances[0].m_lodLevel = nullptr;
    instances[1].m_lodLevel = nullptr;
}

TEST_F(Visibility, CasterListsGetOneJobPerInstance) {
    PMeshInstanceBounds bounds[3];
    PMeshInstance instances[3];
    PWorldMatrix matrices[3];
    for (int index = 0; index < 3; ++index) {
        place(bounds[index], instances[index], matrices[index], Vector3(0.0f, 0.0f, -9.0f + index));
    }
    // Neither index order nor depth order, so the sorted result can't come from the input order by
    // accident.
    PMeshInstanceBounds* list[] = {&bounds[0], &bounds[2], &bounds[1]};
    PVisibleBoundsCollector collector;
    collector.initialize(&m_camera, 1);
    ASSERT_EQ(collector.addMeshInstances(list, 3), ZE_RESULT_NO_ERROR);
    int jobs = 0;
    for (auto* job = collector.getFirstJob(); job != nullptr; job = job->next()) {
        EXPECT_EQ(job->m_count, 1u);
        ++jobs;
    }
    EXPECT_EQ(jobs, 3);
    EXPECT_EQ(collect(collector), (std::vector<PMeshInstance*>{&instances[2], &instances[1], &instances[0]}));

    // Reserved room is shared by the jobs instead of a block for each.
    collector.initialize(&m_camera, 1);
    // Made after initialize and before the instances are added, with one entry for each of the
    // three jobs.
    ASSERT_EQ(collector.reserveOutputEntries(3), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(collector.addMeshInstances(list, 3), ZE_RESULT_NO_ERROR);
    PRendering::PInternal::PCheckVisibleBoundsJob* first = collector.getFirstJob();
    // The checks short-circuit from left to right, so a chain that is too short fails here instead
    // of being dereferenced below.
    ASSERT_TRUE(first != nullptr && first->next() != nullptr && first->next()->next() != nullptr);
    // Neighbouring jobs write to neighbouring slots of the one reserved block.
    EXPECT_EQ(first->next()->m_output, first->m_output + 1);
    EXPECT_EQ(first->next()->next()->m_output, first->m_output + 2);
    EXPECT_EQ(collect(collector), (std::vector<PMeshInstance*>{&instances[2], &instances[1], &instances[0]}));
    // More than the ring holds is refused.
    collector.initialize(&m_camera, 1);
    // The request is for 65,536 entries, the same excess that addBounds refuses.
    EXPECT_EQ(collector.reserveOutputEntries(kRingSize / 16), ZE_RESULT_OUT_OF_MEMORY);
}

// A caster list in jobs of 100 must give exactly the list one job per entry
// gives: ties across jobs in list order, nulls passed over, the behind and
// the far ones out, the glass bias applied.
TEST_F(Visibility, CasterListsInBlocksCollectWhatOneJobPerInstanceCollects) {
    constexpr std::size_t kCount = 250;
    std::vector<PMeshInstanceBounds> bounds(kCount);
    std::vector<PMeshInstance> instances(kCount);
    std::vector<PWorldMatrix> matrices(kCount);
    for (std::size_t index = 0; index < kCount; ++index) {
        // Five depths, so most keys tie with others in other jobs; every
        // eleventh one behind the camera, every thirteenth past the far plane.
        float z = -4.0f - static_cast<float>(index % 5) * 3.0f;
        // Tested before the far case, so an index divisible by both, such as 143, ends up behind
        // the camera.
        if (index % 11 == 0) {
            z = 6.0f;
        } else if (index % 13 == 0) {
            z = -500.0f;
        }
        const float x = (index % 2 == 0 ? 0.5f : -0.5f) * static_cast<float>(index % 3);
        place(bounds[index], instances[index], matrices[index], Vector3(x, 0.0f, z));
        // The bias moves a key by 0.3, less than the 3 units between depths. Index 17 goes from 10
        // to 9.7, ahead of the plain boxes at 10 but still after those at 7.
        if (index % 17 == 0) {
            bounds[index].m_visibilityFlags |= kVisibilityGlassBias;
        }
    }
    // A shuffled list with holes.
    std::vector<PMeshInstanceBounds*> list;
    // The seed is fixed, but the order std::shuffle makes may differ between standard libraries.
    // That does no harm, as both ways of adding see the same list.
    std::mt19937 random(7);
    for (std::size_t index = 0; index < kCount; ++index) {
        list.push_back(&bounds[index]);
        // Adds seven nulls, for indices 0, 40 and so on up to 240, making 257 entries.
        if (index % 40 == 0) {
            list.push_back(nullptr);
        }
    }
    std::shuffle(list.begin(), list.end(), random);
    const auto count = static_cast<std::uint32_t>(list.size());

    PVisibleBoundsCollector collector;
    collector.initialize(&m_camera, 1);
    // One job per entry gives the list that the block variants are compared with.
    ASSERT_EQ(collector.addMeshInstances(list.data(), count), ZE_RESULT_NO_ERROR);
    const std::vector<PMeshInstance*> single = collect(collector);

    collector.initialize(&m_camera, 1);
    ASSERT_EQ(collector.addMeshInstanceList(list.data(), count), ZE_RESULT_NO_ERROR);
    std::vector<std::uint32_t> sizes;
    for (auto* job = collector.getFirstJob(); job != nullptr; job = job->next()) {
        sizes.push_back(job->m_count);
    }
    // Nulls count towards a job's size, so 257 entries are cut into 100, 100 and 57.
    EXPECT_EQ(sizes, (std::vector<std::uint32_t>{100, 100, 57}));
    const std::vector<PMeshInstance*> blocks = collect(collector);
    // These limits keep the comparison meaningful: 41 of the 250 boxes lie behind the camera or
    // past the far plane, leaving 209.
    ASSERT_GT(single.size(), 150u);
    ASSERT_LT(single.size(), kCount - 20);
    EXPECT_EQ(blocks, single);

    // Also through a pool that finishes the jobs last to first.
    ReversingPool pool;
    collector.initialize(&m_camera, 1);
    // Set after initialize and before the list is added, so that the jobs are queued in this pool.
    collector.setThreadPool(&pool);
    ASSERT_EQ(collector.addMeshInstanceList(list.data(), count), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(collect(collector), single);
    EXPECT_EQ(pool.m_ran, 3u);
    // A null list with a non-zero count is reported as an error, unlike null entries inside a
    // list.
    EXPECT_EQ(collector.addMeshInstanceList(nullptr, 3), ZE_RESULT_NULL_POINTER_ARGUMENT);
    // The pool was declared after the collector and is destroyed first, so the collector must not
    // keep its address.
    collector.setThreadPool(nullptr);
}

// The single-threaded reference: every bounds record tested with clip
// planes taken from the rows of the clip matrix, then one sort.
std::vector<PMeshInstance*> bruteForce(const PCamera& camera, const std::vector<PMeshInstanceBounds>& bounds,
                                       std::uint32_t mask) {
    // The input index is kept next to the key because std::sort does not preserve the order of
    // equal elements.
    struct Keyed {
        PMeshInstance* instance;
        float key;
        std::size_t order;
    };
    std::vector<Keyed> keyed;
    // The view matrix's third row, whose dot product with a world position gives view-space z.
    const Vector4 depthRow = camera.m_viewMatrix.toMatrix4().getRow(2);
    for (std::size_t index = 0; index < bounds.size(); ++index) {
        const PMeshInstanceBounds& b = bounds[index];
        // Flags appear as raw bits in this function: 2 hides, 1 skips the frustum test and bit 28
        // applies the bias.
        if (b.m_meshInstance == nullptr || (b.m_visibilityFlags & 2u) != 0 || (b.m_visibilityFlags & mask) != 0) {
            continue;
        }
        const Matrix4 world = b.m_worldMatrix->getMatrix().toMatrix4();
        // Goes from object space straight to clip space, so the planes taken from its rows can be
        // tested against untransformed box corners.
        const Matrix4 clip = camera.m_viewProjectionMatrix * world;
        bool culled = false;
        if ((b.m_visibilityFlags & 1u) == 0) {
            for (int plane = 0; plane < 6 && !culled; ++plane) {
                const Vector4 row = clip.getRow(plane % 3);
                const Vector4 w = clip.getRow(3);
                // Planes 0 to 2 are w - x, w - y and w - z, and planes 3 to 5 are the sums. A
                // point is inside a plane when the dot product is not negative.
                const Vector4 p = plane < 3 ? w - row : w + row;
                // The eight corners must be outside the same plane. A box with corners outside
                // different planes is kept, even if it misses the view.
                bool allOutside = true;
                for (int corner = 0; corner < 8 && allOutside; ++corner) {
                    // Each bit of the corner number picks the low or high side of one axis: corner
                    // 5 is high x, low y, high z.
                    const Vector4 c(b.m_min[0] + (corner & 1) * b.m_size[0], b.m_min[1] + ((corner >> 1) & 1) * b.m_size[1],
                                    b.m_min[2] + ((corner >> 2) & 1) * b.m_size[2], 1.0f);
                    allOutside = Math::dot(p, c) < 0.0f;
                }
                culled = allOutside;
            }
        }
        if (culled) {
            continue;
        }
        const Vector4 centre = world * Math::Point3(b.m_min[0] + b.m_size[0] / 2, b.m_min[1] + b.m_size[1] / 2,
                                                    b.m_min[2] + b.m_size[2] / 2);
        // The camera looks along -z, so the sign is flipped to give a distance: a centre at z =
        // -10 before the default camera has key 10.
        float key = -Math::dot(depthRow, centre);
        if ((b.m_visibilityFlags & (1u << 28)) != 0) {
            key -= 0.3f;
        }
        keyed.push_back({b.m_meshInstance, key, index});
    }
    // Equal keys fall back to input order, the same rule the collector's merge must follow.
    std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.key != b.key ? a.key < b.key : a.order < b.order;
    });
    std::vector<PMeshInstance*> result;
    for (const Keyed& k : keyed) {
        result.push_back(k.instance);
    }
    return result;
}

TEST_F(Visibility, ARandomSceneMatchesTheReferenceOnWorkersAndOutOfOrder) {
    // A fixed seed gives the same scene on each run with a given standard library.
    std::mt19937 random(20261217u);
    std::uniform_real_distribution<float> position(-60.0f, 60.0f);
    std::uniform_real_distribution<float> size(0.1f, 6.0f);
    std::uniform_int_distribution<int> flagDie(0, 19);
    constexpr std::size_t kCount = 2345;
    std::vector<PMeshInstanceBounds> bounds(kCount);
    std::vector<PMeshInstance> instances(kCount);
    std::vector<PWorldMatrix> matrices(kCount);
    for (std::size_t index = 0; index < kCount; ++index) {
        // Rotates first and then moves. The angle is drawn from -60 to 60 radians, which covers
        // the full circle many times over.
        matrices[index].setMatrix(Matrix4::translation(Vector3(position(random), position(random), position(random))) *
                                  Matrix4::rotationY(position(random)));
        PMeshInstanceBounds& b = bounds[index];
        b.m_worldMatrix = &matrices[index];
        // About one record in twenty has no instance and must be passed over.
        b.m_meshInstance = flagDie(random) == 0 ? nullptr : &instances[index];
        for (int axis = 0; axis < 3; ++axis) {
            b.m_size[axis] = size(random);
            // Shifts the box by up to 1.2 from its matrix's origin, so sorting by the matrix
            // position instead of the box centre would show up.
            b.m_min[axis] = -b.m_size[axis] * 0.5f + position(random) * 0.02f;
        }
        const int die = flagDie(random);
        // Separate faces of the die hide the record, apply the glass bias or set the bit that the
        // mask excludes; the other 17 leave it plain.
        b.m_visibilityFlags = die == 1 ? kVisibilityHidden : die == 2 ? kVisibilityGlassBias : die == 3 ? 0x40u : 0u;
    }
    // Moved and turned about two axes, so the planes do not line up with the world axes.
    setCamera(Matrix4::translation(Vector3(3.0f, -2.0f, 10.0f)) * Matrix4::rotationY(0.3f) *
              Matrix4::rotationX(-0.2f));
    getVisibilitySettings().m_exclusionMask = 0x40;
    const std::vector<PMeshInstance*> reference = bruteForce(m_camera, bounds, 0x40);
    // Makes sure that the scene has many listed and many rejected boxes, or agreement would prove
    // little.
    ASSERT_GT(reference.size(), 200u);
    ASSERT_LT(reference.size(), kCount / 2);

    PVisibleBoundsCollector collector;
    // One collector is used again for each round, so state from an earlier round, such as visible
    // bits in the bounds, must not change the result.
    for (int round = 0; round < 3; ++round) {
        collector.initialize(&m_camera, 1);
        // Two calls share and then outgrow one output block.
        ASSERT_EQ(collector.addBounds(bounds.data(), 1000, sizeof(PMeshInstanceBounds)), ZE_RESULT_NO_ERROR);
        // The second call continues at record 1000 and adds 1,345 records, so one list has to come
        // out of the jobs of both calls.
        ASSERT_EQ(collector.addBounds(bounds.data() + 1000, kCount - 1000, sizeof(PMeshInstanceBounds)),
                  ZE_RESULT_NO_ERROR);
        EXPECT_EQ(collect(collector), reference) << round;
    }

    ReversingPool reversing;
    collector.initialize(&m_camera, 1);
    collector.setThreadPool(&reversing);
    ASSERT_EQ(collector.addBounds(bounds.data(), kCount, sizeof(PMeshInstanceBounds)), ZE_RESULT_NO_ERROR);
    // (2345 + 99) / 100 rounds up to 24 jobs. They are still pending, since this pool runs nothing
    // before the wait.
    EXPECT_EQ(reversing.m_pending.size(), (kCount + 99) / 100);
    EXPECT_EQ(collect(collector), reference);
    EXPECT_EQ(reversing.m_ran, (kCount + 99) / 100);
    // Checks the bit in the bounds against the reference, including the boxes that were culled.
    for (std::size_t index = 0; index < kCount; ++index) {
        const bool listed = std::find(reference.begin(), reference.end(), &instances[index]) != reference.end();
        // Records without an instance can't appear in the list, so their bit is not compared.
        if (bounds[index].m_meshInstance != nullptr) {
            EXPECT_EQ((bounds[index].m_visibilityFlags & kVisibilityVisible) != 0, listed) << index;
        }
    }
}

}  // namespace
