// The engine heap's arena algorithm against the system allocator on one mixed
// sequence of small allocations and frees, on one thread and on four sharing
// one heap. Prints the ratio of the median times at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "bench/median_reporter.h"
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

// Engine heap against malloc/free per thread count.
void printRatios(const ZizuzBench::MedianReporter& reporter) {
    bool headed = false;
    for (const auto& [key, engineTime] : reporter.medians()) {
        const double systemTime = reporter.nanoseconds("BM_SystemMalloc", key.args, key.threads);
        if (key.function != "BM_EngineHeap" || systemTime <= 0) {
            continue;
        }
        if (!headed) {
            std::printf("\nMedian real time per iteration of %u steps:\n", kStepsPerIteration);
            headed = true;
        }
        std::printf("  %d thread%s: engine heap %.0f ns, malloc/free %.0f ns, engine / system = %.2f\n", key.threads,
                    key.threads == 1 ? "" : "s", engineTime, systemTime, engineTime / systemTime);
    }
}

}  // namespace

int main(int argc, char** argv) {
    char introduction[512];
    std::snprintf(introduction, sizeof(introduction),
                  "Measured: the engine heap's arena algorithm (one PHeap over a reserved %llu MiB region, one lock)\n"
                  "against malloc/free. The process-wide heap of this build %s.\n\n",
                  static_cast<unsigned long long>(kArenaSize >> 20),
                  Zizuz::kHeapUsesSystemAllocator
                      ? "hands out system-allocator blocks (checked build), so it is not what was measured"
                      : "is this algorithm over a 1.5 GiB arena");
    return ZizuzBench::runWithMedians(argc, argv, &printRatios, introduction);
}
