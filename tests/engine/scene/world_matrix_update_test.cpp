#include "engine/scene/world_matrix_update.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/core/world.h"
#include "engine/core/worker_pool.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/serialization/world_matrix.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using namespace ZizuzTest;
using Zizuz::PCluster;
using Zizuz::PMatrix4;
using Zizuz::PWorld;
using Zizuz::PWorldMatrix;
using Zizuz::PScene::PNode;
using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;

// Gives the engine's ring its memory for one test and takes it back.
class RingStorage {
public:
    explicit RingStorage(std::uint32_t bytes) : m_memory(bytes / 16 + 1) {
        EXPECT_EQ(Zizuz::getPreprocessRingBuffer().setStorage(m_memory.data(), bytes), Zizuz::ZE_RESULT_NO_ERROR);
    }
    ~RingStorage() {
        EXPECT_TRUE(Zizuz::getPreprocessRingBuffer().isEmpty()) << "every job gave its block back";
        Zizuz::getPreprocessRingBuffer().setStorage(nullptr, 0);
    }

private:
    struct alignas(16) Chunk {
        unsigned char m_bytes[16];
    };
    std::vector<Chunk> m_memory;
};

constexpr std::uint32_t kJobBlockBytes = 16 + ((sizeof(Zizuz::PScene::PUpdateLocalMatrixJob) + 15) & ~15u);

class WorldMatrixUpdate : public ::testing::Test {
protected:
    void SetUp() override {
        ensureSceneTestsStarted();
        ensureWorkerPoolStarted();
        ASSERT_EQ(m_world.prepareClassEntries(), Zizuz::ZE_RESULT_NO_ERROR);
        m_world.addCluster(&m_cluster);
    }

    // count nodes, each one step along x from its parent when chained.
    PNode* makeNodes(std::uint32_t count, PWorldMatrix** worlds) {
        auto* nodes = static_cast<PNode*>(m_cluster.create(count, PNode::getStaticClassDescriptor(), 0));
        *worlds = static_cast<PWorldMatrix*>(m_cluster.create(count, PWorldMatrix::getStaticClassDescriptor(), 0));
        EXPECT_NE(nodes, nullptr);
        EXPECT_NE(*worlds, nullptr);
        for (std::uint32_t index = 0; index < count; ++index) {
            nodes[index].setLocalMatrix(PMatrix4(Matrix4::translation(Vector3(1, 0, 0))));
            nodes[index].setLocalToWorldMatrix(&(*worlds)[index]);
        }
        return nodes;
    }

    std::uint64_t jobsRun() { return Zizuz::getPreprocessRingBuffer().getAllocationCount() - m_allocationsBefore; }
    void countJobsFromHere() { m_allocationsBefore = Zizuz::getPreprocessRingBuffer().getAllocationCount(); }

    PCluster m_cluster;
    PWorld m_world;
    std::uint64_t m_allocationsBefore = 0;
};

TEST_F(WorldMatrixUpdate, CutsBlocksOfAtMostAHundredNodes) {
    RingStorage ring(64 * 1024);
    PWorldMatrix* worlds = nullptr;
    PNode* nodes = makeNodes(250, &worlds);
    countJobsFromHere();
    Zizuz::PScene::updateWorldMatrices(m_world);
    EXPECT_EQ(jobsRun(), 3u);
    for (std::uint32_t index = 0; index < 250; ++index) {
        ASSERT_EQ(worlds[index].m_matrix.getTranslation().getX(), 1.0f) << index;
    }
    (void)nodes;
}

TEST_F(WorldMatrixUpdate, AWorldWithoutNodesQueuesNothing) {
    RingStorage ring(4096);
    countJobsFromHere();
    Zizuz::PScene::updateWorldMatrices(m_world);
    EXPECT_EQ(jobsRun(), 0u);
    PNode* nodes = static_cast<PNode*>(m_cluster.create(5, PNode::getStaticClassDescriptor(), 0));
    ASSERT_NE(nodes, nullptr);
    nodes[0].setLocalMatrix(PMatrix4(Matrix4::translation(Vector3(4, 0, 0))));
    Zizuz::PScene::updateWorldMatrices(m_world);
    EXPECT_EQ(jobsRun(), 1u) << "nodes without world-matrix objects are visited and left alone";
    EXPECT_EQ(nodes[0].m_worldMatrix, nullptr);
}

