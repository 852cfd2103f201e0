// The field's instance fills: 150 groups of 100 map objects of the model kit
// written by the fill jobs on the worker pool (four workers unless
// ZIZUZ_BENCH_WORKERS says otherwise) into their data blocks on the null
// device, against the same transforms written by a plain loop on one thread.
// Prints the medians and their ratio; ZIZUZ_BENCH_QUICKEST=frames prints the
// quickest frames of both instead.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/core/cluster.h"
#include "engine/core/worker_pool.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/rendering/visibility/check_visible_bounds_job.h"
#include "framework/animation/dae_controller.h"
#include "game/field/field_map.h"
#include "game/objects/object_work.h"
#include "tests/framework/animation/model_controller_alone.h"
#include "tools/cluster/model_kit.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;

// Together these make 150 x 100 = 15,000 objects. That product sizes the plain output array and is
// the total the fills are checked against.
constexpr std::uint32_t kGroups = 150;
constexpr std::uint32_t kPerGroup = 100;

// Builds the pool, ring buffer, device, model kit and field once, then the objects with their
// groups. Any failure exits the process, so the benchmarks need no check that the set-up worked.
struct Scenery {
    Scenery() {
        if (!startModelControllerAlone()) {
            std::fprintf(stderr, "the model controller's modules did not start\n");
            std::exit(1);
        }
        const char* workers = std::getenv("ZIZUZ_BENCH_WORKERS");
        // The count has to be set before the pool is initialized on the next line.
        Zizuz::PThreadPool::setWorkerCount(workers != nullptr ? static_cast<std::uint32_t>(std::atoi(workers)) : 4);
        if (Zizuz::PThreadPool::getDefault()->initialize() != Zizuz::ZE_RESULT_NO_ERROR) {
            std::fprintf(stderr, "no worker pool\n");
            std::exit(1);
        }
        // The ring buffer is handed this vector's own memory, so m_ring must not be resized after
        // setStorage.
        m_ring.resize(1u << 20);
        if (Zizuz::getPreprocessRingBuffer().setStorage(m_ring.data(), 1u << 20) != Zizuz::ZE_RESULT_NO_ERROR) {
            std::exit(1);
        }
        Zizuz::PRendering::PRenderInterface& ri = Zizuz::PRendering::getRenderInterface();
        // A device that already exists is reused. Otherwise the guard holds the device context
        // lock until the end of this block, which covers the whole creation.
        if (!ri.hasDevice()) {
            Zizuz::PDeviceContextLockGuard lock;
            if (ri.createDeviceAndSwapChain(64, 64, 1, true, false, nullptr) != Zizuz::ZE_RESULT_NO_ERROR) {
                std::fprintf(stderr, "no device\n");
                std::exit(1);
            }
        }
        if (!ZizuzTools::buildModelKit(m_source, m_kit, ZizuzTools::ModelKitOptions())) {
            std::fprintf(stderr, "the model kit could not be built\n");
            std::exit(1);
        }
        m_field = std::make_unique<FieldMap>(0, nullptr);
        if (m_field->createInstanceBlocks() != 0) {
            std::exit(1);
        }
        for (std::uint32_t n = 0; n < kGroups * kPerGroup; ++n) {
            auto object = std::make_unique<ObjectWork>();
            if (!object->createModel(&m_source, "kit", nullptr, 0)) {
                std::fprintf(stderr, "object %u has no model\n", n);
                std::exit(1);
            }
            // Objects stand on a grid of 100 columns one unit apart: object 14,999 lands at x =
            // 99, z = 149.
            object->setPosition(Vector3(static_cast<float>(n % 100), 0.0f, static_cast<float>(n / 100)));
            // The turn runs from 0 to 0.36 and repeats every 37 objects, so neighbours have
            // different matrices and the relative transforms are more than plain offsets.
            object->setRotation(Vector3(0.0f, 0.01f * static_cast<float>(n % 37), 0.0f));
            // Has to follow the position and the rotation, because the plain loop reads the
            // finished root matrix and never rebuilds it.
            object->updateModelMatrix(0);
            // One model and variant: the groups fill up 100 at a time. Every
            // mesh counts as culled visible.
            object->getModel()->m_currentLod = 0;
            for (std::int32_t list : {-1, 0, 1}) {
                for (Zizuz::PRendering::PMeshInstance* mesh : object->getModel()->getInstanceList(list)) {
                    // Empty list entries and meshes without bounds are passed over. For the others
                    // only the visible bit is added, and the remaining flags stay as they were.
                    if (mesh != nullptr && mesh->getBounds() != nullptr) {
                        mesh->getBounds()->m_visibilityFlags |= Zizuz::PRendering::kVisibilityVisible;
                    }
                }
            }
            // The groups refer to objects by plain pointer. Moving the unique_ptr into m_objects
            // below does not move the object itself, so the pointer stays valid.
            if (!m_field->addInstanceObject(object.get())) {
                std::exit(1);
            }
            m_objects.push_back(std::move(object));
        }
        // Sized in advance so that the timed plain loop only writes elements and never allocates.
        m_plain.resize(kGroups * kPerGroup);
    }

