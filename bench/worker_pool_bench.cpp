// Per-job cost of the work-stealing pool with one to eight workers: each
// iteration queues a batch of empty jobs or of 10 µs jobs, kicks it and waits
// for it. Prints the medians per job at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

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

template <class Job>
void runBatches(benchmark::State& state) {
    const auto workers = static_cast<std::uint32_t>(state.range(0));
    Zizuz::PThreadPoolWorkStealing pool(workers, kJobsPerBatch);
    if (pool.initialize() != Zizuz::ZE_RESULT_NO_ERROR) {
        state.SkipWithError("the pool did not start");
        return;
    }
    std::vector<Job> jobs(kJobsPerBatch);
    for (auto _ : state) {
        pool.kick();
        for (Job& job : jobs) {
            pool.queueJobAndKickIfFull(&job);
        }
        pool.kick();
        pool.waitForJob(&jobs.back());
    }
    pool.terminate();
    state.SetItemsProcessed(state.iterations() * kJobsPerBatch);
}

void BM_EmptyJobs(benchmark::State& state) {
    runBatches<EmptyJob>(state);
}

void BM_BusyJobs10us(benchmark::State& state) {
    runBatches<BusyJob>(state);
}

BENCHMARK(BM_EmptyJobs)->DenseRange(1, 8)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_BusyJobs10us)->DenseRange(1, 8)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime();

// Keeps the median batch time of each benchmark and worker count while the
// console shows all.
class MedianCollector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                const std::string& name = run.run_name.function_name;
                const int workers = std::stoi(run.run_name.args);
                m_batchNanoseconds[name][workers] =
                    run.GetAdjustedRealTime() * nanosecondsPerUnit(run.time_unit);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printPerJob() const {
        const double busy = std::chrono::duration<double, std::nano>(kBusyTime).count();
        std::printf("\nMedians per job (batches of %u jobs):\n", kJobsPerBatch);
        std::printf("  workers | empty: wall per job | 10 us jobs: wall per job, overhead per job (workers x wall - 10 us)\n");
        auto empty = m_batchNanoseconds.find("BM_EmptyJobs");
        auto busyRuns = m_batchNanoseconds.find("BM_BusyJobs10us");
        for (int workers = 1; workers <= 8; ++workers) {
            const double emptyWall = lookup(empty, workers) / kJobsPerBatch;
            const double busyWall = lookup(busyRuns, workers) / kJobsPerBatch;
            std::printf("  %7d | %10.0f ns        | %10.0f ns, %8.0f ns\n", workers, emptyWall, busyWall,
                        busyWall * workers - busy);
        }
    }

private:
    using Table = std::map<std::string, std::map<int, double>>;

    static double nanosecondsPerUnit(benchmark::TimeUnit unit) {
        switch (unit) {
            case benchmark::kSecond:
                return 1e9;
            case benchmark::kMillisecond:
                return 1e6;
            case benchmark::kMicrosecond:
                return 1e3;
            default:
                return 1.0;
        }
    }

    double lookup(Table::const_iterator entry, int workers) const {
        if (entry == m_batchNanoseconds.end()) {
            return 0.0;
        }
        auto found = entry->second.find(workers);
        return found != entry->second.end() ? found->second : 0.0;
    }

    Table m_batchNanoseconds;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    MedianCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    collector.printPerJob();
    benchmark::Shutdown();
    return 0;
}
