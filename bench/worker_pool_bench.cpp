// Per-job cost of the work-stealing pool with one to eight workers: each
// iteration queues a batch of empty jobs or of 10 µs jobs, kicks it and waits
// for it; and the round trip of a batch of eight empty jobs, the most the
// animation world update starts at once (its kick, the workers' pick-up and
// the wait for the last job). Prints the medians at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/core/worker_pool_work_stealing.h"

namespace {

constexpr std::uint32_t kJobsPerBatch = 1024;
constexpr auto kBusyTime = std::chrono::microseconds(10);

class EmptyJob : public Zizuz::PThreadPoolJob {
public:
    void execute(void*, std::uint32_t, std::uint32_t) override {}
};

// Spins for kBusyTime, as a short job that neither sleeps nor allocates does.
class BusyJob : public Zizuz::PThreadPoolJob {
public:
    void execute(void*, std::uint32_t, std::uint32_t) override {
        const auto until = std::chrono::steady_clock::now() + kBusyTime;
        while (std::chrono::steady_clock::now() < until) {
        }
    }
};

constexpr std::uint32_t kSmallBatch = 8;

template <class Job>
void runBatches(benchmark::State& state, std::uint32_t jobsPerBatch = kJobsPerBatch) {
    const auto workers = static_cast<std::uint32_t>(state.range(0));
    Zizuz::PThreadPoolWorkStealing pool(workers, kJobsPerBatch);
    if (pool.initialize() != Zizuz::ZE_RESULT_NO_ERROR) {
        state.SkipWithError("the pool did not start");
        return;
    }
    std::vector<Job> jobs(jobsPerBatch);
    for (auto _ : state) {
        pool.kick();
        for (Job& job : jobs) {
            pool.queueJobAndKickIfFull(&job);
        }
        pool.kick();
        pool.waitForJob(&jobs.back());
    }
    pool.terminate();
    state.SetItemsProcessed(state.iterations() * jobsPerBatch);
}

void BM_EmptyJobs(benchmark::State& state) {
    runBatches<EmptyJob>(state);
}

void BM_BusyJobs10us(benchmark::State& state) {
    runBatches<BusyJob>(state);
}

void BM_EightEmptyJobs(benchmark::State& state) {
    runBatches<EmptyJob>(state, kSmallBatch);
}

BENCHMARK(BM_EmptyJobs)->DenseRange(1, 8)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_BusyJobs10us)->DenseRange(1, 8)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_EightEmptyJobs)->DenseRange(1, 8)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

// Wall time and overhead per job for each worker count.
void printPerJob(const ZizuzBench::MedianReporter& reporter) {
    const double busy = std::chrono::duration<double, std::nano>(kBusyTime).count();
    std::printf("\nMedians per job (batches of %u jobs):\n", kJobsPerBatch);
    std::printf("  workers | empty: wall per job | 10 us jobs: wall per job, overhead per job (workers x wall - 10 us)\n");
    for (int workers = 1; workers <= 8; ++workers) {
        const std::string args = std::to_string(workers);
        const double emptyWall = reporter.nanoseconds("BM_EmptyJobs", args) / kJobsPerBatch;
        const double busyWall = reporter.nanoseconds("BM_BusyJobs10us", args) / kJobsPerBatch;
        std::printf("  %7d | %10.0f ns        | %10.0f ns, %8.0f ns\n", workers, emptyWall, busyWall,
                    busyWall * workers - busy);
    }
    std::printf("Median round trip of a batch of %u empty jobs:\n", kSmallBatch);
    for (int workers = 1; workers <= 8; ++workers) {
        std::printf("  %7d workers: %8.0f ns\n", workers,
                    reporter.nanoseconds("BM_EightEmptyJobs", std::to_string(workers)));
    }
}

}  // namespace

int main(int argc, char** argv) {
    return ZizuzBench::runWithMedians(argc, argv, &printPerJob);
}