    std::vector<unsigned char> m_ring;
    // Declared before m_objects and therefore destroyed after them, so the cluster outlives the
    // models created from it.
    Zizuz::PCluster m_source;
    ZizuzTools::ModelKit m_kit;
    std::unique_ptr<FieldMap> m_field;
    std::vector<std::unique_ptr<ObjectWork>> m_objects;
    std::vector<InstanceElement> m_plain;
};

Scenery& scenery() {
    static Scenery made;
    return made;
}

// Fills the main pass only. The visible counts are read directly after this returns, so the jobs
// have to be finished by then.
void fillFrame(Scenery& s) {
    s.m_field->submitFillJobs(kInstancePassMain);
    benchmark::ClobberMemory();
}

// Adds up what the fills counted in each group and expects exactly 15,000. A single object left
// out gives 14,999 and fails the check, while empty groups add nothing.
bool wroteEveryInstance(Scenery& s) {
    std::uint32_t written = 0;
    for (const InstanceGroup& group : s.m_field->getInstancing().groups) {
        written += group.visibleCount;
    }
    return written == kGroups * kPerGroup;
}

// The single-threaded counterpart: it walks the same groups and writes their elements one after
// another into m_plain. The index runs on across groups, so the groups together must not hold more
// than the 15,000 elements reserved.
void plainFrame(Scenery& s) {
    std::uint32_t out = 0;
    for (const InstanceGroup& group : s.m_field->getInstancing().groups) {
        // An empty group has no first object to take the reference matrix from.
        if (group.count == 0) {
            continue;
        }
        // Transforms are stored relative to the group's first object, and the inverse is computed
        // once per group. If object 0, unturned at the origin, heads a group, object 5 gets the
        // offset (5, 0, 0), and object 0 itself gets the identity.
        const Matrix4 toGroup = Zizuz::Math::inverse(group.objects[0]->getRootMatrix()->toMatrix4());
        for (std::uint32_t n = 0; n < group.count; ++n) {
            writeInstanceElement(s.m_plain[out++], toGroup * group.objects[n]->getRootMatrix()->toMatrix4(), 1.0f,
                                 1.0f, 0.0f);
        }
    }
    // Exposing the array's address and then clobbering memory makes the compiler keep the stores,
    // although nothing reads m_plain afterwards.
    benchmark::DoNotOptimize(s.m_plain.data());
    benchmark::ClobberMemory();
}

void BM_FillJobsOnWorkers(benchmark::State& state) {
    Scenery& s = scenery();
    for (auto _ : state) {
        fillFrame(s);
    }
    // Checked once after the loop, outside the timing, so it judges the last frame's counts.
    if (!wroteEveryInstance(s)) {
        state.SkipWithError("the fills wrote fewer instances than the groups hold");
    }
    state.SetItemsProcessed(state.iterations() * kGroups * kPerGroup);
}
// Real time chooses the iterations: the main thread mostly waits for the workers.
BENCHMARK(BM_FillJobsOnWorkers)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

void BM_PlainLoopOneThread(benchmark::State& state) {
    Scenery& s = scenery();
    for (auto _ : state) {
        plainFrame(s);
    }
    // The same item count as for the jobs, which makes the two rates directly comparable.
    state.SetItemsProcessed(state.iterations() * kGroups * kPerGroup);
}
BENCHMARK(BM_PlainLoopOneThread)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

void summarize(const ZizuzBench::MedianReporter& reporter) {
    const double jobs = reporter.nanoseconds("BM_FillJobsOnWorkers", "");
    const double plain = reporter.nanoseconds("BM_PlainLoopOneThread", "");
    if (jobs <= 0.0 || plain <= 0.0) {
        return;
    }
    // Jobs are divided by plain, so below 1 means the workers win: 200 us against 500 us prints
    // 0.40.
    std::printf("\n%u groups of %u: fill jobs %.1f us, plain loop %.1f us: ratio %.2f (goal 0.5 or less on 4 workers)\n",
                kGroups, kPerGroup, jobs / 1000.0, plain / 1000.0, jobs / plain);
}

// ZIZUZ_BENCH_QUICKEST=frames: instead of the benchmarks, the quickest of
// that many frames of the fill jobs and of the plain loop.
int printQuickest(std::uint32_t frames) {
    Scenery& s = scenery();
    // Here the instance count is checked after each filled frame, not once at the end. The comma
    // expressions supply the bool that each callback returns.
    const ZizuzBench::QuickestPair best = ZizuzBench::quickestFrames(
        frames, [&] { return fillFrame(s), wroteEveryInstance(s); }, [&] { return plainFrame(s), true; });
    if (best.baseline <= 0.0) {
        std::fprintf(stderr, "the fills wrote fewer instances than the groups hold\n");
        return 1;
    }
    std::printf("quickest of %u frames: %u groups of %u, fill jobs %.1f us, plain loop %.1f us: ratio %.2f (goal 0.5 or "
                "less on 4 workers)\n",
                frames, kGroups, kPerGroup, best.measured / 1000.0, best.baseline / 1000.0,
                best.measured / best.baseline);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A count of zero means the quickest mode was not asked for, and the registered benchmarks
    // run.
    if (const std::uint32_t frames = ZizuzBench::quickestFramesAsked(); frames != 0) {
        return printQuickest(frames);
    }
    return ZizuzBench::runWithMedians(argc, argv, &summarize);
}
