// The per-update world-matrix pass over 10,000 and 100,000 scene nodes (four
// chains 250 deep, the rest one wide tree under a single root), on a pool of
// one worker, of eight and of every processor, beside its baseline: a plain
// parallel loop on the same pool over the same nodes and world matrices that
// reads (and in a moving scene writes) the same bytes a node without the
// matrix arithmetic, which shows how far this machine lets that many bytes
// scale with the threads. Prints the medians and the speed-ups at the end,
// then times single passes over 100,000 nodes on one and on eight workers
// taken in turns (ZIZUZ_BENCH_PASSES rounds, 200 when unset, 0 for none): on
// a shared machine the load moves within seconds, so the sides are measured
// side by side and given with their quickest pass and spread as well as the
// median, for a standing scene (the same matrices every pass) and a moving
// one (nearly every matrix changes), with the load averages around them.
// Pin it for steadier numbers, for instance on nine processors at real-time
// priority: chrt -f 5 taskset -c 6-14 zizuz_bench_scene. Each turn begins
// once the other pool's threads have stopped polling and gone to sleep, so
// the main thread and the side's workers have the processors to themselves,
// and with one untimed pass that wakes the side's own threads: both sides
// are timed in the same state, running passes back to back.
// The one-worker pass still varies from run to run (0.5 to 2 ms): on the
// virtual machine this was written on, the processors fall into groups that
// share a cache (a line passes between two of a group in about 60 ns and
// between groups in about 330), and the host moves processors between the
// groups within seconds. A lone worker away from the thread that queues its
// thousand jobs, or from the cache the nodes were last read into, pays that
// distance for every job and every line; eight workers share it out.
#include <benchmark/benchmark.h>
#include <emmintrin.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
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
#include "platform/os/thread.h"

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
        m_nodes = nodes;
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
    PNode* m_nodes = nullptr;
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

// The baseline: the pass's memory traffic without its arithmetic, what the
// machine allows at a thread count. A plain parallel loop on the same pool
// over the same nodes and world matrices reads what the pass reads of each
// node (its parent and world-matrix links and its local matrix) and the 48
// bytes of its world matrix; in a moving scene it writes those 48 bytes back
// as they were, so it dirties the lines the pass stores. A few large jobs a
// worker keep the pool's own cost out of it.
constexpr std::uint32_t kPlainJobsPerWorker = 4;

class PlainLoopJob final : public Zizuz::PThreadPoolJob {
public:
    void execute(void*, std::uint32_t, std::uint32_t) override {
        __m128i fold = _mm_setzero_si128();
        for (std::uint32_t index = 0; index < m_count; ++index) {
            const PNode& node = m_nodes[index];
            fold = _mm_xor_si128(fold, _mm_set1_epi64x(reinterpret_cast<std::intptr_t>(node.m_parent)));
            auto* const held = reinterpret_cast<__m128i*>(node.m_worldMatrix->m_matrix.m_elements);
            const auto* const local = reinterpret_cast<const __m128i*>(node.m_localMatrix.m_elements);
            for (int column = 0; column < 4; ++column) {
                fold = _mm_xor_si128(fold, _mm_loadu_si128(local + column));
            }
            __m128i rows[3];
            for (int row = 0; row < 3; ++row) {
                rows[row] = _mm_loadu_si128(held + row);
                fold = _mm_xor_si128(fold, rows[row]);
            }
            if (m_write) {
                // Opaque to the compiler, so the stores of the values just read stay.
                asm volatile("" : "+x"(rows[0]), "+x"(rows[1]), "+x"(rows[2]));
                for (int row = 0; row < 3; ++row) {
                    _mm_storeu_si128(held + row, rows[row]);
                }
            }
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(m_fold), fold);
    }

    PNode* m_nodes = nullptr;
    std::uint32_t m_count = 0;
    bool m_write = false;
    std::uint64_t m_fold[2] = {};
};

// The plain loop's jobs over one scene for one pool, queued and kicked as
// one batch and waited for.
class PlainLoop {
public:
    PlainLoop(SceneOfNodes& scene, std::uint32_t count, std::uint32_t workers)
        : m_jobs(std::uint64_t{workers} * kPlainJobsPerWorker) {
        const std::uint32_t jobs = static_cast<std::uint32_t>(m_jobs.size());
        for (std::uint32_t job = 0; job < jobs; ++job) {
            const std::uint32_t first = static_cast<std::uint32_t>(std::uint64_t{job} * count / jobs);
            const std::uint32_t end = static_cast<std::uint32_t>(std::uint64_t{job + 1} * count / jobs);
            m_jobs[job].m_nodes = scene.m_nodes + first;
            m_jobs[job].m_count = end - first;
        }
    }

    void run(Zizuz::PThreadPool& pool, bool write) {
        for (PlainLoopJob& job : m_jobs) {
            job.m_write = write;
            pool.queueJobAndKickIfFull(&job);
        }
        pool.waitForJob(&m_jobs.back());
    }

private:
    std::vector<PlainLoopJob> m_jobs;
};

