// The engine heap's arena algorithm against the system allocator on one mixed
// sequence of small allocations and frees, on one thread and on four sharing
// one heap. Prints the ratio of the median times at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/core/heap.h"
#include "engine/core/memory.h"

namespace {

constexpr std::uint32_t kSlots = 1024;
constexpr std::uint32_t kStepsPerIteration = 4096;
constexpr std::uint64_t kArenaSize = 64ull << 20;

// Each step visits a slot: a slot holding a block frees it, an empty one
// allocates the step's size (mostly up to 256 bytes, some up to 2 KiB).
struct Sequence {
    std::vector<std::uint32_t> m_slot;
    std::vector<std::uint32_t> m_size;
};

const Sequence& sequence() {
    static const Sequence steps = [] {
        Sequence made;
        std::mt19937 random(42);
        for (std::uint32_t step = 0; step < kStepsPerIteration; ++step) {
            made.m_slot.push_back(random() % kSlots);
            std::uint32_t pick = random() % 100;
            made.m_size.push_back(pick < 70 ? 8 + random() % 249 : pick < 95 ? 257 + random() % 768 : 1025 + random() % 1024);
        }
        return made;
    }();
    return steps;
}

// One arena shared by every thread; a block kept for the whole run stops the
// heap from returning its arena whenever a run frees everything.
Zizuz::PHeap& engineHeap() {
    static Zizuz::PHeap heap(kArenaSize, Zizuz::kVirtualMemoryArenaSource);
    static void* keep = heap.allocate(16);
    benchmark::DoNotOptimize(keep);
    return heap;
}

struct EngineHeap {
    void* allocate(std::uint64_t size) { return engineHeap().allocate(size); }
    void free(void* data) { engineHeap().free(data); }
};

struct SystemAllocator {
    void* allocate(std::uint64_t size) { return std::malloc(size); }
    void free(void* data) { std::free(data); }
};

template <class Allocator>
void runSequence(benchmark::State& state) {
    Allocator allocator;
    const Sequence& steps = sequence();
    std::vector<void*> slots(kSlots, nullptr);
    for (auto _ : state) {
        for (std::uint32_t step = 0; step < kStepsPerIteration; ++step) {
            void*& slot = slots[steps.m_slot[step]];
            if (slot != nullptr) {
                allocator.free(slot);
                slot = nullptr;
            } else {
                slot = allocator.allocate(steps.m_size[step]);
                if (slot == nullptr) {
                    state.SkipWithError("allocation failed");
                    return;
                }
                *static_cast<volatile unsigned char*>(slot) = 1;
            }
        }
    }
    for (void* slot : slots) {
        allocator.free(slot);
    }
    state.SetItemsProcessed(state.iterations() * kStepsPerIteration);
}

void BM_EngineHeap(benchmark::State& state) {
    runSequence<EngineHeap>(state);
}

void BM_SystemMalloc(benchmark::State& state) {
    runSequence<SystemAllocator>(state);
}

BENCHMARK(BM_EngineHeap)->Threads(1)->Threads(4)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();
BENCHMARK(BM_SystemMalloc)->Threads(1)->Threads(4)->Repetitions(9)->ReportAggregatesOnly(true)->UseRealTime();

// Keeps the median of each benchmark and thread count while the console shows all.
class MedianCollector : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                m_medians[run.run_name.function_name][run.threads] = run.GetAdjustedRealTime();
                m_unit = benchmark::GetTimeUnitString(run.time_unit);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios() const {
        auto engine = m_medians.find("BM_EngineHeap");
        auto system = m_medians.find("BM_SystemMalloc");
        if (engine == m_medians.end() || system == m_medians.end()) {
            return;
        }
        std::printf("\nMedian real time per iteration of %u steps:\n", kStepsPerIteration);
        for (const auto& [threads, engineTime] : engine->second) {
            auto other = system->second.find(threads);
            if (other == system->second.end() || other->second <= 0) {
                continue;
            }
            std::printf("  %d thread%s: engine heap %.0f %s, malloc/free %.0f %s, engine / system = %.2f\n", threads,
                        threads == 1 ? "" : "s", engineTime, m_unit.c_str(), other->second, m_unit.c_str(),
                        engineTime / other->second);
        }
    }

private:
    std::map<std::string, std::map<int, double>> m_medians;
    std::string m_unit;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    std::printf("Measured: the engine heap's arena algorithm (one PHeap over a reserved %llu MiB region, one lock)\n"
                "against malloc/free. The process-wide heap of this build %s.\n\n",
                static_cast<unsigned long long>(kArenaSize >> 20),
                Zizuz::kHeapUsesSystemAllocator ? "hands out system-allocator blocks (checked build), so it is not what was measured"
                                                : "is this algorithm over a 1.5 GiB arena");
    MedianCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    collector.printRatios();
    benchmark::Shutdown();
    return 0;
}
