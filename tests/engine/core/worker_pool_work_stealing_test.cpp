#include "engine/core/worker_pool_work_stealing.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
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
#include "engine/core/sync_handle.h"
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

template <typename Condition>
bool waitUntil(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

// Holds whichever thread runs it until opened.
class GateJob : public Zizuz::PThreadPoolJob {
public:
    void execute(void*, std::uint32_t, std::uint32_t) override {
        m_entered = true;
        (void)waitUntil([this] { return m_open.load(); });
        m_runs.fetch_add(1);
    }
    bool waitUntilEntered() const {
        return waitUntil([this] { return m_entered.load(); });
    }
    void open() { m_open = true; }

    std::atomic<bool> m_entered{false};
    std::atomic<bool> m_open{false};
    std::atomic<std::uint32_t> m_runs{0};
};

class WorkStealingPool : public testing::Test {
protected:
    ZizuzTest::PoolConfiguration m_configuration{kTestScratchSize, Zizuz::kDefaultWorkerStackSize};
};

// Counts released in bursts reach every waiter, whether it is polling or
// asleep, and none is left over on the system semaphore.
TEST(PThreadPoolSemaphore, EveryCountIsTakenOnceByPollingAndSleepingWaiters) {
    for (const std::uint32_t waiters : {1u, 2u, 3u}) {
        SCOPED_TRACE(waiters);
        Zizuz::PThreadPoolSemaphore semaphore;
        ASSERT_EQ(semaphore.m_semaphore.initialize(0, Zizuz::PSemaphore::kMaximumCount), Zizuz::ZE_RESULT_NO_ERROR);
        constexpr std::uint32_t kEach = 3000;
        std::atomic<std::uint32_t> taken{0};
        std::atomic<std::uint32_t> failed{0};
        std::vector<std::thread> threads;
        for (std::uint32_t index = 0; index < waiters; ++index) {
            threads.emplace_back([&] {
                for (std::uint32_t count = 0; count < kEach; ++count) {
                    if (semaphore.wait() != Zizuz::ZE_RESULT_NO_ERROR) {
                        failed.fetch_add(1);
                    }
                    taken.fetch_add(1);
                }
            });
        }
        std::mt19937 random(waiters);
        std::uint32_t released = 0;
        while (released < waiters * kEach) {
            const std::uint32_t burst = std::min<std::uint32_t>(1 + random() % 5, waiters * kEach - released);
            ASSERT_EQ(semaphore.release(burst), Zizuz::ZE_RESULT_NO_ERROR);
            released += burst;
            // Now and then long enough for the waiters to fall asleep.
            if (random() % 64 == 0) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        }
        const bool ended = waitUntil([&] { return taken.load() == waiters * kEach; });
        if (!ended) {
            (void)semaphore.release(waiters * kEach);
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
        EXPECT_TRUE(ended) << taken.load() << " of " << waiters * kEach << " counts taken";
        EXPECT_EQ(failed.load(), 0u);
        EXPECT_EQ(semaphore.m_count.load(), 0);
        EXPECT_EQ(Platform::waitForObject(semaphore.m_semaphore.m_handle, 0), Platform::WaitResult::TimedOut);
        Zizuz::closeSyncHandle(&semaphore.m_semaphore.m_handle);
    }
}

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

// After every worker has fallen asleep the kick wakes only the first and the
// workers wake each other: each still starts the batch in its own seat,
// round after round, and a pool terminated right after such a kick still
// runs the batch and joins every worker.
TEST_F(WorkStealingPool, AKickToSleepingWorkersWakesEveryOneOfThem) {
    constexpr std::uint32_t kWorkers = 4;
    PThreadPoolWorkStealing pool(kWorkers, 64);
    ASSERT_EQ(pool.initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    const auto allAsleep = [&pool] {
        for (std::uint32_t seat = 0; seat < kWorkers; ++seat) {
            if (pool.m_seats[seat].m_start.m_count.load() >= 0) {
                return false;
            }
        }
        return true;
    };
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(waitUntil(allAsleep));
        GatheringJob::Gathering gathering;
        gathering.m_workers = kWorkers;
        std::vector<std::unique_ptr<GatheringJob>> jobs;
        for (std::uint32_t index = 0; index < kWorkers; ++index) {
            jobs.push_back(std::make_unique<GatheringJob>(&gathering));
            ASSERT_EQ(pool.queueJob(jobs.back().get()), Zizuz::ZE_RESULT_NO_ERROR);
        }
        pool.kick();
        if (round == 3) {
            pool.terminate();
            EXPECT_EQ(pool.m_workers, nullptr);
        } else {
            // Not waited for through the pool, whose wait would run the
            // passes of workers still asleep.
            EXPECT_TRUE(waitUntil([&] { return gathering.m_arrived.load() == kWorkers; }));
            pool.waitForJob(jobs.back().get());
        }
        EXPECT_FALSE(gathering.m_timedOut.load());
        for (std::uint32_t index = 0; index < kWorkers; ++index) {
            EXPECT_EQ(jobs[index]->m_workerIndex, index) << "job " << index;
        }
    }
    EXPECT_EQ(pool.m_wakesOwed.load(), 0u);
}

// Runs once the gate job has been entered and the flag is set, so that the
// gate's worker is on its own slice before this job's worker can reach it.
class AfterGateJob : public CountingJob {
public:
    AfterGateJob(const GateJob* gate, const std::atomic<bool>* flag) : m_gate(gate), m_flag(flag) {}
    void execute(void* scratch, std::uint32_t scratchSize, std::uint32_t workerIndex) override {
        EXPECT_TRUE(m_gate->waitUntilEntered());
        EXPECT_TRUE(waitUntil([this] { return m_flag->load(); }));
        CountingJob::execute(scratch, scratchSize, workerIndex);
    }

    const GateJob* m_gate;
    const std::atomic<bool>* m_flag;
};

// A worker that steals leaves the last job of a slice to the pass of its own
// seat when that pass is under way and the thief has a later batch to start
// (the job stays with the processor that ran it the frame before); with
// nothing else to do it takes that job too, and it takes every job of a
// slice whose seat has not begun its pass over the batch.
TEST_F(WorkStealingPool, AThiefLeavesTheLastJobOfARunningSliceWhileItHasABatchToStart) {
    for (const bool nextBatchKicked : {true, false}) {
        SCOPED_TRACE(nextBatchKicked);
        PThreadPoolWorkStealing pool(2, 64);
        ASSERT_EQ(pool.initialize(), Zizuz::ZE_RESULT_NO_ERROR);
        // Slices [0, 3) and [3, 6): worker 0 is held on job 0 while worker 1
        // runs its own slice and then steals job 1 (two were left) and
        // perhaps job 2.
        GateJob gate;
        std::atomic<bool> released{false};
        auto first = makeJobs(2);
        AfterGateJob afterGate(&gate, &released);
        auto second = makeJobs(2);
        Zizuz::PThreadPoolJob* batch[] = {&gate, first[0].get(), first[1].get(), &afterGate, second[0].get(),
                                          second[1].get()};
        for (Zizuz::PThreadPoolJob* job : batch) {
            ASSERT_EQ(pool.queueJob(job), Zizuz::ZE_RESULT_NO_ERROR);
        }
        pool.kick();
        auto next = makeJobs(4);
        if (nextBatchKicked) {
            queueAll(pool, next);
            pool.kick();
        }
        released = true;
        // Worker 1's pass over the first batch is over once it gives its done signal.
        ASSERT_TRUE(waitUntil([&] { return pool.m_doneSemaphores[0].m_count.load() >= 1; }));
        EXPECT_EQ(first[0]->m_runs.load(), 1u);
        EXPECT_EQ(first[0]->m_workerIndex, 1u);
        EXPECT_EQ(afterGate.m_workerIndex, 1u);
        if (nextBatchKicked) {
            EXPECT_EQ(first[1]->m_runs.load(), 0u) << "the held worker's last job was stolen";
            // Worker 0 is still held in the first batch: its seat has not
            // begun the second, so worker 1 takes that slice whole.
            EXPECT_TRUE(waitUntil([&] { return runsOf(next) == std::vector<std::uint32_t>(4, 1); }));
            for (const auto& job : next) {
                EXPECT_EQ(job->m_workerIndex, 1u);
            }
            EXPECT_EQ(first[1]->m_runs.load(), 0u);
        } else {
            EXPECT_EQ(first[1]->m_runs.load(), 1u) << "an idle thief left the held worker's last job";
            EXPECT_EQ(first[1]->m_workerIndex, 1u);
        }
        gate.open();
        Zizuz::PThreadPoolJob* const last = nextBatchKicked ? static_cast<Zizuz::PThreadPoolJob*>(next.back().get()) : &gate;
        pool.waitForJob(last);
        EXPECT_EQ(first[1]->m_runs.load(), 1u);
        if (nextBatchKicked) {
            EXPECT_EQ(first[1]->m_workerIndex, 0u);
        }
        EXPECT_EQ(gate.m_runs.load(), 1u);
        pool.terminate();
    }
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
    // A job runs on a worker or, in a worker's seat, on the waiting thread:
    // either way with the scratch of the seat it ran in.
    for (const auto& job : jobs) {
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
    // The semaphores are made in the order done 0, done 1, finished 0,
    // finished 1, then each worker's start.
    for (std::int32_t succeeding = 0; succeeding < 6; ++succeeding) {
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
            EXPECT_EQ(pool.m_seats[1].m_start.m_created, false);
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
    // A worker holds batch 0 in its pass, so queueing into batch 2 must wait
    // on the done semaphore, which is broken meanwhile.
    GateJob first;
    ASSERT_EQ(pool.queueJob(&first), Zizuz::ZE_RESULT_NO_ERROR);
    pool.kick();
    ASSERT_TRUE(first.waitUntilEntered());
    ASSERT_TRUE(waitUntil([&] {
        const std::uint32_t past = (pool.m_seats[0].m_pass.load() == 1 ? 1u : 0u) + (pool.m_seats[1].m_pass.load() == 1 ? 1u : 0u);
        return past == 1;
    })) << "the other worker's pass over batch 0 gives its done signal while the handle works";
    Platform::WaitHandle done = pool.m_doneSemaphores[0].m_semaphore.m_handle;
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
    first.open();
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

// Workers that are never scheduled hold nothing up: the waiting thread runs
// their passes, in their seats, for waits on jobs and for queueing alike.
// Once they run again they take the start counts of those batches without
// running anything, and then do their own passes again.
TEST_F(WorkStealingPool, WaitingThreadRunsThePassesOfWorkersThatDoNotRun) {
    constexpr std::uint32_t kWorkers = 3;
    PThreadPoolWorkStealing pool(kWorkers, 8);
    ASSERT_EQ(pool.initialize(), Zizuz::ZE_RESULT_NO_ERROR);
    // While every worker is held in batch 0, the pool is given stand-in
    // seats: the workers keep their own records, so kicks no longer wake them.
    GateJob gates[kWorkers];
    for (GateJob& gate : gates) {
        ASSERT_EQ(pool.queueJob(&gate), Zizuz::ZE_RESULT_NO_ERROR);
    }
    pool.kick();
    for (GateJob& gate : gates) {
        ASSERT_TRUE(gate.waitUntilEntered());
    }
    Zizuz::PThreadPoolSeat* const ownSeats = pool.m_seats;
    auto standIns = std::make_unique<Zizuz::PThreadPoolSeat[]>(kWorkers);
    for (std::uint32_t seat = 0; seat < kWorkers; ++seat) {
        ASSERT_EQ(standIns[seat].m_start.m_semaphore.initialize(0, Zizuz::PSemaphore::kMaximumCount),
                  Zizuz::ZE_RESULT_NO_ERROR);
        standIns[seat].m_pass = 1;
    }
    pool.m_seats = standIns.get();
    for (GateJob& gate : gates) {
        gate.open();
    }

    const std::uint32_t caller = Zizuz::getCurrentThreadId();
    // 20 jobs through batches of 8: queueing waits for the batch two back.
    auto jobs = makeJobs(20);
    for (const auto& job : jobs) {
        pool.queueJobAndKickIfFull(job.get());
    }
    pool.waitForJob(jobs.back().get());
    EXPECT_EQ(runsOf(jobs), std::vector<std::uint32_t>(20, 1));
    std::vector<std::uint32_t> seatsUsed;
    for (const auto& job : jobs) {
        EXPECT_EQ(job->m_thread, caller);
        const auto offset = static_cast<unsigned char*>(job->m_scratch) - static_cast<unsigned char*>(pool.m_scratch);
        EXPECT_EQ(offset, static_cast<std::ptrdiff_t>(job->m_workerIndex * kTestScratchSize));
        seatsUsed.push_back(job->m_workerIndex);
    }
    // The first seat's pass over a batch takes every job of it.
    EXPECT_EQ(seatsUsed, std::vector<std::uint32_t>(20, 0));
    const std::uint32_t kicked = pool.m_batchSequence;
    ASSERT_EQ(kicked, 4u);
    for (std::uint32_t seat = 0; seat < kWorkers; ++seat) {
        EXPECT_EQ(standIns[seat].m_pass.load(), std::uint64_t{kicked}) << seat;
        EXPECT_EQ(ownSeats[seat].m_pass.load(), 1u) << "the workers' own pass over batch 0";
    }

    // The workers' own seats take the stand-ins' state and wake for the
    // three batches they missed.
    for (std::uint32_t seat = 0; seat < kWorkers; ++seat) {
        ownSeats[seat].m_pass = standIns[seat].m_pass.load();
    }
    pool.m_seats = ownSeats;
    for (std::uint32_t seat = 0; seat < kWorkers; ++seat) {
        ASSERT_EQ(ownSeats[seat].m_start.release(kicked - 1), Zizuz::ZE_RESULT_NO_ERROR);
        Zizuz::closeSyncHandle(&standIns[seat].m_start.m_semaphore.m_handle);
    }
    // Nobody waits now, so only the workers can run the next batch, each
    // seat's pass once.
    auto later = makeJobs(6);
    queueAll(pool, later);
    pool.kick();
    EXPECT_TRUE(waitUntil([&] {
        for (std::uint32_t seat = 0; seat < kWorkers; ++seat) {
            if (ownSeats[seat].m_pass.load() != kicked + 1) {
                return false;
            }
        }
        return true;
    }));
    EXPECT_EQ(runsOf(later), std::vector<std::uint32_t>(6, 1));
    for (const auto& job : later) {
        EXPECT_NE(job->m_thread, caller);
    }
    // Each pass of a worker's own gave one done signal, and the skipped
    // ones none: queueing two batches on takes exactly those.
    auto last = makeJobs(8);
    queueAll(pool, last);
    pool.kick();
    CountingJob after;
    ASSERT_EQ(pool.queueJob(&after), Zizuz::ZE_RESULT_NO_ERROR);
    pool.waitForJob(&after);
    EXPECT_EQ(runsOf(last), std::vector<std::uint32_t>(8, 1));
    EXPECT_EQ(after.m_runs, 1u);
    for (GateJob& gate : gates) {
        EXPECT_EQ(gate.m_runs, 1u);
    }
    pool.terminate();
}

// Marks its seat in use while it runs: two threads in one seat at once, or
// a job run twice or never, is counted as a fault.
class SeatJob : public Zizuz::PThreadPoolJob {
public:
    struct Seats {
        std::atomic<bool> m_busy[8] = {};
        std::atomic<std::uint32_t> m_faults{0};
        std::atomic<std::uint32_t> m_onCaller{0};
        std::uint32_t m_caller = 0;
    };

    void execute(void* scratch, std::uint32_t, std::uint32_t workerIndex) override {
        if (workerIndex >= 8 || m_seats->m_busy[workerIndex].exchange(true)) {
            m_seats->m_faults.fetch_add(1);
            return;
        }
        auto* mark = static_cast<std::uint64_t*>(scratch);
        *mark = m_mark;
        for (std::uint32_t step = 0; step < m_work; ++step) {
            m_sum += step ^ m_mark;
            if (step % 64 == 63) {
                std::this_thread::yield();
            }
        }
        if (*mark != m_mark) {
            m_seats->m_faults.fetch_add(1);
        }
        if (Zizuz::getCurrentThreadId() == m_seats->m_caller) {
            m_seats->m_onCaller.fetch_add(1);
        }
        m_seats->m_busy[workerIndex].store(false);
        m_runs.fetch_add(1);
    }

    Seats* m_seats = nullptr;
    std::uint64_t m_mark = 0;
    std::uint32_t m_work = 0;
    std::uint64_t m_sum = 0;
    std::atomic<std::uint32_t> m_runs{0};
};

// Sets the process onto the given processors for its lifetime; threads
// started meanwhile keep the mask.
class ProcessorMask {
public:
    explicit ProcessorMask(std::uint32_t processors) {
        m_saved = sched_getaffinity(0, sizeof m_previous, &m_previous) == 0;
        if (processors == 0 || !m_saved) {
            return;
        }
        cpu_set_t mask;
        CPU_ZERO(&mask);
        std::uint32_t chosen = 0;
        for (int cpu = 0; cpu < CPU_SETSIZE && chosen < processors; ++cpu) {
            if (CPU_ISSET(cpu, &m_previous)) {
                CPU_SET(cpu, &mask);
                ++chosen;
            }
        }
        (void)sched_setaffinity(0, sizeof mask, &mask);
    }
    ~ProcessorMask() {
        if (m_saved) {
            (void)sched_setaffinity(0, sizeof m_previous, &m_previous);
        }
    }
    ProcessorMask(const ProcessorMask&) = delete;
    ProcessorMask& operator=(const ProcessorMask&) = delete;

private:
    cpu_set_t m_previous;
    bool m_saved = false;
};

// Many batches of every size, on one processor (where the waiting thread
// runs most passes, and workers wake batches late) and on all of them;
// waits come from queueing into a full batch, from waits for the last job
// and for a job in the middle.
TEST_F(WorkStealingPool, WaitingThreadAndWorkersShareSeatsOneAtATime) {
    for (const std::uint32_t processors : {1u, 2u, 0u}) {
        SCOPED_TRACE(processors);
        ProcessorMask mask(processors);
        PThreadPoolWorkStealing pool(4, 32);
        ASSERT_EQ(pool.initialize(), Zizuz::ZE_RESULT_NO_ERROR);
        SeatJob::Seats seats;
        seats.m_caller = Zizuz::getCurrentThreadId();
        std::mt19937 random(processors + 7);
        std::uint32_t wrong = 0;
        for (std::uint32_t round = 0; round < 300; ++round) {
            std::vector<std::unique_ptr<SeatJob>> jobs(1 + random() % 100);
            for (std::size_t index = 0; index < jobs.size(); ++index) {
                jobs[index] = std::make_unique<SeatJob>();
                jobs[index]->m_seats = &seats;
                jobs[index]->m_mark = (std::uint64_t{round} << 16) | index;
                jobs[index]->m_work = random() % 4 == 0 ? 2000 : 50;
            }
            pool.kick();
            for (const auto& job : jobs) {
                pool.queueJobAndKickIfFull(job.get());
                if (random() % 16 == 0) {
                    pool.kick();
                }
            }
            pool.kick();
            pool.waitForJob(random() % 3 == 0 ? jobs[jobs.size() / 2].get() : jobs.back().get());
            pool.waitForJob(jobs.back().get());
            for (const auto& job : jobs) {
                wrong += job->m_runs.load() != 1 ? 1 : 0;
            }
        }
        EXPECT_EQ(wrong, 0u);
        EXPECT_EQ(seats.m_faults.load(), 0u);
        pool.terminate();
        std::printf("[          ] %u processors: %u jobs ran on the waiting thread\n", processors,
                    seats.m_onCaller.load());
    }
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