bool leafIsPlaced(const SceneOfNodes& scene) {
    const Zizuz::Math::Vector3 placed = scene.m_lastWorld->m_matrix.getTranslation();
    return placed.getX() == 2.0f && placed.getY() == scene.m_rootHeight;
}

// Arguments: node count, workers (0 stands for every processor). The pass,
// or its baseline on a standing scene (it reads only).
void timePasses(benchmark::State& state, bool plain) {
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
    PlainLoop loop(*scene, count, workers);
    // Both sides read matrices placed by a pass.
    Zizuz::PScene::updateWorldMatrices(scene->m_world, pool);
    for (auto _ : state) {
        if (plain) {
            loop.run(pool, false);
        } else {
            Zizuz::PScene::updateWorldMatrices(scene->m_world, pool);
        }
        benchmark::DoNotOptimize(scene->m_lastWorld->m_matrix);
    }
    if (!leafIsPlaced(*scene)) {
        state.SkipWithError("a wide-tree leaf did not get its world transform");
    }
    pool.terminate();
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["workers"] = workers;
}

void BM_UpdateWorldMatrices(benchmark::State& state) {
    timePasses(state, false);
}

void BM_PlainLoop(benchmark::State& state) {
    timePasses(state, true);
}

void nodeCountsAndWorkers(benchmark::internal::Benchmark* benchmark) {
    benchmark->ArgsProduct({{10000, 100000}, {1, 8, 0}})
        ->Repetitions(9)
        ->ReportAggregatesOnly(true)
        ->UseRealTime()
        ->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_UpdateWorldMatrices)->Apply(nodeCountsAndWorkers);
BENCHMARK(BM_PlainLoop)->Apply(nodeCountsAndWorkers);

// One worker against eight and all per node count, for the pass and for its
// baseline, and the pass against the baseline.
void printSpeedUps(const ZizuzBench::MedianReporter& reporter) {
    // Microseconds by benchmark, node count and worker setting, from the
    // arguments "nodes/workers".
    std::map<std::string, std::map<int, std::map<int, double>>> microseconds;
    for (const auto& [key, nanoseconds] : reporter.medians()) {
        int nodes = 0;
        int workers = 0;
        if (std::sscanf(key.args.c_str(), "%d/%d", &nodes, &workers) == 2) {
            microseconds[key.function][nodes][workers] = nanoseconds / 1e3;
        }
    }
    const auto& pass = microseconds["BM_UpdateWorldMatrices"];
    const auto& plain = microseconds["BM_PlainLoop"];
    std::printf("\nMedian times (%u chains %u deep, the rest one wide tree; all = %u workers):\n", kChains, kChainDepth,
                allWorkers());
    std::printf("    nodes |       |   1 worker |  8 workers | speed-up | all workers | speed-up\n");
    for (const auto& [name, byNodes] : {std::pair<const char*, const std::map<int, std::map<int, double>>&>{"pass", pass},
                                        {"plain", plain}}) {
        for (const auto& [nodes, byWorkers] : byNodes) {
            auto one = byWorkers.find(1);
            auto eight = byWorkers.find(8);
            auto all = byWorkers.find(0);
            if (one == byWorkers.end() || eight == byWorkers.end() || all == byWorkers.end() || eight->second <= 0.0 ||
                all->second <= 0.0) {
                continue;
            }
            std::printf("  %7d | %5s | %8.0f us | %8.0f us | %7.2fx | %8.0f us | %7.2fx\n", nodes, name, one->second,
                        eight->second, one->second / eight->second, all->second, one->second / all->second);
        }
    }
    for (const auto& [nodes, byWorkers] : pass) {
        const auto plainOfNodes = plain.find(nodes);
        if (plainOfNodes == plain.end()) {
            continue;
        }
        std::printf("  %7d nodes, the pass against the plain loop:", nodes);
        const char* separator = "";
        for (const auto& [workers, time] : byWorkers) {
            const auto baseline = plainOfNodes->second.find(workers);
            if (baseline != plainOfNodes->second.end() && baseline->second > 0.0) {
                std::printf("%s %.2fx on %u", separator, time / baseline->second, workers == 0 ? allWorkers() : workers);
                separator = ",";
            }
        }
        std::printf("\n");
    }
}

constexpr std::uint32_t kTurnNodes = 100000;
constexpr std::uint32_t kTurnWorkers = 8;
// Passes a side runs in each of its turns.
constexpr std::uint32_t kPassesPerTurn = 5;
// A pool's threads poll for half a millisecond after their last batch before
// they sleep; a turn waits longer than that after the other side's, so those
// threads hold no processor the side's own threads need (on nine processors
// one of them shared a processor with the pass it timed).
constexpr std::uint32_t kSettleMilliseconds = 2;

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

