/*
 * Checks which pool getDefault chooses and that the chosen pool takes its settings from the static
 * configuration. One worker gives the immediate pool, which runs a job inside queueJob; three give
 * the work-stealing pool, where the job may run elsewhere and has to be waited for. The choice is
 * made once per process, so each test runs in a fresh one.
 */
#include "engine/core/worker_pool.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/core/worker_pool_immediate.h"
#include "engine/core/worker_pool_work_stealing.h"
#include "tests/engine/core/fresh_process.h"
#include "tests/engine/core/test_jobs.h"

namespace {

using Zizuz::PThreadPool;
using ZizuzTest::CountingJob;
using ZizuzTest::FreshProcessChecks;

TEST(PThreadPool, OneProcessorGetsTheImmediatePoolWithTheDefaultConfiguration) {
    ZizuzTest::expectInFreshProcess([](FreshProcessChecks& checks) {
        checks.expect(PThreadPool::getWorkerCount() == 1, "one worker by default");
        checks.expect(PThreadPool::getJobCapacity() == 1024, "1024 jobs by default");
        checks.expect(PThreadPool::getWorkerStackSize() == 0x2800, "10 KiB stacks by default");
        checks.expect(PThreadPool::getScratchSize() == 0x40000, "256 KiB scratch by default");
        PThreadPool* pool = PThreadPool::getDefault();
        checks.expect(dynamic_cast<Zizuz::PThreadPoolImmediate*>(pool) != nullptr, "immediate pool");
        checks.expect(PThreadPool::getDefault() == pool, "chosen once");
        checks.expect(pool->initialize() == Zizuz::ZE_RESULT_NO_ERROR, "initialize");
        CountingJob job;
        checks.expect(pool->queueJob(&job) == Zizuz::ZE_RESULT_NO_ERROR, "queueJob");
        checks.expect(job.m_runs == 1, "the job has run when queueJob returns");
        checks.expect(job.m_thread == Zizuz::getCurrentThreadId(), "on the caller's thread");
        checks.expect(job.m_scratchSize == 0x40000 && job.m_scratch != nullptr, "with the scratch buffer");
        pool->terminate();
    });
}

TEST(PThreadPool, SeveralProcessorsGetTheWorkStealingPoolAsConfigured) {
    ZizuzTest::expectInFreshProcess([](FreshProcessChecks& checks) {
        // The settings have to be in place before the first getDefault call, which creates the
        // pool from them.
        PThreadPool::setWorkerCount(3);
        PThreadPool::setJobCapacity(2048);
        PThreadPool::setScratchSize(0x1000);
        PThreadPool::setWorkerStackSize(0x8000);
        PThreadPool* pool = PThreadPool::getDefault();
        auto* stealing = dynamic_cast<Zizuz::PThreadPoolWorkStealing*>(pool);
        checks.expect(stealing != nullptr, "work-stealing pool");
        // A failed expectation does not leave the function, so this return protects the uses of
        // the pointer below.
        if (stealing == nullptr) {
            return;
        }
        checks.expect(stealing->m_workerCount == 3 && stealing->m_jobCapacity == 2048, "workers and capacity");
        // One worker would have selected the immediate pool had it been set earlier; now it must
        // change nothing.
        PThreadPool::setWorkerCount(1);
        checks.expect(PThreadPool::getDefault() == pool, "the choice stays");
        checks.expect(pool->initialize() == Zizuz::ZE_RESULT_NO_ERROR, "initialize");
        // The scratch size is checked only after initialize, unlike the worker count and capacity,
        // which the pool already holds before it.
        checks.expect(stealing->m_scratchSize == 0x1000, "configured scratch size");
        CountingJob job;
        // A kick with nothing queued is allowed. The later kick starts the batch that holds the
        // job, and waitForJob returns only after the job has run.
        pool->kick();
        pool->queueJobAndKickIfFull(&job);
        pool->kick();
        pool->waitForJob(&job);
        checks.expect(job.m_runs == 1, "the job ran once");
        checks.expect(job.m_workerIndex < 3, "in a worker's seat");
        pool->terminate();
    });
}

}  // namespace
