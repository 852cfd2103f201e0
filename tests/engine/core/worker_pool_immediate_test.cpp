/*
 * Checks the pool that has no workers: queueing a job runs it on the calling thread before the
 * call returns, using one scratch buffer that initialize allocates and terminate releases.
 */
#include "engine/core/worker_pool_immediate.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/engine/core/heap_exhaustion.h"
#include "tests/engine/core/test_jobs.h"

namespace {

using ZizuzTest::CountingJob;

TEST(PThreadPoolImmediate, RunsEachJobAtOnceOnTheCallersThreadWithItsOneScratchBuffer) {
    // The scratch size is configured before initialize, which allocates the buffer; the 512
    // reported to the jobs comes from here.
    ZizuzTest::PoolConfiguration configuration(512, Zizuz::kDefaultWorkerStackSize);
    Zizuz::PThreadPoolImmediate pool(0, 0);
    ASSERT_EQ(pool.initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_NE(pool.m_scratch, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pool.m_scratch) % Zizuz::kWorkerScratchAlignment, 0u);

    CountingJob queued;
    CountingJob kickedIfFull;
    EXPECT_EQ(pool.queueJob(&queued), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(queued.m_runs, 1u);
    pool.queueJobAndKickIfFull(&kickedIfFull);
    EXPECT_EQ(kickedIfFull.m_runs, 1u);
    for (const CountingJob* job : {&queued, &kickedIfFull}) {
        EXPECT_EQ(job->m_thread, Zizuz::getCurrentThreadId());
        EXPECT_EQ(job->m_scratch, pool.m_scratch);
        EXPECT_EQ(job->m_scratchSize, 512u);
        EXPECT_EQ(job->m_workerIndex, 0u);
    }
    // Kicking and waiting have nothing left to do, and above all must not run the job a second
    // time.
    pool.kick();
    pool.waitForJob(&queued);
    EXPECT_EQ(queued.m_runs, 1u);

    pool.terminate();
    EXPECT_EQ(pool.m_scratch, nullptr);
}

TEST(PThreadPoolImmediate, ScratchThatCannotBeHadFailsInitialize) {
    ZizuzTest::PoolConfiguration configuration(0x40000, Zizuz::kDefaultWorkerStackSize);
    Zizuz::PThreadPoolImmediate pool(0, 0);
    // Declared after the pool, the exhaustion begins once the pool is constructed and ends before
    // it is destroyed.
    ZizuzTest::HeapExhaustion exhaustion;
    EXPECT_EQ(pool.initialize(), Zizuz::ZE_RESULT_OUT_OF_MEMORY);
    EXPECT_EQ(pool.m_scratch, nullptr);
}

}  // namespace