TEST_F(WorldMatrixUpdate, ChainsAcrossBlocksListsAndFreedSlots) {
    RingStorage ring(64 * 1024);
    PWorldMatrix* firstWorlds = nullptr;
    PWorldMatrix* secondWorlds = nullptr;
    PNode* first = makeNodes(230, &firstWorlds);
    PNode* second = makeNodes(40, &secondWorlds);
    // One chain through both lists: each node the child of the one before it.
    std::vector<PNode*> chain;
    for (std::uint32_t index = 0; index < 230; ++index) {
        chain.push_back(&first[index]);
    }
    for (std::uint32_t index = 0; index < 40; ++index) {
        chain.push_back(&second[index]);
    }
    for (std::size_t index = 1; index < chain.size(); ++index) {
        chain[index - 1]->addChild(*chain[index]);
    }
    // Free two leaves' worth of slots in the middle of the first list: the
    // chain is cut there, and the freed slots split its blocks.
    first[149].removeChild(first[150]);
    first[150].removeChild(first[151]);
    ASSERT_EQ(m_cluster.deleteObject(&first[150]), Zizuz::ZE_RESULT_NO_ERROR);
    // A second pass over the same lists runs and ends as the first did.
    for (int pass = 0; pass < 2; ++pass) {
        for (std::uint32_t index = 0; index < 230; ++index) {
            firstWorlds[index].m_matrix.setTranslation(Vector3(0, 0, 0));
        }
        countJobsFromHere();
        Zizuz::PScene::updateWorldMatrices(m_world);
        // Blocks 0-149 and 151-229 of the first list, then the second list.
        EXPECT_EQ(jobsRun(), 2u + 1u + 1u) << "pass " << pass;
        EXPECT_EQ(firstWorlds[149].m_matrix.getTranslation().getX(), 150.0f) << "pass " << pass;
        EXPECT_EQ(firstWorlds[151].m_matrix.getTranslation().getX(), 1.0f) << "a new root after the cut";
        EXPECT_EQ(firstWorlds[229].m_matrix.getTranslation().getX(), 79.0f) << "pass " << pass;
        EXPECT_EQ(secondWorlds[39].m_matrix.getTranslation().getX(), 119.0f) << "parents in another list";
    }
}

