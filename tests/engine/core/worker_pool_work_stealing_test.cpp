#include "engine/core/worker_pool_work_stealing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/profiler.h"
#include "engine/core/sync_event.h"
#include "platform/os/thread.h"
#include "tests/engine/core/fresh_process.h"
#include "tests/engine/core/heap_anchor.h"
#include "tests/engine/core/recording_sink.h"
#include "tests/engine/core/semaphore_failure.h"
#include "tests/engine/core/test_jobs.h"

namespace {

using Zizuz::PThreadPoolWorkStealing;
using ZizuzTest::CountingJob;

constexpr std::uint32_t kTestScratchSize = 4096;

std::vector<std::unique_ptr<CountingJob>> makeJobs(std::uint32_t count) {
    std::vector<std::unique_ptr<CountingJob>> jobs;
    for (std::uint32_t index = 0; index < count; ++index) {
        jobs.push_back(std::make_unique<CountingJob>());
    }
    return jobs;
}

std::vector<std::uint32_t> runsOf(const std::vector<std::unique_ptr<CountingJob>>& jobs) {
    std::vector<std::uint32_t> runs;
    for (const auto& job : jobs) {
        runs.push_back(job->m_runs.load());
    }
    return runs;
}

void queueAll(PThreadPoolWorkStealing& pool, const std::vector<std::unique_ptr<CountingJob>>& jobs) {
    for (const auto& job : jobs) {
        EXPECT_EQ(pool.queueJob(job.get()), Zizuz::ZE_RESULT_NO_ERROR);
    }
}

class WorkStealingPool : public testing::Test {
protected:
    ZizuzTest::PoolConfiguration m_configuration{kTestScratchSize, Zizuz::kDefaultWorkerStackSize};
};

TEST_F(WorkStealingPool, SlicesAreContiguousAndCoverTheBatch) {
    const struct {
        std::uint32_t workers;
        std::uint32_t jobs;
        std::vector<std::uint32_t> sliceEnds;
    } cases[] = {
        {4, 10, {2, 5, 7, 10}},
        {4, 8, {2, 4, 6, 8}},
        {3, 2, {0, 1, 2}},
        {8, 1, {0, 0, 0, 0, 0, 0, 0, 1}},
        {1, 5, {5}},
    };
    for (const auto& entry : cases) {
        PThreadPoolWorkStealing pool(entry.workers, 64);
        ASSERT_EQ(pool.initialize(), Zizuz::ZE_RESULT_NO_ERROR);
        auto jobs = makeJobs(entry.jobs);
        queueAll(pool, jobs);
        pool.kick();
        std::vector<std::uint32_t> ends;
        for (std::uint32_t worker = 0; worker < entry.workers; ++worker) {
            ends.push_back(static_cast<std::uint32_t>(pool.m_slices[0][worker].m_end - pool.m_jobsA));
        }
        EXPECT_EQ(ends, entry.sliceEnds) << entry.workers << " workers, " << entry.jobs << " jobs";
        pool.waitForJob(jobs.back().get());
        EXPECT_EQ(runsOf(jobs), std::vector<std::uint32_t>(entry.jobs, 1));
        pool.terminate();
    }
}

// Each worker's first job of the batch waits until every worker has started
// one, so none can steal before all have begun with their own slices.
class GatheringJob : public Zizuz::PThreadPoolJob {
public:
    struct Gathering {
        std::atomic<std::uint32_t> m_arrived{0};
        std::atomic<bool> m_started[8] = {};
        std::atomic<bool> m_timedOut{false};
        std::uint32_t m_workers = 0;
    };

    explicit GatheringJob(Gathering* gathering) : m_gathering(gathering) {}

    void execute(void*, std::uint32_t, std::uint32_t workerIndex) override {
        m_workerIndex = workerIndex;
        if (m_gathering->m_started[workerIndex].exchange(true)) {
            return;
        }
        m_gathering->m_arrived.fetch_add(1);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (m_gathering->m_arrived.load() < m_gathering->m_workers) {
            if (std::chrono::steady_clock::now() > deadline) {
                m_gathering->m_timedOut = true;
                return;
            }
            std::this_thread::yield();
        }
    }

