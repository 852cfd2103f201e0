// The per-update world-matrix pass over 10,000 and 100,000 scene nodes (four
// chains 250 deep, the rest one wide tree under a single root), on a pool of
// one worker, of eight and of every processor. Prints the medians and the
// speed-ups at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/core/cluster.h"
#include "engine/core/object_model.h"
#include "engine/core/world.h"
#include "engine/core/worker_pool_work_stealing.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/scene/node.h"
#include "engine/scene/world_matrix_update.h"
#include "engine/serialization/world_matrix.h"
#include "platform/os/process.h"

namespace {

using Zizuz::PScene::PNode;

constexpr std::uint32_t kChains = 4;
constexpr std::uint32_t kChainDepth = 250;
constexpr std::uint32_t kJobCapacity = 2048;
constexpr std::uint32_t kRingBytes = 256 * 1024;

void startObjectModel() {
    static const bool started = [] {
        Zizuz::initializeObjectModelClasses();
        Zizuz::PClassDescriptor* classes[] = {Zizuz::PWorldMatrix::getStaticClassDescriptor(),
                                              PNode::getStaticClassDescriptor()};
        Zizuz::initializeClasses(classes);
        return Zizuz::finishTypeSystem() == Zizuz::ZE_RESULT_NO_ERROR;
    }();
    (void)started;
}

// The nodes of one benchmark in a cluster of a world, each driving its own
// world-matrix object and one step along x from its parent.
struct SceneOfNodes {
    explicit SceneOfNodes(std::uint32_t count) {
        startObjectModel();
        m_ok = m_world.prepareClassEntries() == Zizuz::ZE_RESULT_NO_ERROR;
        m_world.addCluster(&m_cluster);
        auto* nodes = static_cast<PNode*>(m_cluster.create(count, PNode::getStaticClassDescriptor(), 0));
        auto* worlds = static_cast<Zizuz::PWorldMatrix*>(
            m_cluster.create(count, Zizuz::PWorldMatrix::getStaticClassDescriptor(), 0));
        m_ok = m_ok && nodes != nullptr && worlds != nullptr;
        if (!m_ok) {
            return;
        }
        const Zizuz::PMatrix4 step(Zizuz::Math::Matrix4::translation(Zizuz::Math::Vector3(1, 0, 0)));
        for (std::uint32_t index = 0; index < count; ++index) {
            nodes[index].setLocalMatrix(step);
            nodes[index].setLocalToWorldMatrix(&worlds[index]);
        }
        std::uint32_t next = 0;
        for (std::uint32_t chain = 0; chain < kChains; ++chain, ++next) {
            for (std::uint32_t depth = 1; depth < kChainDepth; ++depth, ++next) {
                nodes[next].addChild(nodes[next + 1]);
            }
        }
        PNode& root = nodes[next];
        for (++next; next < count; ++next) {
            root.addChild(nodes[next]);
        }
        m_lastWorld = &worlds[count - 1];
    }

    Zizuz::PCluster m_cluster;
    Zizuz::PWorld m_world;
    Zizuz::PWorldMatrix* m_lastWorld = nullptr;
    bool m_ok = false;
};

std::uint32_t allWorkers() {
    return Platform::getProcessorCount();
}

// Arguments: node count, workers (0 stands for every processor).
void BM_UpdateWorldMatrices(benchmark::State& state) {
    const auto count = static_cast<std::uint32_t>(state.range(0));
    const std::uint32_t workers = state.range(1) == 0 ? allWorkers() : static_cast<std::uint32_t>(state.range(1));
    std::vector<unsigned char> ringMemory(kRingBytes + 16);
    void* ringStart = reinterpret_cast<void*>((reinterpret_cast<std::uintptr_t>(ringMemory.data()) + 15) & ~std::uintptr_t{15});
    Zizuz::PPreprocessRingBuffer& ring = Zizuz::getPreprocessRingBuffer();
    if (ring.setStorage(ringStart, kRingBytes) != Zizuz::ZE_RESULT_NO_ERROR) {
        state.SkipWithError("the ring is busy");
        return;
    }
    auto scene = std::make_unique<SceneOfNodes>(count);
    Zizuz::PThreadPoolWorkStealing pool(workers, kJobCapacity);
    if (!scene->m_ok || pool.initialize() != Zizuz::ZE_RESULT_NO_ERROR) {
        state.SkipWithError("the scene or the pool could not be made");
        ring.setStorage(nullptr, 0);
        return;
    }
    for (auto _ : state) {
        Zizuz::PScene::updateWorldMatrices(scene->m_world, pool);
        benchmark::DoNotOptimize(scene->m_lastWorld->m_matrix);
    }
    if (scene->m_lastWorld->m_matrix.getTranslation().getX() != 2.0f) {
        state.SkipWithError("a wide-tree leaf did not get its world transform");
    }
    pool.terminate();
    ring.setStorage(nullptr, 0);
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["workers"] = workers;
}

BENCHMARK(BM_UpdateWorldMatrices)
    ->ArgsProduct({{10000, 100000}, {1, 8, 0}})
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// One worker against all per node count.
void printSpeedUps(const ZizuzBench::MedianReporter& reporter) {
    // Microseconds by node count and worker setting, from the arguments "nodes/workers".
    std::map<int, std::map<int, double>> microseconds;
    for (const auto& [key, nanoseconds] : reporter.medians()) {
        int nodes = 0;
        int workers = 0;
        if (std::sscanf(key.args.c_str(), "%d/%d", &nodes, &workers) == 2) {
            microseconds[nodes][workers] = nanoseconds / 1e3;
        }
    }
    std::printf("\nMedian pass times (%u chains %u deep, the rest one wide tree; all = %u workers):\n", kChains,
                kChainDepth, allWorkers());
    std::printf("    nodes |   1 worker |  8 workers | speed-up | all workers | speed-up\n");
    for (const auto& [nodes, byWorkers] : microseconds) {
        auto one = byWorkers.find(1);
        auto eight = byWorkers.find(8);
        auto all = byWorkers.find(0);
        if (one == byWorkers.end() || eight == byWorkers.end() || all == byWorkers.end() || eight->second <= 0.0 ||
            all->second <= 0.0) {
            continue;
        }
        std::printf("  %7d | %8.0f us | %8.0f us | %7.2fx | %8.0f us | %7.2fx\n", nodes, one->second, eight->second,
                    one->second / eight->second, all->second, one->second / all->second);
    }
}

}  // namespace

int main(int argc, char** argv) {
    return ZizuzBench::runWithMedians(argc, argv, &printSpeedUps);
}