// A freed node in the middle cuts its run in two, so each pass kicks one
// batch, an odd number; the pool is stopped and started again between
// passes, as start-up and shutdown do, and every pass still ends.
TEST_F(WorldMatrixUpdate, AFreedNodeSplitsTheJobsOnEveryPassOfARestartedPool) {
    RingStorage ring(64 * 1024);
    PWorldMatrix* worlds = nullptr;
    PNode* nodes = makeNodes(250, &worlds);
    for (std::uint32_t index = 1; index < 250; ++index) {
        nodes[index - 1].addChild(nodes[index]);
    }
    nodes[119].removeChild(nodes[120]);
    nodes[120].removeChild(nodes[121]);
    ASSERT_EQ(m_cluster.deleteObject(&nodes[120]), Zizuz::ZE_RESULT_NO_ERROR);
    for (int pass = 0; pass < 20; ++pass) {
        SCOPED_TRACE(pass);
        for (std::uint32_t index : {119u, 121u, 249u}) {
            worlds[index].m_matrix.setTranslation(Vector3(0, 0, 0));
        }
        countJobsFromHere();
        Zizuz::PScene::updateWorldMatrices(m_world);
        ASSERT_EQ(jobsRun(), 4u) << "0-99, 100-119, 121-220, 221-249";
        ASSERT_EQ(worlds[119].m_matrix.getTranslation().getX(), 120.0f);
        ASSERT_EQ(worlds[121].m_matrix.getTranslation().getX(), 1.0f) << "a root after the freed node";
        ASSERT_EQ(worlds[249].m_matrix.getTranslation().getX(), 129.0f);
        Zizuz::PThreadPool::getDefault()->terminate();
        ASSERT_EQ(Zizuz::PThreadPool::getDefault()->initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    }
}

// The pass reuses a parent's world matrix only where it computed it in the
// same job, and gives the same bits as the walk from the root: chains in and
// across blocks, parents after their children, siblings, nodes without a
// world-matrix object between them, and transforms that round.
// A pool that keeps the jobs queued into each batch and runs them on the
// caller's thread when the batch is started, noting the batch sizes; its
// worker may have no scratch at all.
class BatchRecordingPool final : public Zizuz::PThreadPool {
public:
    BatchRecordingPool(std::uint32_t workers, std::uint32_t capacity,
                       std::uint32_t scratchBytes = Zizuz::kDefaultWorkerScratchSize)
        : PThreadPool(workers, capacity), m_scratchBytes(scratchBytes) {}

    std::uint32_t workerMain(Zizuz::PThreadPoolWorker*) override { return 0; }
    Zizuz::PResult initialize() override { return Zizuz::ZE_RESULT_NO_ERROR; }
    void terminate() override {}
    Zizuz::PResult queueJob(Zizuz::PThreadPoolJob* job) override {
        if (m_pending.size() >= m_jobCapacity) {
            return Zizuz::ZE_RESULT_RESOURCE_UNAVAILABLE;
        }
        job->m_batch = m_batch;
        m_pending.push_back(job);
        return Zizuz::ZE_RESULT_NO_ERROR;
    }
    void queueJobAndKickIfFull(Zizuz::PThreadPoolJob* job) override {
        if (queueJob(job) != Zizuz::ZE_RESULT_NO_ERROR) {
            kick();
            queueJob(job);
        }
    }
    void kick() override {
        if (m_pending.empty()) {
            return;
        }
        m_batchSizes.push_back(static_cast<std::uint32_t>(m_pending.size()));
        std::vector<Zizuz::PThreadPoolJob*> jobs;
        jobs.swap(m_pending);
        ++m_batch;
        for (Zizuz::PThreadPoolJob* job : jobs) {
            job->execute(m_scratchBytes.empty() ? nullptr : m_scratchBytes.data(),
                         static_cast<std::uint32_t>(m_scratchBytes.size()), 0);
        }
    }
    void waitForJob(Zizuz::PThreadPoolJob* job) override {
        if (job->m_batch == m_batch) {
            kick();
        }
    }

    std::vector<std::uint32_t> m_batchSizes;

private:
    std::vector<unsigned char> m_scratchBytes;
    std::vector<Zizuz::PThreadPoolJob*> m_pending;
    std::uint32_t m_batch = 0;
};

TEST_F(WorldMatrixUpdate, ReusedParentsGiveTheBitsOfTheWalkFromTheRoot) {
    RingStorage ring(64 * 1024);
    PWorldMatrix* worlds = nullptr;
    constexpr std::uint32_t kCount = 360;
    PNode* nodes = makeNodes(kCount, &worlds);
    for (std::uint32_t index = 0; index < kCount; ++index) {
        const float angle = 0.1f + 0.013f * static_cast<float>(index);
        const Matrix4 local(Zizuz::Math::Matrix3::rotationY(angle) * Zizuz::Math::Matrix3::rotationX(0.7f * angle) *
                                Zizuz::Math::Matrix3::scale(Vector3(1.01f, 0.99f, 1.0f + angle)),
                            Vector3(0.3f * angle, -1.7f, 2.1f / (1.0f + angle)));
        nodes[index].setLocalMatrix(PMatrix4(local));
    }
    // A chain of 0-149 over the block edges, siblings 150-159 under 149, a
    // chain 160-199 whose parents come after their children, and 200-259 in
    // a chain through nodes 230-239 that have no world-matrix object; 260-359
    // are children of nodes 40 and 120 of other blocks and of 205, in runs of one
    // parent and in alternation. A pass after two roots moved must rewrite
    // every world matrix below them.
    for (std::uint32_t index = 1; index < 150; ++index) {
        nodes[index - 1].addChild(nodes[index]);
    }
    for (std::uint32_t index = 150; index < 160; ++index) {
        nodes[149].addChild(nodes[index]);
    }
    for (std::uint32_t index = 160; index < 199; ++index) {
        nodes[index + 1].addChild(nodes[index]);
    }
    for (std::uint32_t index = 201; index < 260; ++index) {
        nodes[index - 1].addChild(nodes[index]);
    }
    for (std::uint32_t index = 260; index < kCount; ++index) {
        const std::uint32_t parents[3] = {40, 120, 205};
        nodes[parents[index < 300 ? (index - 260) / 8 % 3 : index % 3]].addChild(nodes[index]);
    }
    for (std::uint32_t index = 230; index < 240; ++index) {
        nodes[index].setLocalToWorldMatrix(nullptr);
    }
    // On the shared pool, and on a worker without scratch, whose jobs keep
    // only the previous node's matrix.
    BatchRecordingPool withoutScratch(1, 1024, 0);
    Zizuz::PThreadPool* const pools[2] = {Zizuz::PThreadPool::getDefault(), &withoutScratch};
    for (int run = 0; run < 4; ++run) {
        SCOPED_TRACE(testing::Message() << "run " << run);
        if (run % 2 == 1) {
            nodes[0].setLocalMatrix(PMatrix4(Matrix4::translation(Vector3(0.25f * static_cast<float>(run), 8, -3))));
            nodes[200].setLocalMatrix(
                PMatrix4(Matrix4(Zizuz::Math::Matrix3::rotationZ(0.4f * static_cast<float>(run)), Vector3(1, 2, 3))));
        }
        Zizuz::PScene::updateWorldMatrices(m_world, *pools[run / 2]);
        for (std::uint32_t index = 0; index < kCount; ++index) {
            if (nodes[index].m_worldMatrix == nullptr) {
                continue;
            }
            PMatrix4 walked;
            nodes[index].computeWorldMatrix(walked);
            PWorldMatrix expected;
            expected.setMatrix(walked);
            ASSERT_EQ(std::memcmp(&worlds[index].m_matrix, &expected.m_matrix, sizeof expected.m_matrix), 0) << index;
        }
    }
}

TEST_F(WorldMatrixUpdate, BottomRowsOfParentsInTheBlockDoNotReachTheirChildren) {
    // A job keeps each world matrix of its block for the children that come
    // later in it; local matrices with projective bottom rows (a NaN, -0, a
    // large value) must leave their descendants as the walk from the root
    // makes them, on a worker with scratch and on one without.
    RingStorage ring(64 * 1024);
    PWorldMatrix* worlds = nullptr;
    constexpr std::uint32_t kCount = 6;
    PNode* nodes = makeNodes(kCount, &worlds);
    const float nan = std::nanf("");
    const float bottomRows[kCount][4] = {{nan, 2.0f, -0.0f, 7.0f}, {0.5f, nan, 1e30f, -3.0f}, {0.0f, 0.0f, 0.0f, nan},
                                         {1.0f, 1.0f, 1.0f, 1.0f}, {-0.0f, 4.0f, nan, 0.0f},  {0.0f, 0.0f, 0.0f, 1.0f}};
    for (std::uint32_t index = 0; index < kCount; ++index) {
        const float turn = 0.3f + 0.2f * static_cast<float>(index);
        PMatrix4 local(Matrix4(Zizuz::Math::Matrix3::rotationZ(turn) * Zizuz::Math::Matrix3::rotationX(0.5f * turn),
                               Vector3(turn, -2.0f * turn, 1.5f)));
        for (int column = 0; column < 4; ++column) {
            local.m_elements[4 * column + 3] = bottomRows[index][column];
        }
        nodes[index].setLocalMatrix(local);
    }
    // 0 -> 1 -> 2 in a chain, 3 and 4 under 1, 5 under 4.
    nodes[0].addChild(nodes[1]);
    nodes[1].addChild(nodes[2]);
    nodes[1].addChild(nodes[3]);
    nodes[1].addChild(nodes[4]);
    nodes[4].addChild(nodes[5]);
    BatchRecordingPool withoutScratch(1, 1024, 0);
    for (Zizuz::PThreadPool* pool : {Zizuz::PThreadPool::getDefault(), static_cast<Zizuz::PThreadPool*>(&withoutScratch)}) {
        for (std::uint32_t index = 0; index < kCount; ++index) {
            worlds[index].m_matrix = Zizuz::PMatrix4x3();
        }
        Zizuz::PScene::updateWorldMatrices(m_world, *pool);
        for (std::uint32_t index = 0; index < kCount; ++index) {
            PMatrix4 walked;
            nodes[index].computeWorldMatrix(walked);
            PWorldMatrix expected;
            expected.setMatrix(walked);
            EXPECT_EQ(std::memcmp(&worlds[index].m_matrix, &expected.m_matrix, sizeof expected.m_matrix), 0) << index;
        }
    }
}

TEST_F(WorldMatrixUpdate, ATooSmallRingStartsQueuedJobsAndWaits) {
    // Room for three job blocks at a time, far fewer than the pass needs.
    RingStorage ring(3 * kJobBlockBytes + 16);
    PWorldMatrix* worlds = nullptr;
    PNode* nodes = makeNodes(2000, &worlds);
    for (std::uint32_t index = 1; index < 2000; ++index) {
        if (index % 100 != 0) {
            nodes[index - 1].addChild(nodes[index]);
        }
    }
    for (int pass = 0; pass < 3; ++pass) {
        countJobsFromHere();
        Zizuz::PScene::updateWorldMatrices(m_world);
        EXPECT_EQ(jobsRun(), 20u);
        for (std::uint32_t index = 0; index < 2000; ++index) {
            ASSERT_EQ(worlds[index].m_matrix.getTranslation().getX(), static_cast<float>(index % 100 + 1)) << index;
        }
        for (std::uint32_t index = 0; index < 2000; ++index) {
            worlds[index].m_matrix.setTranslation(Vector3(0, 0, 0));
        }
    }
}

// The calling thread keeps the last jobs of a large pass back and runs them
// while the workers are busy; with a ring too small for them all, the kept
// jobs must still go to the pool before the ring waits on their blocks, or
// the pass never ends. Every job is counted, wherever it ran.
TEST_F(WorldMatrixUpdate, TheLastJobsOfALargePassRunOnATightRingToo) {
    PWorldMatrix* worlds = nullptr;
    constexpr std::uint32_t kCount = 30000;
    PNode* nodes = makeNodes(kCount, &worlds);
    for (std::uint32_t index = 1; index < kCount; ++index) {
        if (index % 100 != 0) {
            nodes[index - 1].addChild(nodes[index]);
        }
    }
    Zizuz::PInstanceList* list = m_cluster.m_instanceLists.first();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->m_class, PNode::getStaticClassDescriptor());
    for (const std::uint32_t ringBytes : {3 * kJobBlockBytes + 16, 1024u * 1024u}) {
        SCOPED_TRACE(testing::Message() << ringBytes << " ring bytes");
        RingStorage ring(ringBytes);
        for (int pass = 0; pass < 2; ++pass) {
            for (std::uint32_t index = 0; index < kCount; ++index) {
                worlds[index].m_matrix.setTranslation(Vector3(0, 0, 0));
            }
            countJobsFromHere();
            if (pass == 0) {
                Zizuz::PScene::updateWorldMatrices(m_world);
            } else {
                EXPECT_EQ(Zizuz::PScene::updateWorldMatrices(*list, *Zizuz::PThreadPool::getDefault()), 300u);
            }
            EXPECT_EQ(jobsRun(), 300u) << "pass " << pass;
            for (std::uint32_t index = 0; index < kCount; ++index) {
                ASSERT_EQ(worlds[index].m_matrix.getTranslation().getX(), static_cast<float>(index % 100 + 1))
                    << "pass " << pass << ", node " << index;
            }
        }
    }
}

