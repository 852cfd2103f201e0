// The preprocess ring at the game's size (10 MiB) handing out 64-byte blocks,
// each released a fixed number of requests after it was handed out (the jobs
// of a frame still in flight; 0: at once). BM_RingLap: the processor time of
// a lap of requests, the cost of every request. BM_RingFullRequest: the
// processor time of the one request that first finds the ring full after a
// lap, where the finished blocks of the whole lap are taken back.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <deque>

#include "engine/rendering/preprocess_ring_buffer.h"

namespace {

using Zizuz::PPreprocessRingBuffer;
using Zizuz::PPreprocessRingBufferBlock;

constexpr std::uint32_t kRingBytes = 0xa00000;
constexpr std::uint32_t kRequestBytes = 48;
constexpr std::uint32_t kRequestsPerLap = kRingBytes / (kRequestBytes + PPreprocessRingBuffer::kHeaderSize);

class Ring {
public:
    // The lag is the benchmark's argument; without memory the benchmark is skipped.
    explicit Ring(benchmark::State& state)
        : m_lag(static_cast<std::size_t>(state.range(0))), m_memory(std::aligned_alloc(16, kRingBytes)) {
        m_ready = m_memory != nullptr && m_ring.setStorage(m_memory, kRingBytes) == Zizuz::ZE_RESULT_NO_ERROR;
        if (!m_ready) {
            state.SkipWithError("no storage");
        }
    }
    ~Ring() {
        drain();
        (void)m_ring.setStorage(nullptr, 0);
        std::free(m_memory);
    }
    bool ready() const { return m_ready; }
    // One request, released lag requests later; false when the ring refused it.
    bool request() {
        PPreprocessRingBufferBlock* block = m_ring.tryAllocate(kRequestBytes);
        if (block == nullptr) {
            return false;
        }
        m_inFlight.push_back(block);
        if (m_inFlight.size() > m_lag) {
            m_inFlight.front()->release();
            m_inFlight.pop_front();
        }
        return true;
    }
    // Every block released and taken back: the ring starts over at its beginning.
    void drain() {
        for (PPreprocessRingBufferBlock* block : m_inFlight) {
            block->release();
        }
        m_inFlight.clear();
        (void)m_ring.isEmpty();
    }

private:
    std::size_t m_lag;
    void* m_memory;
    bool m_ready = false;
    PPreprocessRingBuffer m_ring;
    std::deque<PPreprocessRingBufferBlock*> m_inFlight;
};

void BM_RingLap(benchmark::State& state) {
    Ring ring(state);
    if (!ring.ready()) {
        return;
    }
    for (auto _ : state) {
        for (std::uint32_t n = 0; n < kRequestsPerLap; ++n) {
            if (!ring.request()) {
                state.SkipWithError("the ring refused a request");
                return;
            }
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kRequestsPerLap);
}

void BM_RingFullRequest(benchmark::State& state) {
    Ring ring(state);
    if (!ring.ready()) {
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        ring.drain();
        bool handed = true;
        for (std::uint32_t n = 0; n < kRequestsPerLap && handed; ++n) {
            handed = ring.request();
        }
        state.ResumeTiming();
        handed = handed && ring.request();
        if (!handed) {
            state.SkipWithError("the ring refused a request");
            return;
        }
    }
}

BENCHMARK(BM_RingLap)->Arg(0)->Arg(256)->Arg(4096)->Unit(benchmark::kMillisecond)->Repetitions(7)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RingFullRequest)->Arg(0)->Arg(256)->Arg(4096)->Unit(benchmark::kMicrosecond)->Iterations(20)
    ->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
