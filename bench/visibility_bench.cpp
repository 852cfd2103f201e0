// Culling and sorting 100,000 mesh-instance bounds: the collector on all
// workers and on one, against a plain single-threaded loop with the same box
// test and std::sort. Prints the medians and their ratios at the end.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/core/memory_base.h"
#include "engine/core/worker_pool_work_stealing.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/rendering/visibility/visible_bounds_collector.h"
#include "engine/serialization/world_matrix.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;
using Math::Matrix4;
using Math::Vector3;
using Math::Vector4;

// This count sizes the scene's arrays, and the plain loop can never output more than this many
// pointers.
constexpr std::uint32_t kBounds = 100000;
constexpr std::uint32_t kRingSize = 16u << 20;

// The constructor sizes the three vectors before taking addresses, because each bound keeps raw
// pointers into matrices and instances. Resizing either vector later would leave those pointers
// dangling. The ring buffer works in storage, so that block must stay allocated while a collector
// runs.
struct Scene {
    Scene() : bounds(kBounds), instances(kBounds), matrices(kBounds) {
        // The fixed seed repeats the same number sequence in each run, so timings compare like
        // with like.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> position(-400.0f, 400.0f);
        for (std::uint32_t index = 0; index < kBounds; ++index) {
            matrices[index].setMatrix(Matrix4::translation(Vector3(position(random), position(random) * 0.1f,
                                                                   position(random))));
            bounds[index].m_worldMatrix = &matrices[index];
            bounds[index].m_meshInstance = &instances[index];
            for (int axis = 0; axis < 3; ++axis) {
                // Boxes are stored as minimum and size, not minimum and maximum: -1 with size 2
                // spans -1 to 1.
                bounds[index].m_min[axis] = -1.0f;
                bounds[index].m_size[axis] = 2.0f;
            }
        }
        // The view matrix is the inverse of the camera's placement, so a camera at height 5 moves
        // the world down by 5.
        const Matrix4 view = Math::affineInverse(Matrix4::translation(Vector3(0.0f, 5.0f, 0.0f)));
        camera.m_viewMatrix.pack(view);
        camera.m_viewProjectionMatrix = Matrix4::perspective(1.2f, 1.6f, 0.5f, 1000.0f) * view;
        storage = memAlignedAlloc(kRingSize, 16);
        getPreprocessRingBuffer().setStorage(storage, kRingSize);
        output.resize(kBounds + 1);
    }

    std::vector<PMeshInstanceBounds> bounds;
    std::vector<PMeshInstance> instances;
    std::vector<PWorldMatrix> matrices;
    PCamera camera;
    void* storage = nullptr;
    std::vector<PMeshInstance*> output;
};

// Built on the first call, which each benchmark makes ahead of its timed loop, then shared by all
// of them.
Scene& scene() {
    static Scene s;
    return s;
}

void runCollector(benchmark::State& state, std::uint32_t workers) {
    Scene& s = scene();
    // Starting the threads stays outside the timed loop. The collector is declared after the pool
    // and is therefore destroyed before it.
    PThreadPoolWorkStealing pool(workers, 2048);
    if (pool.initialize() != ZE_RESULT_NO_ERROR) {
        state.SkipWithError("the pool did not start");
        return;
    }
    PVisibleBoundsCollector collector;
    std::size_t visible = 0;
    for (auto _ : state) {
        collector.initialize(&s.camera, 1);
        collector.setThreadPool(&pool);
        collector.addBounds(s.bounds.data(), kBounds, sizeof(PMeshInstanceBounds));
        collector.waitForJobs();
        const PVisibleRange range = collector.collectVisible(s.output.data(), kBounds + 1);
        visible = static_cast<std::size_t>(range.m_end - range.m_first);
        // The visible count is taken from the range before the ring buffer is reclaimed for the
        // next iteration.
        getPreprocessRingBuffer().reclaim();
        benchmark::DoNotOptimize(range.m_first);
    }
    collector.initialize(nullptr, 1);
    pool.terminate();
    state.counters["visible"] = static_cast<double>(visible);
}

void BM_CollectorAllWorkers(benchmark::State& state) {
    // hardware_concurrency may return 0 when the count is unknown; the maximum then gives one
    // worker.
    runCollector(state, std::max(1u, std::thread::hardware_concurrency()));
}

