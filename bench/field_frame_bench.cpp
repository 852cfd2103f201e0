// The field's flat frame on the null device: a map of 5,000 map objects on
// the model kit recorded by FieldMap::render (gathering, culling, every pass,
// the composition and the 2D layers), against the same visible meshes
// recorded by renderMeshInstances alone in one scene. Both kick the frame
// to the render thread and wait for it. The culls run on the worker pool as
// in the game (four workers unless ZIZUZ_BENCH_WORKERS says otherwise; 1
// runs them on the main thread). Prints the medians and their ratio;
// ZIZUZ_BENCH_QUICKEST=frames prints the quickest frames instead.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "bench/median_reporter.h"
#include "bench/null_render_start.h"
#include "engine/core/cluster.h"
#include "engine/core/log.h"
#include "engine/core/worker_pool.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/renderer/mesh_drawing.h"
#include "engine/rendering/renderer/render_thread.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/utility_rendering.h"
#include "framework/animation/dae_controller.h"
#include "game/app/kx3_app.h"
#include "game/field/field_map.h"
#include "game/objects/object_work.h"
#include "platform/os/process.h"
#include "tests/framework/animation/model_controller_alone.h"
#include "tests/support/log_sinks.h"
#include "tools/cluster/model_kit.h"

namespace {

using Zizuz::Math::Matrix4;
using Zizuz::Math::Vector3;
using Zizuz::PRendering::PMeshInstance;

// The grid below lays these out as 100 columns by 50 rows. A larger count adds rows upward rather
// than columns, because the column is the index modulo 100.
constexpr std::uint32_t kObjects = 5000;
// The data and command areas are cut from one allocation of 64 + 16 = 80 MiB. That sum is a
// multiple of 64, which std::aligned_alloc needs for its 64-byte alignment.
constexpr std::uint32_t kDataBytes = 64u << 20;
constexpr std::uint32_t kCommandBytes = 16u << 20;

using QuietSink = ZizuzTest::DiscardingSink;

class BenchApp : public KX3App {
public:
    int handleInputs(float) override { return 0; }
};

// Reads the environment afresh on each call, so the printed count matches the one given to the
// pool only while the variable stays unchanged during the run.
std::uint32_t workerCount() {
    const char* workers = std::getenv("ZIZUZ_BENCH_WORKERS");
    return workers != nullptr ? static_cast<std::uint32_t>(std::atoi(workers)) : 4;
}

// Ends the whole process with status 1. Set-up code can therefore call it in the middle of an
// expression chain and carry on below without a failure path of its own.
[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "field frame bench: %s\n", what);
    std::exit(1);
}