TEST_F(WorldMatrixUpdate, WithoutRingMemoryNodesAreUpdatedOnTheCallingThread) {
    ASSERT_EQ(Zizuz::getPreprocessRingBuffer().getCapacity(), 0u);
    PWorldMatrix* worlds = nullptr;
    PNode* nodes = makeNodes(150, &worlds);
    nodes[0].addChild(nodes[149]);
    countJobsFromHere();
    Zizuz::PScene::updateWorldMatrices(m_world);
    EXPECT_EQ(jobsRun(), 0u);
    EXPECT_EQ(worlds[0].m_matrix.getTranslation().getX(), 1.0f);
    EXPECT_EQ(worlds[149].m_matrix.getTranslation().getX(), 2.0f);
}

// The workers must have work while the pass queues the rest of a large
// scene: its jobs start in batches that grow from two a worker, each at
// most four times the one before, never all but the first few in one last
// batch, and no batch beyond 64 jobs a worker or the capacity (a big last
// batch leaves the caller waiting long enough to fall asleep).
TEST_F(WorldMatrixUpdate, ALargePassStartsItsJobsInGrowingBatches) {
    RingStorage ring(1024 * 1024);
    PWorldMatrix* worlds = nullptr;
    PNode* nodes = makeNodes(60000, &worlds);
    for (std::uint32_t index = 1; index < 60000; ++index) {
        nodes[(index - 1) / 2].addChild(nodes[index]);
    }
    struct Case {
        std::uint32_t workers;
        std::uint32_t capacity;
    };
    for (const Case& test : {Case{4, 1024}, Case{8, 1024}, Case{1, 1024}, Case{4, 50}}) {
        SCOPED_TRACE(testing::Message() << test.workers << " workers, capacity " << test.capacity);
        BatchRecordingPool pool(test.workers, test.capacity);
        for (std::uint32_t index = 0; index < 60000; index += 997) {
            worlds[index].m_matrix.setTranslation(Vector3(0, 0, 0));
        }
        countJobsFromHere();
        Zizuz::PScene::updateWorldMatrices(m_world, pool);
        ASSERT_EQ(jobsRun(), 600u);
        const std::vector<std::uint32_t>& sizes = pool.m_batchSizes;
        ASSERT_GE(sizes.size(), 3u);
        EXPECT_EQ(sizes.front(), std::min(2 * test.workers, test.capacity));
        std::uint32_t total = 0;
        for (std::size_t batch = 0; batch < sizes.size(); ++batch) {
            total += sizes[batch];
            EXPECT_LE(sizes[batch], std::min(test.capacity, 64 * test.workers)) << "batch " << batch;
            if (batch != 0) {
                EXPECT_LE(sizes[batch], 4 * sizes[batch - 1]) << "batch " << batch;
            }
        }
        EXPECT_EQ(total, 600u);
        EXPECT_LT(sizes.back(), 600u - 4 * test.workers) << "the last batch is not nearly the whole pass";
        for (std::uint32_t index = 0; index < 60000; index += 997) {
            PMatrix4 walked;
            nodes[index].computeWorldMatrix(walked);
            PWorldMatrix expected;
            expected.setMatrix(walked);
            ASSERT_EQ(std::memcmp(&worlds[index].m_matrix, &expected.m_matrix, sizeof expected.m_matrix), 0) << index;
        }
    }
}

