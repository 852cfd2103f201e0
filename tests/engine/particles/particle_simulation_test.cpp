// Simulation jobs and the per-frame drive: sub-steps, emission counts, the
// removal of dead particles, seeds, publication and blocks that sit out.
#include "engine/particles/particle_job.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <algorithm>
#include <limits>
#include <mutex>
#include <set>
#include <thread>
#include <atomic>
#include <chrono>
#include <vector>

#include "engine/particles/particle_budget_block.h"
#include "engine/particles/particle_process_header.h"
#include "engine/particles/particle_work_queue.h"
#include "engine/rendering/pending_use.h"
#include "tests/engine/core/heap_exhaustion.h"
#include "tests/engine/particles/particle_test_support.h"
#include "tests/engine/scene/scene_test_support.h"

namespace {

using namespace Zizuz::PParticle;
using Zizuz::PCluster;

// Tests how a frame's time is split and turned into particle counts, then runs whole frames over
// budget blocks. Two operation types make the work visible: one writes a running number into float
// 0 of each new particle, the other sets float 8 to zero in the particles whose numbers it is told
// to kill. A block needs its first member joined, then layOut(), and gets its storage in the next
// frame. Jobs write into one of two buffer sets that alternate by frame, and the tests read the
// particles back through what the instance publishes.
std::vector<float> subSteps(float dt) {
    std::vector<float> steps;
    forEachSubStep(dt, [&steps](float seconds) { steps.push_back(seconds); });
    return steps;
}

TEST(ParticleSubSteps, FramesSplitIntoStepsOfAtMostAFiftiethOrAHundredthOfTheFrame) {
    // The step is at most 0.05 s here: 0.05 + 0.05 leaves 0.02. The last step is a difference of
    // floats and so is compared with a tolerance.
    const std::vector<float> three = subSteps(0.12f);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_FLOAT_EQ(three[0], 0.05f);
    EXPECT_FLOAT_EQ(three[1], 0.05f);
    EXPECT_NEAR(three[2], 0.02f, 1e-6f);
    EXPECT_EQ(subSteps(1.0f / 60.0f), (std::vector<float>{1.0f / 60.0f}));
    // A hundredth of the frame, 0.1 s, is more than 0.05 s and becomes the step, which keeps the
    // number of steps at 100 for long frames.
    const std::vector<float> long_ = subSteps(10.0f);
    ASSERT_EQ(long_.size(), 100u) << "no sliver of a step at the end";
    for (float step : long_) {
        EXPECT_NEAR(step, 0.1f, 1e-5f);
    }
    for (float none : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        EXPECT_TRUE(subSteps(none).empty()) << none;
    }
}

TEST(ParticleEmissionCounts, TheFractionCarriesOverAndWhatIsNotANumberEmitsNothing) {
    float carried = 0.0f;
    std::vector<std::uint32_t> counts;
    for (int frame = 0; frame < 6; ++frame) {
        // 30 x 1/60 = 0.5 particle a frame: the first frame emits 0 and keeps 0.5, the second
        // reaches 1.0, emits 1 and keeps 0.
        counts.push_back(particlesToEmit(30, 1.0f / 60.0f, carried, 100));
    }
    EXPECT_EQ(counts, (std::vector<std::uint32_t>{0, 1, 0, 1, 0, 1}));

    carried = 0.25f;
    // The five whole particles that find no room are dropped, not owed to a later frame.
    EXPECT_EQ(particlesToEmit(10, 0.5f, carried, 0), 0u) << "a full portion emits nothing";
    EXPECT_FLOAT_EQ(carried, 0.25f) << "but its fraction still moves on (5.25 less 5)";

    struct Row {
        std::uint32_t m_rate;
        float m_dt;
        std::uint32_t m_room;
        std::uint32_t m_emitted;
    };
    // The fourth row asks for about 4.3e12 particles, more than 32 bits hold, and has to end at
    // the room of 50.
    const Row rows[] = {
        {100, std::numeric_limits<float>::quiet_NaN(), 50, 0},
        {100, std::numeric_limits<float>::infinity(), 50, 0},
        {100, -1.0f, 50, 0},
        {0xFFFFFFFFu, 1000.0f, 50, 50},
        {0, 0.0f, 50, 0},
    };
    for (const Row& row : rows) {
        carried = 0.0f;
        EXPECT_EQ(particlesToEmit(row.m_rate, row.m_dt, carried, row.m_room), row.m_emitted) << row.m_dt;
        // The carried part goes into the next frame's sum, so a NaN or infinity left here would
        // spoil the counts that follow.
        EXPECT_TRUE(std::isfinite(carried));
        EXPECT_GE(carried, 0.0f);
        EXPECT_LT(carried, 1.0f);
    }
}

// Counts the sub-steps it is run for and kills the particles listed.
class Killer : public PParticleUpdateType {
public:
    Killer() : PParticleUpdateType("ParticleTestKiller") {
        m_elements[0] = getPositionVelocityLifetimeElement();
        m_access[0] = kRead | kWritten;
    }
    // Only marks particles as dead; the job takes them out afterwards. The offset leads from the
    // start of a record to the element asked for in slot 0. The function is const and may run for
    // several jobs at once, hence the mutable records and the lock.
    void update(PParticleProcessBlock& block, void*, const std::uint8_t* offsets) const override {
        std::lock_guard<std::mutex> guard(m_lock);
        m_steps.push_back(block.m_timeStep);
        for (std::uint32_t index = 0; index < block.m_particleCount; ++index) {
            float* record = reinterpret_cast<float*>(block.record(index) + offsets[0]);
            if (m_kill.count(static_cast<int>(record[0])) != 0) {
                record[8] = 0.0f;
            }
        }
        block.m_boundsMin[0] = -2.0f;
        block.m_boundsMax[0] = 3.0f;
    }
    mutable std::mutex m_lock;
    mutable std::vector<float> m_steps;
    std::set<int> m_kill;
};

// Numbers its particles from a counter and reports the seed it was given.
class Numberer : public PParticleEmissionType {
public:
    Numberer() : PParticleEmissionType("ParticleTestNumberer") { m_element = getPositionVelocityLifetimeElement(); }
    // Writes the new records behind the live ones and leaves the particle count alone; the return
    // value tells the job how many to keep. With a limit of 2 and a count of 5, five records are
    // written and five numbers used up, but two are kept.
    std::uint32_t emit(PParticleProcessBlock& block, std::uint32_t count, std::uint32_t& seed, void*,
                       std::uint32_t offset) const override {
        // Jobs of one batch run side by side.
        std::lock_guard<std::mutex> guard(m_lock);
        m_seeds.push_back(seed);
        for (std::uint32_t index = 0; index < count; ++index) {
            float* record = reinterpret_cast<float*>(block.record(block.m_particleCount + index) + offset);
            record[0] = static_cast<float>(m_next++);
            record[8] = 100.0f;
        }
        return count < m_limit ? count : m_limit;
    }
    mutable std::mutex m_lock;
    mutable std::vector<std::uint32_t> m_seeds;
    mutable int m_next = 0;
    std::uint32_t m_limit = 0xFFFFFFFF;
};

class ParticleSimulation : public ::testing::Test {
protected:
    // The emitter holds at most 8 particles. The seed is global and moves on with the jobs of
    // earlier tests, so it is set back here.
    void SetUp() override {
        ZizuzTest::ensureParticleTestsStarted();
        ZizuzTest::ensureWorkerPoolStarted();
        m_emitter = ZizuzTest::makeEmitter(m_cluster, {getPositionVelocityLifetimeElement()}, 8);
        ZizuzTest::setUpdates(m_cluster, *m_emitter, {&m_killer});
        ZizuzTest::setEmissions(m_cluster, *m_emitter, {&m_numberer});
        setParticleRandomSeed(1);
    }