// Holds what both sides draw: the field renders its own map objects, while the baseline gets the
// mesh instances of those same objects through m_meshes. The constructor either finishes
// completely or exits the process, so a FieldScene that exists is ready to render.
struct FieldScene {
    FieldScene() {
        // A working folder with the first map the field enters.
        m_folder = std::filesystem::temp_directory_path() / ("field_frame_bench_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_folder / "data/ops");
        std::filesystem::create_directories(m_folder / "user");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the app starts and can look for it.
        std::ofstream(m_folder / "data/ops/tlogo.ops") << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<Ops version=\"1\"/>\n";
        if (!Platform::setCurrentDirectory(m_folder.c_str())) {
            fail("no working folder");
        }
        // The final 1 overwrites a value inherited from the shell, which keeps the run inside its
        // own temporary folder. It is set before the app is constructed.
        setenv("KORVANE_USER_ROOT", (m_folder / "user").c_str(), 1);
        // The pool is chosen by its first use: the count comes first.
        Zizuz::PThreadPool::setWorkerCount(workerCount());
        if (!startModelControllerAlone()) {
            fail("the model controller's modules did not start");
        }
        if (Zizuz::PThreadPool::getDefault()->initialize() != Zizuz::ZE_RESULT_NO_ERROR) {
            fail("no worker pool");
        }
        (void)Zizuz::PRendering::getUtilityRendering().initialize();
        if (!ZizuzBench::startNullRenderThread(64, 64, nullptr)) {
            fail("no null device or render thread");
        }
        m_app = new BenchApp();
        // Connected before initScene, so messages logged while the field starts already go to the
        // quiet sink.
        m_app->getLogConsole().forwardTo(&m_quiet);
        m_app->requestScene(0);
        if (m_app->initScene() != 0) {
            fail("the field did not start");
        }
        // A null field map survives the cast as null and is caught by the first test of the
        // condition below, before anything uses it.
        m_field = static_cast<FieldMap*>(m_app->getFieldMap());
        m_memory = std::aligned_alloc(64, kDataBytes + kCommandBytes);
        // The tests run left to right and stop at the first failure: the renderer receives its
        // memory before the post-process targets are created.
        if (m_field == nullptr || m_app->renderer.initialize(m_memory, kDataBytes, kCommandBytes) != Zizuz::ZE_RESULT_NO_ERROR ||
            m_app->createPostProcessTargets() != Zizuz::ZE_RESULT_NO_ERROR) {
            fail("no renderer");
        }
        ZizuzTools::ModelKitOptions options;
        options.m_skinned = false;
        options.m_animation = false;
        options.m_lod = false;
        if (!ZizuzTools::buildModelKit(m_source, m_kit, options)) {
            fail("the model kit could not be built");
        }
        // A 100 x 50 grid of objects in front of the camera. The kit's model
        // has occluders; a map keeps at most 100 occluder lists, so the
        // objects past the first 100 carry the flag that leaves theirs out
        // (else each frame would log the overflow 4,900 times).
        constexpr std::uint32_t kOccluderObjects = 100;
        constexpr std::uint32_t kNoOccluder = 0x20000;
        const float rot[3] = {0.0f, 0.0f, 0.0f};
        const float scl[3] = {0.2f, 0.2f, 0.2f};
        for (std::uint32_t n = 0; n < kObjects; ++n) {
            // Objects stand 0.6 apart. Object 0 is at (-30, -15), and object 4999, in column 99
            // and row 49, is at (29.4, 14.4). All share z = -20, between the 0.5 and 200 given to
            // the projection below.
            const float pos[3] = {static_cast<float>(n % 100) * 0.6f - 30.0f, static_cast<float>(n / 100) * 0.6f - 15.0f,
                                  -20.0f};
            char name[32];
            std::snprintf(name, sizeof name, "obj%u", n);
            ObjectWork* object =
                m_field->createMapObject("kit", name, n < kOccluderObjects ? 0 : kNoOccluder, pos, rot, scl);
            if (object == nullptr || !object->createModel(&m_source, "kit", nullptr, 0)) {
                fail("a map object has no model");
            }
            // This benchmark calls both updates here only. The objects stand still afterwards, so
            // the timed loops need no update step of their own.
            object->updateModelMatrix(0);
            object->updateModel(0.0f);
            FDaeController* model = object->getModel();
            for (std::uint32_t i = 0; i < model->getModelInstanceCount(); ++i) {
                PMeshInstance* instance = model->getModelInstance(i);
                // Each mesh instance gets one context entry per segment of its mesh. The arrays
                // are sized here so that they are in place before either side draws.
                if (instance->m_segmentContext.resize(instance->m_mesh->m_meshSegments.count()) != Zizuz::ZE_RESULT_NO_ERROR) {
                    fail("no segment context");
                }
                // Every mesh instance goes in without a visibility test. The list borrows the
                // pointers, so the models must not be rebuilt or destroyed while the baseline
                // still uses it.
                m_meshes.push_back(instance);
            }
        }
        Zizuz::PCameraPerspective& camera = m_field->getCameraMngr();
        camera.m_projectionMatrix = Matrix4::perspective(1.2f, 16.0f / 9.0f, 0.5f, 200.0f);
        camera.m_viewMatrix = Zizuz::PMatrix4x3(Matrix4::identity());
        // With an identity view the product of view and projection is the projection itself, so a
        // plain copy is enough. A camera that is moved or turned needs the real product here.
        camera.m_viewProjectionMatrix = camera.m_projectionMatrix;
        // Only the projection is carried over; the baseline camera keeps the view it was
        // constructed with.
        m_baselineCamera.m_projectionMatrix = camera.m_projectionMatrix;
    }

    // Both sides end their frame here, so the hand-over and the wait weigh equally on each.
    // Without the sync the loops would time little more than the recording.
    void kick() {
        (void)m_app->renderer.kick();
        (void)Zizuz::PRendering::getRenderThread().sync();
    }

    std::filesystem::path m_folder;
    QuietSink m_quiet;
    BenchApp* m_app = nullptr;
    FieldMap* m_field = nullptr;
    void* m_memory = nullptr;
    Zizuz::PCluster m_source;
    ZizuzTools::ModelKit m_kit;
    std::vector<PMeshInstance*> m_meshes;
    Zizuz::PCamera m_baselineCamera;
};

// Built on the first call and shared by both benchmarks. The callers fetch it before their timed
// loop, so the set-up is not part of any measured time.
FieldScene& scene() {
    static FieldScene made;
    return made;
}

// A frame that fails to record is not kicked, and the false tells the caller to stop measuring.
bool fieldFrame(FieldScene& s) {
    if (s.m_field->render() != 0) {
        return false;
    }
    s.kick();
    return true;
}

void BM_FieldFlatFrame(benchmark::State& state) {
    FieldScene& s = scene();
    for (auto _ : state) {
        if (!fieldFrame(s)) {
            state.SkipWithError("the field frame failed");
            break;
        }
    }
    // Items are map objects, not meshes, so the reported rate is objects per second on both sides.
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_FieldFlatFrame)->Repetitions(7)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Sets up by hand what the draw call relies on: an open scene, then the camera and the pass on the
// renderer, and only then the meshes. The scene is closed before the kick.
void aloneFrame(FieldScene& s) {
    Zizuz::PRendering::PRenderer& renderer = s.m_app->renderer;
    (void)renderer.beginScene(0);
    renderer.setCamera(&s.m_baselineCamera, 0);
    // The pass is looked up by name in every frame, so this lookup counts towards the baseline's
    // time.
    renderer.m_sceneRenderPass = Zizuz::PRendering::findOrCreateSceneRenderPassType("Opaque");
    (void)Zizuz::PRendering::renderMeshInstances(renderer, s.m_meshes.data(), s.m_meshes.data() + s.m_meshes.size(),
                                                 nullptr, nullptr);
    (void)renderer.endScene();
    s.kick();
}

void BM_RenderMeshInstancesAlone(benchmark::State& state) {
    FieldScene& s = scene();
    for (auto _ : state) {
        aloneFrame(s);
    }
    state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_RenderMeshInstancesAlone)->Repetitions(7)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond);

