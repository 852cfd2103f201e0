// Loading a writer-made cluster of 100,000 small objects with pointer
// fix-ups from memory, against a memcpy of the same bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/serialization/cluster_reader.h"
#include "engine/serialization/memory_stream.h"
#include "tests/engine/core/heap_anchor.h"
#include "tests/tools/cluster/sample_clusters.h"

namespace {

constexpr std::uint32_t kObjects = 50000;  // two lists: 100,000 objects

const std::vector<std::uint8_t>& clusterBytes() {
    static const std::vector<std::uint8_t> bytes =
        ZizuzTest::makeLargeCluster(kObjects).write(ZizuzTools::ByteOrder::kLittle);
    return bytes;
}

void loadCluster(benchmark::State& state) {
    const std::vector<std::uint8_t>& bytes = clusterBytes();
    // A running program always holds engine memory; an emptied heap would give
    // its arena back and every load would pay for fresh pages.
    ZizuzTest::HeapAnchor anchor;
    for (auto _ : state) {
        auto* cluster = new Zizuz::PCluster;
        Zizuz::PSerialization::PStreamReaderMemory stream(bytes.data(), bytes.size());
        benchmark::DoNotOptimize(Zizuz::PSerialization::readCluster(stream, *cluster));
        // Releasing the objects is not part of the load the copy is compared with.
        state.PauseTiming();
        delete cluster;
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * 2 * kObjects));
}
BENCHMARK(loadCluster)->Unit(benchmark::kMillisecond);

void copyClusterBytes(benchmark::State& state) {
    const std::vector<std::uint8_t>& bytes = clusterBytes();
    std::vector<std::uint8_t> copy(bytes.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(copyClusterBytes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