    Gathering* m_gathering;
    std::uint32_t m_workerIndex = 0xFFFFFFFF;
};

TEST_F(WorkStealingPool, EveryWorkerStartsWithItsOwnSlice) {
    PThreadPoolWorkStealing pool(4, 64);
    ASSERT_EQ(pool.initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    GatheringJob::Gathering gathering;
    gathering.m_workers = 4;
    std::vector<std::unique_ptr<GatheringJob>> jobs;
    for (int index = 0; index < 10; ++index) {
        jobs.push_back(std::make_unique<GatheringJob>(&gathering));
        ASSERT_EQ(pool.queueJob(jobs.back().get()), Zizuz::ZE_RESULT_NO_ERROR);
    }
    pool.waitForJob(jobs.back().get());
    ASSERT_FALSE(gathering.m_timedOut.load());
    // Slices of 10 jobs over 4 workers begin at jobs 0, 2, 5 and 7.
    EXPECT_EQ(jobs[0]->m_workerIndex, 0u);
    EXPECT_EQ(jobs[2]->m_workerIndex, 1u);
    EXPECT_EQ(jobs[5]->m_workerIndex, 2u);
    EXPECT_EQ(jobs[7]->m_workerIndex, 3u);
    for (const auto& job : jobs) {
        EXPECT_LT(job->m_workerIndex, 4u);
    }
    pool.terminate();
}

TEST_F(WorkStealingPool, QueueJobRefusesTheJobPastTheCapacity) {
    ZizuzTest::RecordingSink sink;
    PThreadPoolWorkStealing pool(2, 2048);
    ASSERT_EQ(pool.initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    auto jobs = makeJobs(2049);
    for (std::uint32_t index = 0; index < 2048; ++index) {
        ASSERT_EQ(pool.queueJob(jobs[index].get()), Zizuz::ZE_RESULT_NO_ERROR) << index;
    }
    EXPECT_EQ(pool.queueJob(jobs[2048].get()), Zizuz::ZE_RESULT_RESOURCE_UNAVAILABLE);
    EXPECT_EQ(sink.levels(), std::vector<std::uint32_t>{1});
    EXPECT_EQ(pool.m_jobCount, 2048u);
    pool.kick();
    pool.waitForJob(jobs[2047].get());
    std::vector<std::uint32_t> expected(2049, 1);
    expected[2048] = 0;
    EXPECT_EQ(runsOf(jobs), expected);

    // A batch that queueJob filled is started before a job that must not be
    // refused goes into the next one.
    auto more = makeJobs(2049);
    for (std::uint32_t index = 0; index < 2048; ++index) {
        ASSERT_EQ(pool.queueJob(more[index].get()), Zizuz::ZE_RESULT_NO_ERROR);
    }
    pool.queueJobAndKickIfFull(more[2048].get());
    EXPECT_EQ(more[2048]->m_batch, pool.m_batchSequence);
    EXPECT_EQ(pool.m_jobCount, 1u);
    pool.waitForJob(more[2048].get());
    EXPECT_EQ(runsOf(more), std::vector<std::uint32_t>(2049, 1));
    pool.terminate();
}

TEST_F(WorkStealingPool, QueueJobAndKickIfFullKicksTheFullBatchAndStartsTheNext) {
    PThreadPoolWorkStealing pool(3, 2048);
    ASSERT_EQ(pool.initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    auto jobs = makeJobs(2049);
    for (std::uint32_t index = 0; index < 2048; ++index) {
        pool.queueJobAndKickIfFull(jobs[index].get());
    }
    EXPECT_EQ(pool.m_batchSequence, 1u);
    EXPECT_EQ(pool.m_jobCount, 0u);
    EXPECT_EQ(pool.m_jobCountAtKick, 2048u);
    pool.queueJobAndKickIfFull(jobs[2048].get());
    EXPECT_EQ(pool.m_jobCount, 1u);
    EXPECT_EQ(jobs[0]->m_batch, 0u);
    EXPECT_EQ(jobs[2048]->m_batch, 1u);
    pool.kick();
    pool.waitForJob(jobs[2048].get());
    EXPECT_EQ(runsOf(jobs), std::vector<std::uint32_t>(2049, 1));
    pool.terminate();
}

TEST_F(WorkStealingPool, KickWithoutJobsLeavesTheSequence) {
    PThreadPoolWorkStealing pool(2, 16);
    ASSERT_EQ(pool.initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    pool.kick();
    pool.kick();
    EXPECT_EQ(pool.m_batchSequence, 0u);
    EXPECT_TRUE(pool.m_waited[0]);
    CountingJob job;
    ASSERT_EQ(pool.queueJob(&job), Zizuz::ZE_RESULT_NO_ERROR);
    pool.kick();
    pool.kick();
    EXPECT_EQ(pool.m_batchSequence, 1u);
    pool.waitForJob(&job);
    EXPECT_EQ(job.m_runs, 1u);
    pool.terminate();
}

TEST_F(WorkStealingPool, WaitForJobKicksAnUnkickedBatchFirst) {
    PThreadPoolWorkStealing pool(2, 16);
    ASSERT_EQ(pool.initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    auto jobs = makeJobs(5);
    queueAll(pool, jobs);
    pool.waitForJob(jobs[2].get());
    EXPECT_EQ(pool.m_batchSequence, 1u);
    EXPECT_EQ(runsOf(jobs), std::vector<std::uint32_t>(5, 1));
    for (const auto& job : jobs) {
        EXPECT_NE(job->m_thread, Zizuz::getCurrentThreadId());
        EXPECT_LT(job->m_workerIndex, 2u);
        EXPECT_EQ(job->m_scratchSize, kTestScratchSize);
        const auto offset = static_cast<unsigned char*>(job->m_scratch) - static_cast<unsigned char*>(pool.m_scratch);
        EXPECT_EQ(offset, static_cast<std::ptrdiff_t>(job->m_workerIndex * kTestScratchSize));
    }
    pool.terminate();
}

TEST_F(WorkStealingPool, NullEntryEndsTheSliceForTheWorkerThatReadsIt) {
    PThreadPoolWorkStealing pool(1, 16);
    ASSERT_EQ(pool.initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    auto jobs = makeJobs(5);
    queueAll(pool, jobs);
    pool.m_jobsA[2] = nullptr;
    pool.waitForJob(jobs[4].get());
    EXPECT_EQ(runsOf(jobs), (std::vector<std::uint32_t>{1, 1, 0, 0, 0}));
    pool.terminate();
}

TEST_F(WorkStealingPool, WorkersAreNamedRunBelowNormalAndAreJoinedByTerminate) {
    PThreadPoolWorkStealing pool(3, 16);
    ASSERT_EQ(pool.initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pool.m_scratch) % Zizuz::kWorkerScratchAlignment, 0u);
    for (std::uint32_t index = 0; index < 3; ++index) {
        const Zizuz::PThreadPoolWorker& worker = pool.m_workers[index];
        EXPECT_TRUE(worker.m_started);
        EXPECT_EQ(worker.m_index, index);
        EXPECT_EQ(worker.m_workerCount, 3u);
        EXPECT_EQ(worker.m_scratch, static_cast<unsigned char*>(pool.m_scratch) + index * kTestScratchSize);
        EXPECT_EQ(std::string(Platform::getThreadName(worker.m_thread.m_handle)),
                  "ZizuzEngineWorkerThread" + std::to_string(index));
        EXPECT_EQ(Platform::getThreadPriority(worker.m_thread.m_handle), Platform::ThreadPriority::BelowNormal);
    }
    pool.terminate();
    EXPECT_EQ(pool.m_workers, nullptr);
    EXPECT_EQ(pool.m_slices[0], nullptr);
    pool.terminate();

    // A terminated pool refuses work and can be started again.
    ZizuzTest::RecordingSink sink;
    CountingJob job;
    EXPECT_EQ(pool.queueJob(&job), Zizuz::ZE_RESULT_NOT_INITIALIZED);
    EXPECT_EQ(sink.levels(), std::vector<std::uint32_t>{1});
    ASSERT_EQ(pool.initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(pool.queueJob(&job), Zizuz::ZE_RESULT_NO_ERROR);
    pool.waitForJob(&job);
    EXPECT_EQ(job.m_runs, 1u);
    pool.terminate();
}

// Stopped after any number of batches, odd or even, a pool started again
// runs its next batches: new workers and the batch numbers agree on which
// half of the arrays comes first.
TEST_F(WorkStealingPool, APoolStartedAgainAfterAnOddNumberOfBatchesRunsItsNextBatch) {
    PThreadPoolWorkStealing pool(3, 8);
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        ASSERT_EQ(pool.initialize(), Zizuz::ZE_RESULT_NO_ERROR);
        auto jobs = makeJobs(static_cast<std::uint32_t>(5 + round % 4));
        for (int batch = 0; batch <= round % 3; ++batch) {
            queueAll(pool, jobs);
            pool.waitForJob(jobs.back().get());
        }
        pool.terminate();
        EXPECT_EQ(runsOf(jobs), std::vector<std::uint32_t>(jobs.size(), static_cast<std::uint32_t>(round % 3 + 1)));
    }
}

TEST_F(WorkStealingPool, TerminateLetsKickedJobsRunAndDropsUnkickedOnes) {
    ZizuzTest::RecordingSink sink;
    PThreadPoolWorkStealing pool(2, 16);
    ASSERT_EQ(pool.initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    auto kicked = makeJobs(6);
    for (const auto& job : kicked) {
        pool.queueJobAndKickIfFull(job.get());
    }
    pool.kick();
    CountingJob unkicked;
    ASSERT_EQ(pool.queueJob(&unkicked), Zizuz::ZE_RESULT_NO_ERROR);
    pool.terminate();
    EXPECT_EQ(runsOf(kicked), std::vector<std::uint32_t>(6, 1));
    EXPECT_EQ(unkicked.m_runs, 0u);
    EXPECT_EQ(pool.m_jobCount, 0u);
    EXPECT_EQ(sink.levels(), std::vector<std::uint32_t>{1});
}

TEST_F(WorkStealingPool, InitializeNeedsWorkersAndCapacity) {
    ZizuzTest::RecordingSink sink;
    PThreadPoolWorkStealing noWorkers(0, 16);
    PThreadPoolWorkStealing noCapacity(2, 0);
    EXPECT_EQ(noWorkers.initialize(), Zizuz::ZE_RESULT_INSUFFICIENT_INFORMATION);
    EXPECT_EQ(noCapacity.initialize(), Zizuz::ZE_RESULT_INSUFFICIENT_INFORMATION);
    EXPECT_EQ(sink.levels().size(), 2u);
}

TEST_F(WorkStealingPool, SemaphoreThatCannotBeCreatedFailsInitialize) {
    // The semaphores are made in the order done 0, done 1, start 0, start 1.
    for (std::int32_t succeeding = 0; succeeding < 4; ++succeeding) {
        ZizuzTest::HeapAnchor anchor;
        ZizuzTest::RecordingSink sink;
        {
            PThreadPoolWorkStealing pool(2, 16);
            {
                ZizuzTest::SemaphoreCreationFailure failure(succeeding);
                EXPECT_EQ(pool.initialize(), Zizuz::ZE_RESULT_UNKNOWN_ERROR) << succeeding;
            }
            EXPECT_EQ(pool.m_workers, nullptr) << "no worker started";
            EXPECT_EQ(pool.m_doneSemaphores[0].m_created, succeeding > 0);
            EXPECT_EQ(pool.m_startSemaphores[1].m_created, false);
            CountingJob job;
            EXPECT_EQ(pool.queueJob(&job), Zizuz::ZE_RESULT_NOT_INITIALIZED);
            pool.queueJobAndKickIfFull(&job);
            pool.kick();
            pool.waitForJob(&job);
            EXPECT_EQ(job.m_runs, 0u);
            pool.terminate();
            EXPECT_FALSE(pool.m_doneSemaphores[0].m_created);
        }
        EXPECT_EQ(sink.levels().front(), 7u);
        EXPECT_EQ(anchor.liveBlocks(), 0) << succeeding;
    }
}

TEST_F(WorkStealingPool, FailedWaitKeepsTheBatchArraysFromBeingReused) {
    ZizuzTest::RecordingSink sink;
    PThreadPoolWorkStealing pool(2, 16);
    ASSERT_EQ(pool.initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    CountingJob first;
    ASSERT_EQ(pool.queueJob(&first), Zizuz::ZE_RESULT_NO_ERROR);
    pool.kick();
    // Take the workers' done signals of batch 0 here, so the pool's own wait
    // meets only the broken handle.
    Platform::WaitHandle done = pool.m_doneSemaphores[0].m_semaphore.m_handle;
    ASSERT_EQ(Zizuz::PSyncEvent::wait(done), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(Zizuz::PSyncEvent::wait(done), Zizuz::ZE_RESULT_NO_ERROR);
    pool.m_doneSemaphores[0].m_semaphore.m_handle = nullptr;

    CountingJob second;
    ASSERT_EQ(pool.queueJob(&second), Zizuz::ZE_RESULT_NO_ERROR);
    pool.kick();
    CountingJob third;
    EXPECT_EQ(pool.queueJob(&third), Zizuz::ZE_RESULT_UNKNOWN_ERROR);
    pool.queueJobAndKickIfFull(&third);
    EXPECT_EQ(pool.m_jobCount, 0u);
    EXPECT_FALSE(pool.m_waited[0]);
    EXPECT_EQ(pool.m_jobsA[0], &first);
    EXPECT_EQ(sink.levels(), (std::vector<std::uint32_t>{7, 7}));

    // Once the wait works again the batch is over and its array takes jobs.
    pool.m_doneSemaphores[0].m_semaphore.m_handle = done;
    ASSERT_EQ(pool.m_doneSemaphores[0].m_semaphore.release(2), Zizuz::ZE_RESULT_NO_ERROR);
    ASSERT_EQ(pool.queueJob(&third), Zizuz::ZE_RESULT_NO_ERROR);
    pool.waitForJob(&third);
    EXPECT_EQ(first.m_runs, 1u);
    EXPECT_EQ(second.m_runs, 1u);
    EXPECT_EQ(third.m_runs, 1u);
    pool.terminate();
}

// Checks that its scratch buffer stays its own while it runs.
class ScratchJob : public Zizuz::PThreadPoolJob {
public:
    void execute(void* scratch, std::uint32_t scratchSize, std::uint32_t) override {
        if (scratchSize < sizeof(m_mark) ||
            reinterpret_cast<std::uintptr_t>(scratch) % Zizuz::kWorkerScratchAlignment != 0) {
            m_faults.fetch_add(1);
            return;
        }
        auto* bytes = static_cast<unsigned char*>(scratch);
        std::memcpy(bytes, &m_mark, sizeof(m_mark));
        std::uint64_t sum = 0;
        for (std::uint32_t step = 0; step < 200; ++step) {
            sum += step * m_mark;
        }
        m_sum = sum;
        std::uint64_t kept = 0;
        std::memcpy(&kept, bytes, sizeof(kept));
        if (kept != m_mark) {
            m_faults.fetch_add(1);
        }
        m_runs.fetch_add(1);
    }

    std::uint64_t m_mark = 0;
    std::uint64_t m_sum = 0;
    std::atomic<std::uint32_t> m_runs{0};
    std::atomic<std::uint32_t> m_faults{0};
};

TEST_F(WorkStealingPool, ManyProducersBatchesRunEveryJobOnce) {
    PThreadPoolWorkStealing pool(4, 256);
    ASSERT_EQ(pool.initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    // One thread at a time submits; the producers take turns.
    std::mutex submission;
    std::atomic<std::uint32_t> wrong{0};
    std::vector<std::thread> producers;
    for (std::uint32_t producer = 0; producer < 4; ++producer) {
        producers.emplace_back([&, producer] {
            std::mt19937 random(producer + 1);
            for (std::uint32_t round = 0; round < 60; ++round) {
                std::vector<std::unique_ptr<ScratchJob>> jobs(1 + random() % 600);
                for (std::size_t index = 0; index < jobs.size(); ++index) {
                    jobs[index] = std::make_unique<ScratchJob>();
                    jobs[index]->m_mark = (std::uint64_t{producer} << 32) | (round << 16) | index;
                }
                {
                    std::lock_guard<std::mutex> hold(submission);
                    pool.kick();
                    for (const auto& job : jobs) {
                        pool.queueJobAndKickIfFull(job.get());
                    }
                    pool.kick();
                }
                std::this_thread::yield();
                {
                    std::lock_guard<std::mutex> hold(submission);
                    pool.waitForJob(jobs.back().get());
                }
                for (const auto& job : jobs) {
                    if (job->m_runs.load() != 1 || job->m_faults.load() != 0) {
                        wrong.fetch_add(1);
                    }
                }
            }
        });
    }
    for (std::thread& producer : producers) {
        producer.join();
    }
    EXPECT_EQ(wrong.load(), 0u);
    pool.terminate();
}

TEST_F(WorkStealingPool, WorkersLogFromTheirSmallStacks) {
    ZizuzTest::RecordingSink sink;
    class LoggingJob : public Zizuz::PThreadPoolJob {
    public:
        void execute(void*, std::uint32_t, std::uint32_t) override {
            const std::string text(Zizuz::kLogBufferSize - 2, 'w');
            Zizuz::logPrintf(0, "%s\n", text.c_str());
        }
    };
    ASSERT_EQ(Zizuz::PThreadPool::getWorkerStackSize(), Zizuz::kDefaultWorkerStackSize);
    PThreadPoolWorkStealing pool(2, 16);
    ASSERT_EQ(pool.initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    LoggingJob jobs[2];
    for (LoggingJob& job : jobs) {
        ASSERT_EQ(pool.queueJob(&job), Zizuz::ZE_RESULT_NO_ERROR);
    }
    pool.waitForJob(&jobs[1]);
    pool.terminate();
    ASSERT_EQ(sink.lines().size(), 2u);
    EXPECT_EQ(sink.lines()[0].size(), Zizuz::kLogBufferSize - 1);
}

TEST_F(WorkStealingPool, EachWorkerRecordsItsOwnProfileScope) {
    ZizuzTest::expectInFreshProcess([](ZizuzTest::FreshProcessChecks& checks) {
        ZizuzTest::PoolConfiguration configuration(kTestScratchSize, Zizuz::kDefaultWorkerStackSize);
        Zizuz::PProfiling::setProfilingEnabled(true);
        PThreadPoolWorkStealing pool(2, 16);
        checks.expect(pool.initialize() == Zizuz::ZE_RESULT_NO_ERROR, "initialize");
        CountingJob job;
        checks.expect(pool.queueJob(&job) == Zizuz::ZE_RESULT_NO_ERROR, "queueJob");
        pool.waitForJob(&job);
        for (std::uint32_t worker = 0; worker < 2; ++worker) {
            const std::uint32_t id = PThreadPoolWorkStealing::kFirstWorkerScopeId + 100 * worker;
            Zizuz::PProfiling::PProfileScope* scope = Zizuz::PProfiling::findProfileScope("WorkerThread", id);
            checks.expect(scope != nullptr, "scope of worker " + std::to_string(worker));
            if (scope == nullptr) {
                continue;
            }
            checks.expect(scope->m_ownerThread != Zizuz::getCurrentThreadId(), "owned by the worker");
            checks.expect(scope->m_samples.count() == 900, "300 × 3 samples");
            checks.expect(scope->m_validSamples == 1, "one pass over the batch");
            checks.expect(scope->m_colour[1] == 0.5f, "green");
        }
        pool.terminate();
    });
}

}  // namespace
