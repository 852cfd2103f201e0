// The preprocess ring at the game's size (10 MiB) handing out 64-byte blocks
// lap after lap, each block released a fixed number of requests after it was
// handed out (the jobs of a frame still in flight; 0: at once). Reports the
// time a lap and, as "slowest_us", the slowest single request of the median
// lap, where a walk over the finished headers shows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <vector>

#include "engine/rendering/preprocess_ring_buffer.h"

namespace {

using Zizuz::PPreprocessRingBuffer;
using Zizuz::PPreprocessRingBufferBlock;

constexpr std::uint32_t kRingBytes = 0xa00000;
constexpr std::uint32_t kRequestBytes = 48;
constexpr std::uint32_t kRequestsPerLap = kRingBytes / (kRequestBytes + PPreprocessRingBuffer::kHeaderSize);

void BM_RingLap(benchmark::State& state) {
    const auto lag = static_cast<std::size_t>(state.range(0));
    void* memory = std::aligned_alloc(16, kRingBytes);
    PPreprocessRingBuffer ring;
    if (ring.setStorage(memory, kRingBytes) != Zizuz::ZE_RESULT_NO_ERROR) {
        state.SkipWithError("no storage");
        std::free(memory);
        return;
    }
    std::deque<PPreprocessRingBufferBlock*> inFlight;
    std::vector<double> slowestOfLaps;
    for (auto _ : state) {
        double slowest = 0.0;
        for (std::uint32_t request = 0; request < kRequestsPerLap; ++request) {
            const auto start = std::chrono::steady_clock::now();
            PPreprocessRingBufferBlock* block = ring.tryAllocate(kRequestBytes);
            const std::chrono::duration<double, std::micro> took = std::chrono::steady_clock::now() - start;
            slowest = std::max(slowest, took.count());
            if (block == nullptr) {
                state.SkipWithError("the ring refused a request");
                break;
            }
            inFlight.push_back(block);
            if (inFlight.size() > lag) {
                inFlight.front()->release();
                inFlight.pop_front();
            }
        }
        slowestOfLaps.push_back(slowest);
    }
    for (PPreprocessRingBufferBlock* block : inFlight) {
        block->release();
    }
    (void)ring.isEmpty();
    (void)ring.setStorage(nullptr, 0);
    std::free(memory);
    if (!slowestOfLaps.empty()) {
        std::nth_element(slowestOfLaps.begin(), slowestOfLaps.begin() + slowestOfLaps.size() / 2, slowestOfLaps.end());
        state.counters["slowest_us"] = slowestOfLaps[slowestOfLaps.size() / 2];
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRequestsPerLap);
}

BENCHMARK(BM_RingLap)->Arg(0)->Arg(256)->Arg(4096)->Unit(benchmark::kMillisecond)->Repetitions(7)
    ->ReportAggregatesOnly(true)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