// Bounded stress: deep chains and a wide tree on the real pool, repeated,
// with the ring alternately roomy and tight.
TEST_F(WorldMatrixUpdate, StressManyPassesOnThePool) {
    constexpr std::uint32_t kCount = 3000;
    constexpr std::uint32_t kChain = 1000;
    PWorldMatrix* worlds = nullptr;
    PNode* nodes = makeNodes(kCount, &worlds);
    for (std::uint32_t index = 1; index < kChain; ++index) {
        nodes[index - 1].addChild(nodes[index]);
    }
    for (std::uint32_t index = kChain + 1; index < kCount; ++index) {
        nodes[kChain].addChild(nodes[index]);
    }
    for (int pass = 0; pass < 8; ++pass) {
        RingStorage ring(pass % 2 == 0 ? 64 * 1024 : 2 * kJobBlockBytes + 16);
        for (std::uint32_t index = 0; index < kCount; ++index) {
            worlds[index].m_matrix.setTranslation(Vector3(-1, -1, -1));
        }
        Zizuz::PScene::updateWorldMatrices(m_world);
        EXPECT_EQ(worlds[kChain - 1].m_matrix.getTranslation().getX(), static_cast<float>(kChain));
        EXPECT_EQ(worlds[kCount - 1].m_matrix.getTranslation().getX(), 2.0f);
        for (std::uint32_t index = 0; index < kCount; ++index) {
            ASSERT_EQ(worlds[index].m_matrix.getTranslation().getY(), 0.0f) << index;
        }
    }
}

}  // namespace
