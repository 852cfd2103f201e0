// The per-update world-matrix pass over 10,000 and 100,000 scene nodes (four
// chains 250 deep, the rest one wide tree under a single root), on a pool of
// one worker, of eight and of every processor. Prints the medians and the
// speed-ups at the end, then times single passes over 100,000 nodes on one
// and on eight workers taken in turns (ZIZUZ_BENCH_PASSES rounds, 200 when
// unset, 0 for none): on a shared machine the load moves within seconds, so
// the two sides are measured side by side and given with their quickest
// pass and spread as well as the median, for a standing scene (the same
// matrices every pass) and a moving one (nearly every matrix changes), with
// the load averages around them. Pin it for steadier numbers with a
// processor for each of its ten threads (the main thread, the one-worker
// pool's worker and the eight workers): taskset -c 1-10 zizuz_bench_scene.
// On nine, one thread of the sleeping pool can still hold a processor the
// other pool's thread waits for. The one-worker pass still varies from run
// to run with where its worker lands (0.6 to 2 ms on a loaded machine).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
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
        m_root = &nodes[next];
        for (++next; next < count; ++next) {
            m_root->addChild(nodes[next]);
        }
        m_lastWorld = &worlds[count - 1];
    }

    // Moves the wide tree's root up or down, so every world matrix below it
    // changes in the next pass.
    void moveRoot(bool up) {
        m_rootHeight = up ? 0.5f : 0.0f;
        m_root->setLocalMatrix(Zizuz::PMatrix4(Zizuz::Math::Matrix4::translation(Zizuz::Math::Vector3(1, m_rootHeight, 0))));
    }

    Zizuz::PCluster m_cluster;
    Zizuz::PWorld m_world;
    Zizuz::PWorldMatrix* m_lastWorld = nullptr;
    PNode* m_root = nullptr;
    float m_rootHeight = 0.0f;
    bool m_ok = false;
};

std::uint32_t allWorkers() {
    return Platform::getProcessorCount();
}

// The engine's ring with memory of the bench's own for as long as it lives.
class RingStorage {
public:
    RingStorage() : m_memory(kRingBytes + 16) {
        void* start = reinterpret_cast<void*>((reinterpret_cast<std::uintptr_t>(m_memory.data()) + 15) & ~std::uintptr_t{15});
        m_ok = Zizuz::getPreprocessRingBuffer().setStorage(start, kRingBytes) == Zizuz::ZE_RESULT_NO_ERROR;
    }
    ~RingStorage() {
        if (m_ok) {
            Zizuz::getPreprocessRingBuffer().setStorage(nullptr, 0);
        }
    }
    RingStorage(const RingStorage&) = delete;
    RingStorage& operator=(const RingStorage&) = delete;

    bool m_ok = false;

private:
    std::vector<unsigned char> m_memory;
};

bool leafIsPlaced(const SceneOfNodes& scene) {
    const Zizuz::Math::Vector3 placed = scene.m_lastWorld->m_matrix.getTranslation();
    return placed.getX() == 2.0f && placed.getY() == scene.m_rootHeight;
}

// Arguments: node count, workers (0 stands for every processor).
void BM_UpdateWorldMatrices(benchmark::State& state) {
    const auto count = static_cast<std::uint32_t>(state.range(0));
    const std::uint32_t workers = state.range(1) == 0 ? allWorkers() : static_cast<std::uint32_t>(state.range(1));
    RingStorage ring;
    if (!ring.m_ok) {
        state.SkipWithError("the ring is busy");
        return;
    }
    auto scene = std::make_unique<SceneOfNodes>(count);
    Zizuz::PThreadPoolWorkStealing pool(workers, kJobCapacity);
    if (!scene->m_ok || pool.initialize() != Zizuz::ZE_RESULT_NO_ERROR) {
        state.SkipWithError("the scene or the pool could not be made");
        return;
    }
    for (auto _ : state) {
        Zizuz::PScene::updateWorldMatrices(scene->m_world, pool);
        benchmark::DoNotOptimize(scene->m_lastWorld->m_matrix);
    }
    if (!leafIsPlaced(*scene)) {
        state.SkipWithError("a wide-tree leaf did not get its world transform");
    }
    pool.terminate();
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["workers"] = workers;
}

BENCHMARK(BM_UpdateWorldMatrices)
    ->ArgsProduct({{10000, 100000}, {1, 8, 0}})
    ->Repetitions(9)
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

constexpr std::uint32_t kTurnNodes = 100000;
constexpr std::uint32_t kTurnWorkers = 8;
// Passes a side runs in each of its turns.
constexpr std::uint32_t kPassesPerTurn = 5;

std::uint32_t roundsAsked() {
    const char* rounds = std::getenv("ZIZUZ_BENCH_PASSES");
    return rounds != nullptr ? static_cast<std::uint32_t>(std::strtoul(rounds, nullptr, 10)) : 200;
}