// One turn of a side: once the other side's threads sleep, one untimed pass
// that wakes this side's threads (asleep since their last turn, their first
// batch would pay the wakes through the kernel), then its passes, each timed
// alone; false when a pass of the world-matrix pass did not place the wide
// tree's last leaf.
bool timeTurn(const std::function<bool()>& pass, PassTimes& times) {
    Platform::sleepMilliseconds(kSettleMilliseconds);
    if (!pass()) {
        return false;
    }
    for (std::uint32_t turn = 0; turn < kPassesPerTurn; ++turn) {
        const auto start = std::chrono::steady_clock::now();
        const bool placed = pass();
        const auto end = std::chrono::steady_clock::now();
        if (!placed) {
            return false;
        }
        times.m_microseconds.push_back(std::chrono::duration<double, std::micro>(end - start).count());
    }
    return true;
}

// A standing scene recomputes the same matrices every pass; in a moving one
// the wide tree's root moves before each pass, so nearly every world matrix
// changes and is written. The last leaf's matrix is cleared after each pass,
// so the next pass has to place it again.
bool runPass(SceneOfNodes& scene, Zizuz::PThreadPool& pool, bool moving) {
    if (moving) {
        scene.moveRoot(scene.m_rootHeight == 0.0f);
    }
    Zizuz::PScene::updateWorldMatrices(scene.m_world, pool);
    const bool placed = leafIsPlaced(scene);
    scene.m_lastWorld->m_matrix.setTranslation(Zizuz::Math::Vector3(0, 0, 0));
    return placed;
}

void sortTimes(PassTimes& times) {
    std::sort(times.m_microseconds.begin(), times.m_microseconds.end());
}

void printTurnTable(const char* scene, PassTimes (&times)[2][2]) {
    for (auto& side : times) {
        sortTimes(side[0]);
        sortTimes(side[1]);
    }
    std::printf("\n%s: single passes over %u nodes in turns of %u, %zu each (microseconds):\n", scene, kTurnNodes,
                kPassesPerTurn, times[0][0].m_microseconds.size());
    std::printf("          | workers |  quickest |  10th pct |    median |  90th pct | spread\n");
    const char* const names[2] = {"pass", "plain"};
    for (std::uint32_t side = 0; side < 2; ++side) {
        for (std::uint32_t pool = 0; pool < 2; ++pool) {
            const PassTimes& of = times[side][pool];
            std::printf("  %7s | %7u | %9.0f | %9.0f | %9.0f | %9.0f | %5.0f%%\n", names[side],
                        pool == 0 ? 1 : kTurnWorkers, of.at(0.0), of.at(0.1), of.at(0.5), of.at(0.9),
                        100.0 * (of.at(0.9) - of.at(0.1)) / of.at(0.5));
        }
    }
    for (std::uint32_t side = 0; side < 2; ++side) {
        const PassTimes& one = times[side][0];
        const PassTimes& eight = times[side][1];
        std::printf("  %s, speed-up on %u workers: %.2fx of the medians, %.2fx of the quickest, %.2fx of the 10th "
                    "percentiles\n",
                    names[side], kTurnWorkers, one.at(0.5) / eight.at(0.5), one.at(0.0) / eight.at(0.0),
                    one.at(0.1) / eight.at(0.1));
    }
    std::printf("  the pass against the plain loop (medians): %.2fx on 1 worker, %.2fx on %u\n",
                times[0][0].at(0.5) / times[1][0].at(0.5), times[0][1].at(0.5) / times[1][1].at(0.5), kTurnWorkers);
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
    PlainLoop plainOnOne(*scene, kTurnNodes, 1);
    PlainLoop plainOnEight(*scene, kTurnNodes, kTurnWorkers);
    // By scene: [pass or plain loop][one worker or eight].
    PassTimes standing[2][2];
    PassTimes moving[2][2];
    bool placed = true;
    for (const bool move : {false, true}) {
        PassTimes(&times)[2][2] = move ? moving : standing;
        const std::function<bool()> sides[2][2] = {
            {[&] { return runPass(*scene, one, move); }, [&] { return runPass(*scene, eight, move); }},
            {[&] { return plainOnOne.run(one, move), true; }, [&] { return plainOnEight.run(eight, move), true; }}};
        for (std::uint32_t round = 0; round < rounds && placed; ++round) {
            for (std::uint32_t side = 0; side < 2 && placed; ++side) {
                placed = timeTurn(sides[side][0], times[side][0]) && timeTurn(sides[side][1], times[side][1]);
            }
        }
    }
    one.terminate();
    eight.terminate();
    printLoad("after them");
    if (!placed) {
        std::printf("\nA wide-tree leaf did not get its world transform in a timed pass.\n");
        return;
    }
    printTurnTable("Standing scene", standing);
    printTurnTable("Moving scene", moving);
}

void printSummary(const ZizuzBench::MedianReporter& reporter) {
    printSpeedUps(reporter);
    printTurns();
}

}  // namespace

int main(int argc, char** argv) {
    return ZizuzBench::runWithMedians(argc, argv, &printSummary);
}