void BM_CollectorOneWorker(benchmark::State& state) {
    runCollector(state, 1);
}

// The same test and key as the jobs, in one loop, then one sort.
void BM_PlainLoop(benchmark::State& state) {
    Scene& s = scene();
    std::vector<PVisibleEntry> entries;
    entries.reserve(kBounds);
    // The key is the negated view-space z. Here the view's third row is (0, 0, 1, 0), so a centre
    // at z = -100 gets key 100.
    const Vector4 plane = -s.camera.m_viewMatrix.toMatrix4().getRow(2);
    for (auto _ : state) {
        entries.clear();
        for (PMeshInstanceBounds& b : s.bounds) {
            const Matrix4 world = b.m_worldMatrix->getMatrix().toMatrix4();
            const Matrix4 clip = s.camera.m_viewProjectionMatrix * world;
            // One bit per clip plane. A bit survives the AND only if every corner lies outside
            // that plane; corner codes 1 and 2 give 0, so the box is kept.
            std::uint32_t common = 0x3f;
            for (int corner = 0; corner < 8 && common != 0; ++corner) {
                // The corner's bits pick minimum or maximum per axis: corner 5 (binary 101) is (1,
                // -1, 1).
                const Vector4 p = clip * Math::Point3(b.m_min[0] + ((corner & 1) ? b.m_size[0] : 0.0f),
                                                      b.m_min[1] + ((corner & 2) ? b.m_size[1] : 0.0f),
                                                      b.m_min[2] + ((corner & 4) ? b.m_size[2] : 0.0f));
                // Comparing with w avoids a division, so w may be zero or negative.
                const float w = p.getW();
                common &= (p.getX() > w ? 1u : 0u) | (p.getY() > w ? 2u : 0u) | (p.getZ() > w ? 4u : 0u) |
                          (p.getX() < -w ? 8u : 0u) | (p.getY() < -w ? 16u : 0u) | (p.getZ() < -w ? 32u : 0u);
            }
            if (common != 0) {
                continue;
            }
            const Vector3 centre = (world * Math::Point3(b.m_min[0] + b.m_size[0] * 0.5f, b.m_min[1] + b.m_size[1] * 0.5f,
                                                         b.m_min[2] + b.m_size[2] * 0.5f))
                                       .getXYZ();
            entries.push_back({b.m_meshInstance, Math::dot(plane.getXYZ(), centre) + plane.getW()});
        }
        // Ascending keys; std::sort leaves the order of equal keys unspecified.
        std::sort(entries.begin(), entries.end(),
                  [](const PVisibleEntry& a, const PVisibleEntry& b) { return a.m_key < b.m_key; });
        for (std::size_t index = 0; index < entries.size(); ++index) {
            s.output[index] = entries[index].m_meshInstance;
        }
        benchmark::DoNotOptimize(s.output.data());
    }
    state.counters["visible"] = static_cast<double>(entries.size());
}

// Wall time is needed because the culling runs on pool threads, whose work the main thread's CPU
// time would miss.
BENCHMARK(BM_CollectorAllWorkers)->Repetitions(7)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CollectorOneWorker)->Repetitions(7)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainLoop)->Repetitions(7)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMillisecond);

void printRatios(const ZizuzBench::MedianReporter& reporter) {
    const double all = reporter.nanoseconds("BM_CollectorAllWorkers", "");
    const double one = reporter.nanoseconds("BM_CollectorOneWorker", "");
    const double plain = reporter.nanoseconds("BM_PlainLoop", "");
    std::printf("\nMedians for %u bounds: all workers %.2f ms, one worker %.2f ms, plain loop %.2f ms\n", kBounds,
                all / 1e6, one / 1e6, plain / 1e6);
    // Both values are divisors, so the ratios need them positive. A ratio above 1 means the
    // collector was faster: 8 ms against 2 ms prints 4.00.
    if (all > 0.0 && one > 0.0) {
        std::printf("Plain loop / all workers: %.2f; plain loop / one worker: %.2f\n", plain / all, plain / one);
    }
}

}  // namespace

int main(int argc, char** argv) {
    return ZizuzBench::runWithMedians(argc, argv, &printRatios);
}
