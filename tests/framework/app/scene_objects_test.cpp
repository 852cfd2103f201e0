// The world's occluders and mesh-instance bounds handed to a view's
// collector run by run, and the visible instances collected into a block of
// the preprocess ring buffer.
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/instance_list.h"
#include "engine/core/object_model.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/rendering/visibility/visible_bounds_collector.h"
#include "engine/scene/occluder_geometry.h"
#include "framework/app/game_application.h"
#include "tests/framework/app/idle_game.h"

namespace {

using Zizuz::PRendering::PMeshInstance;
using Zizuz::PRendering::PMeshInstanceBounds;
using Zizuz::PRendering::PVisibleBoundsCollector;
using Zizuz::PRendering::PVisibleRange;

using SceneGame = FrameworkTest::IdleGame;

// Gives the ring's storage 16-byte alignment, which a plain byte vector does not promise.
struct alignas(16) Chunk {
    unsigned char m_bytes[16];
};

// Holds a game world, two clusters that a test fills and adds itself, and a collector bound to the
// camera. Tests must release each block they receive before TearDown takes the ring's storage
// away.
class SceneObjects : public ::testing::Test {
protected:
    void SetUp() override {
        // A static initializer runs once per process, so the class descriptors are set up by the
        // first test and not again for later ones.
        static const bool started = [] {
            Zizuz::PClassDescriptor* classes[] = {
                PMeshInstanceBounds::getStaticClassDescriptor(),
                Zizuz::POccluderGeometry::POccluderGeometryInstance::getStaticClassDescriptor(),
            };
            Zizuz::initializeClasses(classes);
            return true;
        }();
        (void)started;
        ASSERT_EQ(Zizuz::getPreprocessRingBuffer().setStorage(m_ring.data(), 1 << 16), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(m_game.world.prepareClassEntries(), Zizuz::ZE_RESULT_NO_ERROR);
        // With identity matrices, world coordinates are also clip coordinates: x beyond 1 is
        // outside the view, and depth grows towards negative z.
        m_camera.m_viewMatrix = Zizuz::PMatrix4x3::identity();
        m_camera.m_viewProjectionMatrix = Zizuz::Math::Matrix4::identity();
        m_collector.initialize(&m_camera, 1);
    }
    void TearDown() override {
        for (Zizuz::PCluster& cluster : m_clusters) {
            // A cluster that the test never added has no world and must be passed over. The others
            // leave the world before its class entries are released.
            if (cluster.m_world != nullptr) {
                m_game.world.removeCluster(&cluster);
            }
        }
        m_game.world.releaseClassEntries();
        // Detaching the storage doubles as a leak check: it succeeds only when no block is still
        // held.
        EXPECT_EQ(Zizuz::getPreprocessRingBuffer().setStorage(nullptr, 0), Zizuz::ZE_RESULT_NO_ERROR)
            << "every block went back to the ring";
    }
    // count bounds in one list of the cluster, at depths 0.1, 0.2, ... from
    // firstDepth on, each drawing its own instance.
    PMeshInstanceBounds* addBounds(Zizuz::PCluster& cluster, std::uint32_t count, float firstDepth) {
        // Returns null when the cluster could not create the list; the loop below is then skipped
        // and the caller has to check.
        auto* bounds = static_cast<PMeshInstanceBounds*>(
            cluster.create(count, PMeshInstanceBounds::getStaticClassDescriptor(), 0));
        for (std::uint32_t i = 0; i < count && bounds != nullptr; ++i) {
            // m_used carries on across calls, so instances are numbered in the order of creation
            // over both clusters. A test can take at most the 16 in m_instances.
            bounds[i].m_meshInstance = &m_instances[m_used++];
            for (int axis = 0; axis < 3; ++axis) {
                bounds[i].m_min[axis] = -0.05f;
                bounds[i].m_size[axis] = 0.1f;
            }
            // The box is 0.1 deep and centred on its depth: for depth 0.2 it runs from z = -0.25
            // to -0.15.
            bounds[i].m_min[2] = -(firstDepth + 0.1f * static_cast<float>(i)) - 0.05f;
        }
        return bounds;
    }

    std::vector<Chunk> m_ring = std::vector<Chunk>((1 << 16) / 16);
    SceneGame m_game;
    Zizuz::PCluster m_clusters[2];
    Zizuz::PCamera m_camera;
    PVisibleBoundsCollector m_collector;
    PMeshInstance m_instances[16];
    std::uint32_t m_used = 0;
};

TEST_F(SceneObjects, EveryRunOfEveryClusterIsCollectedNearestFirst) {
    PMeshInstanceBounds* first = addBounds(m_clusters[0], 4, 0.2f);  // instances 0-3 at 0.2 .. 0.5
    PMeshInstanceBounds* second = addBounds(m_clusters[1], 2, 0.15f);  // instances 4-5 at 0.15, 0.25
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // A freed slot splits the first list into two runs.
    ASSERT_EQ(m_clusters[0].deleteObject(&first[1]), Zizuz::ZE_RESULT_NO_ERROR);
    // One that lies outside the view.
    second[1].m_min[0] = 7.0f;
    // Occluder instances have no default constructor: built in their slots.
    Zizuz::PInstanceList* occluders = m_clusters[1].allocateInstances(
        3, Zizuz::POccluderGeometry::POccluderGeometryInstance::getStaticClassDescriptor(), 0);
    ASSERT_NE(occluders, nullptr);
    for (std::uint32_t i = 0; i < 3; ++i) {
        // Built with a null geometry; the three take part in the walk over the world but add
        // nothing to the count of instances below.
        new (occluders->getInstance(i)) Zizuz::POccluderGeometry::POccluderGeometryInstance(nullptr);
    }
    m_game.world.addCluster(&m_clusters[0]);
    m_game.world.addCluster(&m_clusters[1]);

    PVisibleRange range = {nullptr, nullptr};
    Zizuz::PPreprocessRingBufferBlock* block = reinterpret_cast<Zizuz::PPreprocessRingBufferBlock*>(&range);
    // Six bounds were created; the freed one and the one outside the view are missing, which
    // leaves 4.
    EXPECT_EQ(m_game.registerSceneObjects(&range, &m_collector, &block, false), 4u);
    ASSERT_NE(block, nullptr);
    auto* out = static_cast<PMeshInstance**>(block->data());
    // The range points into the block's own memory, so it must not be used once the block is
    // released.
    EXPECT_EQ(range.m_first, out);
    EXPECT_EQ(range.m_end, out + 4);
    // Sorted by depth across both clusters: 0.15, 0.2, 0.4 and 0.5 belong to instances 4, 0, 2 and
    // 3.
    EXPECT_EQ(std::vector<PMeshInstance*>(out, out + 4),
              (std::vector<PMeshInstance*>{&m_instances[4], &m_instances[0], &m_instances[2], &m_instances[3]}));
    // Bit 31 of the flags records the outcome on the bounds themselves: clear for the rejected
    // one, set for a collected one.
    EXPECT_EQ(second[1].m_visibilityFlags & (1u << 31), 0u);
    EXPECT_NE(first[0].m_visibilityFlags & (1u << 31), 0u);
    // Needed before TearDown, whose detaching of the ring fails while a block is held.
    block->release();
}

TEST_F(SceneObjects, SkippingLeavesTheWorldAloneAndNothingVisibleGivesNoBlock) {
    addBounds(m_clusters[0], 2, 0.3f);
    m_game.world.addCluster(&m_clusters[0]);
    int marker = 0;
    // Any non-null address will do; it shows that the call resets the pointer even when it has
    // nothing to return.
    Zizuz::PPreprocessRingBufferBlock* block = reinterpret_cast<Zizuz::PPreprocessRingBufferBlock*>(&marker);
    PVisibleRange range = {nullptr, nullptr};
    // The cluster's two bounds, at depths 0.3 and 0.4, lie in view, so a count of 0 proves that
    // the world was not walked.
    EXPECT_EQ(m_game.registerSceneObjects(&range, &m_collector, &block, true), 0u);
    EXPECT_EQ(block, nullptr) << "the out array is cleared first";
    EXPECT_EQ(range.m_first, nullptr);

    // Skipping still collects what the caller added itself.
    PMeshInstanceBounds own;
    own.m_meshInstance = &m_instances[15];
    ASSERT_EQ(m_collector.addBounds(&own, 1, sizeof(own)), Zizuz::ZE_RESULT_NO_ERROR);
    // The single result is the caller's own bounds: the world's two are still left out, and the
    // earlier call left nothing behind in the collector.
    EXPECT_EQ(m_game.registerSceneObjects(&range, &m_collector, &block, true), 1u);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(*range.m_first, &m_instances[15]);
    block->release();
}

}  // namespace