void summarize(const ZizuzBench::MedianReporter& reporter) {
    const double frame = reporter.nanoseconds("BM_FieldFlatFrame", "");
    const double alone = reporter.nanoseconds("BM_RenderMeshInstancesAlone", "");
    // Without a positive time for both sides there is no ratio to print. Leaving here also avoids
    // dividing by zero and building the scene just for its mesh count.
    if (frame <= 0.0 || alone <= 0.0) {
        return;
    }
    // The medians arrive in nanoseconds and are divided by 1000 for display, while the ratio uses
    // them as they are: 3,000,000 against 2,400,000 prints 3000.0 us, 2400.0 us and 1.25.
    std::printf("\n%u map objects (%zu meshes), %u workers: field frame %.1f us, renderMeshInstances alone %.1f us: "
                "ratio %.2f (goal below 1.5)\n",
                kObjects, scene().m_meshes.size(), workerCount(), frame / 1000.0, alone / 1000.0, frame / alone);
}

// ZIZUZ_BENCH_QUICKEST=frames: instead of the benchmarks, the quickest of
// that many frames of each side.
int printQuickest(std::uint32_t frames) {
    FieldScene& s = scene();
    // The comma expression in the second callback turns the void aloneFrame into one that reports
    // success, since both callbacks have to return a bool.
    const ZizuzBench::QuickestPair best =
        ZizuzBench::quickestFrames(frames, [&] { return fieldFrame(s); }, [&] { return aloneFrame(s), true; });
    if (best.measured <= 0.0) {
        fail("the field frame failed");
    }
    std::printf("quickest of %u frames, %u workers: field frame %.1f us, renderMeshInstances alone %.1f us: ratio %.2f "
                "(goal below 1.5)\n",
                frames, workerCount(), best.measured / 1000.0, best.baseline / 1000.0, best.measured / best.baseline);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The environment variable is looked at first. When it asks for frames, the command line is
    // not parsed and no registered benchmark runs.
    if (const std::uint32_t frames = ZizuzBench::quickestFramesAsked(); frames != 0) {
        return printQuickest(frames);
    }
    return ZizuzBench::runWithMedians(argc, argv, &summarize);
}