    // The first instance also needs layOut() before a frame; one that joins a laid-out block is
    // taken in by the next frame.
    PEmitterInstance* join(PParticleBudgetBlock& block) {
        PEmitterInstance* instance = ZizuzTest::makeInstance(m_cluster, *m_emitter);
        EXPECT_EQ(block.addEmitterInstance(instance), Zizuz::ZE_RESULT_NO_ERROR);
        return instance;
    }
    // One frame of the drive over the block.
    void frame(PParticleBudgetBlock& block, float dt) { driveParticleBudgetBlocks(nullptr, &block, 1, dt); }
    // Steps by the published stride and reads the first float of each record, where the number is,
    // since the emitter has just one element at offset 0. The order is that of the buffer, so the
    // tests also see how the particles are packed.
    std::vector<int> numbers(const PEmitterInstance& instance) const {
        std::vector<int> found;
        for (std::uint32_t index = 0; index < instance.m_published.m_population; ++index) {
            float x;
            std::memcpy(&x, instance.m_published.m_particles + index * instance.m_published.m_stride, 4);
            found.push_back(static_cast<int>(x));
        }
        return found;
    }

    PCluster m_cluster;
    Killer m_killer;
    Numberer m_numberer;
    PEmitter* m_emitter = nullptr;
};

TEST_F(ParticleSimulation, TheFirstLayoutGetsItsStorageOnTheNextProcessAndTheJobsPublishTheirParticles) {
    PParticleBudgetBlock block;
    PEmitterInstance* instance = join(block);
    instance->m_emissionRate = 60;
    ASSERT_EQ(block.layOut(&m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(block.m_totalCapacity, 0u) << "no storage yet";
    frame(block, 0.05f);
    EXPECT_EQ(block.m_totalCapacity, 8u);
    EXPECT_EQ(block.m_state, PParticleBudgetBlock::kStateLaidOut);
    // The index starts at 0 and switches before the jobs write, so the first frame fills set 1 and
    // the second set 0.
    EXPECT_EQ(block.m_currentBufferIndex, 1u);
    EXPECT_EQ(numbers(*instance), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(instance->m_published.m_particles, block.m_buffers[1].m_particleData.m_els);
    // Points into the block itself, so it is valid only while the block lives.
    EXPECT_EQ(instance->m_published.m_sharedHeader, &block.m_totalCapacity);
    EXPECT_EQ(block.m_emitterInstancePortions[0].m_portionPopulation, 3u);
    EXPECT_EQ(block.m_emitterInstancePortions[0].m_job, nullptr) << "waited for and freed";
    EXPECT_FLOAT_EQ(instance->m_meshInstanceBounds->m_min[0], -2.0f) << "the update's box, padded by size x extent 0";
    EXPECT_FLOAT_EQ(instance->m_meshInstanceBounds->m_size[0], 5.0f);

    frame(block, 0.05f);
    EXPECT_EQ(block.m_currentBufferIndex, 0u) << "the sets alternate";
    EXPECT_EQ(numbers(*instance), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(instance->m_published.m_particles, block.m_buffers[0].m_particleData.m_els);
}

TEST_F(ParticleSimulation, AFrameWithoutTimeCopiesAndShowsTheParticlesButRunsAndEmitsNothing) {
    PParticleBudgetBlock block;
    PEmitterInstance* instance = join(block);
    instance->m_emissionRate = 60;
    ASSERT_EQ(block.layOut(&m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    frame(block, 0.05f);
    m_killer.m_steps.clear();
    // A marker: with no sub-step the update does not run, so there is no new box to publish.
    instance->m_meshInstanceBounds->m_min[0] = 9.0f;
    frame(block, 0.0f);
    EXPECT_TRUE(m_killer.m_steps.empty());
    EXPECT_EQ(numbers(*instance), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(instance->m_published.m_particles, block.m_buffers[0].m_particleData.m_els) << "in the new set";
    EXPECT_EQ(instance->m_meshInstanceBounds->m_min[0], 9.0f) << "the bounds stay";
}

TEST_F(ParticleSimulation, UpdatesRunOncePerSubStep) {
    PParticleBudgetBlock block;
    join(block);
    ASSERT_EQ(block.layOut(&m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    frame(block, 0.12f);
    ASSERT_EQ(m_killer.m_steps.size(), 3u);
    EXPECT_FLOAT_EQ(m_killer.m_steps[1], 0.05f);
}

TEST_F(ParticleSimulation, DeadParticlesAreReplacedFromTheEndAndCopiedWhileTheDeadAreaHasRoom) {
    struct Row {
        std::set<int> m_kill;
        std::vector<int> m_live;
        std::vector<int> m_dead;
    };
    // Eight particles 0..7; the live ones are packed at the front.
    const Row rows[] = {
        {{}, {0, 1, 2, 3, 4, 5, 6, 7}, {}},
        {{0, 7}, {6, 1, 2, 3, 4, 5}, {0, 7}},
        {{1, 6, 7}, {0, 5, 2, 3, 4}, {1, 7, 6}},
        {{0, 1, 2, 3, 4, 5, 6, 7}, {}, {0, 7, 6, 5, 4, 3, 2, 1}},
        {{7}, {0, 1, 2, 3, 4, 5, 6}, {7}},
    };
    // A dead particle is copied to the dead area and the last particle takes its slot, which is
    // then looked at again. Killing 1, 6 and 7: 7 moves into slot 1 and is dead, 6 follows and is
    // dead, then 5 stays. That leaves 0, 5, 2, 3, 4 and the dead area 1, 7, 6.
    for (const Row& row : rows) {
        PParticleBudgetBlock block;
        PEmitterInstance* instance = join(block);
        instance->m_emissionRate = 160;
        ASSERT_EQ(block.layOut(&m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
        m_numberer.m_next = 0;
        frame(block, 0.05f);
        ASSERT_EQ(numbers(*instance).size(), 8u);
        instance->m_emissionRate = 0;
        m_killer.m_kill = row.m_kill;
        frame(block, 0.05f);
        EXPECT_EQ(numbers(*instance), row.m_live);
        const PEmitterInstancePortion& portion = block.m_emitterInstancePortions[0];
        std::vector<int> dead;
        EXPECT_EQ(portion.m_publishedDeadPopulation, portion.m_deadPopulation);
        EXPECT_EQ(portion.m_publishedDeadSet, block.m_currentBufferIndex) << "the set the step wrote";
        for (std::uint32_t index = 0; index < portion.m_deadPopulation; ++index) {
            float x;
            std::memcpy(&x, block.m_buffers[portion.m_publishedDeadSet].m_deadData.m_els + index * 48, 4);
            dead.push_back(static_cast<int>(x));
        }
        EXPECT_EQ(dead, row.m_dead);
        m_killer.m_kill.clear();
        block.removeEmitterInstance(instance);
    }
}

TEST_F(ParticleSimulation, AFullDeadAreaKeepsRemovingButCopiesOnlyWhatFits) {
    PParticleBudgetBlock block;
    PEmitterInstance* instance = join(block);
    instance->m_emissionRate = 160;
    ASSERT_EQ(block.layOut(&m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    frame(block, 0.05f);
    // Shrunk by hand after the first frame, so four deaths meet room for two. The live ones are
    // still packed; only the copies stop.
    block.m_emitterInstancePortions[0].m_deadPortionSize = 2;
    instance->m_emissionRate = 0;
    m_killer.m_kill = {0, 2, 4, 6};
    frame(block, 0.05f);
    EXPECT_EQ(numbers(*instance).size(), 4u);
    EXPECT_EQ(block.m_emitterInstancePortions[0].m_deadPopulation, 2u);
}

TEST_F(ParticleSimulation, AnEmissionThatMakesFewerLowersTheCountForTheRest) {
    PParticleBudgetBlock block;
    PEmitterInstance* instance = join(block);
    instance->m_emissionRate = 100;
    m_numberer.m_limit = 2;
    ASSERT_EQ(block.layOut(&m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    frame(block, 0.05f);
    EXPECT_EQ(numbers(*instance), (std::vector<int>{0, 1})) << "five asked, two kept";
}

TEST_F(ParticleSimulation, EachJobTakesTheSeedWhichGrowsBy101PerJobOverBlocksAndFrames) {
    PParticleBudgetBlock block;
    for (int member = 0; member < 3; ++member) {
        join(block)->m_emissionRate = 20;
    }
    ASSERT_EQ(block.layOut(&m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    frame(block, 0.05f);
    frame(block, 0.05f);
    std::vector<std::uint32_t> seeds = m_numberer.m_seeds;
    // The jobs may reach the lock in any order. Three jobs over two frames take 1 + 101 x n for n
    // from 0 to 5, which leaves 607 for the next.
    std::sort(seeds.begin(), seeds.end());
    EXPECT_EQ(seeds, (std::vector<std::uint32_t>{1, 102, 203, 304, 405, 506}));
    EXPECT_EQ(getParticleRandomSeed(), 607u);
}

TEST_F(ParticleSimulation, TheBufferSetADrawStillReadsIsNotRewrittenUntilTheDrawIsDone) {
    PParticleBudgetBlock block;
    PEmitterInstance* instance = join(block);
    ASSERT_EQ(block.layOut(&m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    frame(block, 0.05f);
    Zizuz::PRendering::raisePendingUse(&instance->m_pendingUseCount);
    std::atomic<bool> drawn{false};
    std::thread renderThread([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        // Set before the count goes down, so whoever is released by the count finds it true.
        drawn.store(true);
        Zizuz::PRendering::lowerPendingUse(&instance->m_pendingUseCount);
    });
    const std::uint32_t before = block.m_currentBufferIndex;
    PParticleWorkQueue queue;
    queue.submitBlock(nullptr, &block, 0.05f);
    EXPECT_TRUE(drawn.load()) << "the switch waited for the draw";
    EXPECT_NE(block.m_currentBufferIndex, before);
    // The job writes into the block and the thread uses locals of this test, so both have to
    // finish before the test returns.
    queue.drain();
    renderThread.join();
}

TEST_F(ParticleSimulation, BlocksWithoutMembersAreNotProcessed) {
    PParticleBudgetBlock blocks[3];
    join(blocks[1])->m_emissionRate = 20;
    ASSERT_EQ(blocks[1].layOut(&m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    driveParticleBudgetBlocks(nullptr, blocks, 3, 0.05f);
    EXPECT_EQ(blocks[0].m_currentBufferIndex, 0u);
    EXPECT_EQ(blocks[2].m_currentBufferIndex, 0u);
    EXPECT_EQ(blocks[1].m_currentBufferIndex, 1u);
    EXPECT_EQ(m_numberer.m_seeds.size(), 1u);
}

TEST_F(ParticleSimulation, ABlockWhoseStorageFailsSitsTheFrameOutAndTriesAgain) {
    PParticleBudgetBlock block;
    PEmitterInstance* instance = join(block);
    instance->m_emissionRate = 60;
    ASSERT_EQ(block.layOut(&m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    {
        ZizuzTest::HeapExhaustion exhausted;
        PParticleWorkQueue queue;
        // Failed storage is not an error for the caller: the block is left out of this frame and
        // its state asks for storage again in the next.
        EXPECT_EQ(queue.submitBlock(nullptr, &block, 0.05f), Zizuz::ZE_RESULT_NO_ERROR);
        EXPECT_EQ(queue.pendingCount(), 0u) << "not queued";
    }
    EXPECT_TRUE(block.hasState(PParticleBudgetBlock::kStateStorageNeeded));
    EXPECT_EQ(block.m_currentBufferIndex, 0u);
    EXPECT_EQ(instance->m_published.m_population, 0u);
    frame(block, 0.05f);
    EXPECT_FALSE(block.hasState(PParticleBudgetBlock::kStateStorageNeeded));
    // 60 x 0.05 s = 3, so the frame that was sat out is not made up for.
    EXPECT_EQ(numbers(*instance).size(), 3u);
}

TEST_F(ParticleSimulation, AnInstanceThatJoinsBetweenFramesIsRebuiltInBeforeItsFirstJob) {
    PParticleBudgetBlock block;
    PEmitterInstance* first = join(block);
    first->m_emissionRate = 60;
    ASSERT_EQ(block.layOut(&m_cluster), Zizuz::ZE_RESULT_NO_ERROR);
    frame(block, 0.05f);
    // No layOut() call here: the next frame sees the change and rebuilds the block for 2 x 8 = 16
    // particles before it starts the jobs.
    PEmitterInstance* second = join(block);
    second->m_emissionRate = 40;
    frame(block, 0.05f);
    EXPECT_EQ(block.m_totalCapacity, 16u);
    // Three kept plus three new; the second instance emits 40 x 0.05 s = 2.
    EXPECT_EQ(numbers(*first).size(), 6u) << "kept through the rebuild";
    EXPECT_EQ(numbers(*second).size(), 2u);
}

}  // namespace
