/*
 * Runs FSceneUtils::updateLocalMatrices on a pool of two workers and checks both the number of
 * jobs and the world matrices they publish. The fixture supplies the ring memory and the running
 * pool, and makeNodes() gives each node its own x, so a skipped or mixed-up node shows in
 * placedX(). Matrices are read straight after the call, which therefore has to wait for its jobs
 * before it returns.
 */
#include "framework/app/scene_update_jobs.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/worker_pool.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/scene/node.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::PScene::PNode;

struct alignas(16) JobChunk {
    unsigned char m_bytes[16];
};

class SceneUpdateJobs : public ::testing::Test {
protected:
    void SetUp() override {
        ZizuzTest::ensureSceneTestsStarted();
        ASSERT_EQ(Zizuz::getPreprocessRingBuffer().setStorage(m_ring.data(), 1 << 16), Zizuz::ZE_RESULT_NO_ERROR);
        // Set before initialize(), so that the pool starts with this count.
        Zizuz::PThreadPool::setWorkerCount(2);
        ASSERT_EQ(Zizuz::PThreadPool::getDefault()->initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    }
    void TearDown() override {
        // The workers stop first, so none can still be using nodes or ring blocks while these are
        // taken away.
        Zizuz::PThreadPool::getDefault()->terminate();
        m_cluster.releaseContents();
        EXPECT_EQ(Zizuz::getPreprocessRingBuffer().setStorage(nullptr, 0), Zizuz::ZE_RESULT_NO_ERROR)
            << "every job gave its block back";
    }
    // count nodes in one list, node i at x = i, each publishing into a world matrix.
    PNode* makeNodes(std::uint32_t count) {
        auto* nodes = static_cast<PNode*>(m_cluster.create(count, PNode::getStaticClassDescriptor(), 0));
        auto* matrices =
            static_cast<Zizuz::PWorldMatrix*>(m_cluster.create(count, Zizuz::PWorldMatrix::getStaticClassDescriptor(), 0));
        for (std::uint32_t i = 0; i < count; ++i) {
            // Node i gets x = i + 1, so even node 0 differs from a matrix whose translation was
            // left at zero.
            nodes[i].setLocalMatrix(Zizuz::PMatrix4(Matrix4::translation(Vector3(static_cast<float>(i + 1), 0, 0))));
            nodes[i].setLocalToWorldMatrix(&matrices[i]);
        }
        return nodes;
    }
    // Reads the published world matrix, not the local one, so it shows the job's result and not
    // the input.
    static float placedX(const PNode& node) { return node.getLocalToWorldMatrix()->getMatrix().getTranslation().getX(); }

    std::vector<JobChunk> m_ring = std::vector<JobChunk>((1 << 16) / sizeof(JobChunk));
    Zizuz::PCluster m_cluster;
};

TEST_F(SceneUpdateJobs, NodesGoOutInJobsOfAHundred) {
    struct Case {
        std::uint32_t nodes;
        std::uint32_t jobs;
    };
    // 250 nodes make jobs of 100, 100 and 50, and 101 make 100 and 1. Exactly 100 must not add an
    // empty second job.
    for (const Case c : {Case{250, 3}, Case{100, 1}, Case{101, 2}, Case{1, 1}}) {
        PNode* nodes = makeNodes(c.nodes);
        EXPECT_EQ(FSceneUtils::updateLocalMatrices(&m_cluster), c.jobs) << c.nodes << " nodes";
        for (std::uint32_t i = 0; i < c.nodes; ++i) {
            ASSERT_EQ(placedX(nodes[i]), static_cast<float>(i + 1)) << "node " << i << " of " << c.nodes;
        }
        // Empties the cluster so that the next case counts only its own nodes.
        m_cluster.releaseContents();
    }
}

// A freed node in the middle cuts its run in two, so a pass here kicks an odd
// number of batches; the pool is stopped and started again between passes,
// as start-up and shutdown do, and every pass still finishes.
TEST_F(SceneUpdateJobs, AFreedNodeSplitsTheJobsOnEveryPassOfARestartedPool) {
    PNode* nodes = makeNodes(250);
    // Leaves runs of 120 and 129 nodes. A job never crosses the gap, so each run needs two jobs, 4
    // in all, where 249 nodes in one run would need only 3.
    ASSERT_EQ(m_cluster.deleteObject(&nodes[120]), Zizuz::ZE_RESULT_NO_ERROR);
    for (int pass = 0; pass < 60; ++pass) {
        SCOPED_TRACE(pass);
        // Wipes the results on both sides of the gap and at the very end; otherwise the values
        // from the previous pass would satisfy the checks.
        for (int i : {119, 121, 249}) {
            nodes[i].m_worldMatrix->m_matrix.setTranslation(Vector3(0, 0, 0));
        }
        ASSERT_EQ(FSceneUtils::updateLocalMatrices(&m_cluster), 4u) << "0-99, 100-119, 121-220, 221-249";
        ASSERT_EQ(placedX(nodes[119]), 120.0f);
        ASSERT_EQ(placedX(nodes[121]), 122.0f);
        ASSERT_EQ(placedX(nodes[249]), 250.0f);
        Zizuz::PThreadPool::getDefault()->terminate();
        // Started again on the last pass too, so TearDown finds a running pool to terminate.
        ASSERT_EQ(Zizuz::PThreadPool::getDefault()->initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    }
}

TEST_F(SceneUpdateJobs, AClusterWithoutNodesRunsNoJob) {
    EXPECT_EQ(FSceneUtils::updateLocalMatrices(&m_cluster), 0u);
    // Objects of another class in the cluster must not count as nodes.
    ASSERT_NE(m_cluster.create(3, Zizuz::PWorldMatrix::getStaticClassDescriptor(), 0), nullptr);
    EXPECT_EQ(FSceneUtils::updateLocalMatrices(&m_cluster), 0u);
    // A null cluster is accepted and counts as having no work.
    EXPECT_EQ(FSceneUtils::updateLocalMatrices(nullptr), 0u);
}

}  // namespace