// Microseconds of single passes, sorted.
struct PassTimes {
    std::vector<double> m_microseconds;

    double at(double fraction) const {
        return m_microseconds[static_cast<std::size_t>(fraction * static_cast<double>(m_microseconds.size() - 1))];
    }
};

// A standing scene recomputes the same matrices every pass; in a moving one
// the wide tree's root moves before each pass, so nearly every world matrix
// changes and is written.
bool timeTurn(SceneOfNodes& scene, Zizuz::PThreadPool& pool, bool moving, PassTimes& times) {
    for (std::uint32_t pass = 0; pass < kPassesPerTurn; ++pass) {
        if (moving) {
            scene.moveRoot(scene.m_rootHeight == 0.0f);
        }
        const auto start = std::chrono::steady_clock::now();
        Zizuz::PScene::updateWorldMatrices(scene.m_world, pool);
        const auto end = std::chrono::steady_clock::now();
        if (!leafIsPlaced(scene)) {
            return false;
        }
        scene.m_lastWorld->m_matrix.setTranslation(Zizuz::Math::Vector3(0, 0, 0));
        times.m_microseconds.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    return true;
}

void printTurnTable(const char* scene, PassTimes& onOne, PassTimes& onEight) {
    std::sort(onOne.m_microseconds.begin(), onOne.m_microseconds.end());
    std::sort(onEight.m_microseconds.begin(), onEight.m_microseconds.end());
    std::printf("\n%s: single passes over %u nodes in turns of %u, %zu each (microseconds):\n", scene, kTurnNodes,
                kPassesPerTurn, onOne.m_microseconds.size());
    std::printf("    workers |  quickest |  10th pct |    median |  90th pct | spread\n");
    for (const auto& [workers, times] : {std::pair<std::uint32_t, const PassTimes&>{1, onOne}, {kTurnWorkers, onEight}}) {
        std::printf("  %9u | %9.0f | %9.0f | %9.0f | %9.0f | %5.0f%%\n", workers, times.at(0.0), times.at(0.1),
                    times.at(0.5), times.at(0.9), 100.0 * (times.at(0.9) - times.at(0.1)) / times.at(0.5));
    }
    std::printf("  speed-up on %u workers: %.2fx of the medians, %.2fx of the quickest, %.2fx of the 10th percentiles\n",
                kTurnWorkers, onOne.at(0.5) / onEight.at(0.5), onOne.at(0.0) / onEight.at(0.0),
                onOne.at(0.1) / onEight.at(0.1));
}

// The machine's load averages, as the timed passes are taken beside them.
void printLoad(const char* when) {
    char line[128] = {};
    if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fgets(line, sizeof line, file) == nullptr) {
            line[0] = '\0';
        }
        std::fclose(file);
    }
    std::printf("Load %s: %s%s", when, line[0] != '\0' ? line : "unknown", line[0] != '\0' ? "" : "\n");
}

void printTurns() {
    const std::uint32_t rounds = roundsAsked();
    if (rounds == 0) {
        return;
    }
    std::printf("\n");
    printLoad("before the passes in turns");
    RingStorage ring;
    auto scene = std::make_unique<SceneOfNodes>(kTurnNodes);
    Zizuz::PThreadPoolWorkStealing one(1, kJobCapacity);
    Zizuz::PThreadPoolWorkStealing eight(kTurnWorkers, kJobCapacity);
    if (!ring.m_ok || !scene->m_ok || one.initialize() != Zizuz::ZE_RESULT_NO_ERROR ||
        eight.initialize() != Zizuz::ZE_RESULT_NO_ERROR) {
        std::printf("\nThe passes in turns could not be set up.\n");
        return;
    }
    PassTimes standing[2];
    PassTimes moving[2];
    bool placed = true;
    for (std::uint32_t round = 0; round < rounds && placed; ++round) {
        placed = timeTurn(*scene, one, false, standing[0]) && timeTurn(*scene, eight, false, standing[1]);
    }
    for (std::uint32_t round = 0; round < rounds && placed; ++round) {
        placed = timeTurn(*scene, one, true, moving[0]) && timeTurn(*scene, eight, true, moving[1]);
    }
    one.terminate();
    eight.terminate();
    printLoad("after them");
    if (!placed) {
        std::printf("\nA wide-tree leaf did not get its world transform in a timed pass.\n");
        return;
    }
    printTurnTable("Standing scene", standing[0], standing[1]);
    printTurnTable("Moving scene", moving[0], moving[1]);
}

void printSummary(const ZizuzBench::MedianReporter& reporter) {
    printSpeedUps(reporter);
    printTurns();
}

}  // namespace

int main(int argc, char** argv) {
    return ZizuzBench::runWithMedians(argc, argv, &printSummary);
}
