// One frame of N mesh instances through renderMeshInstancesInOrder and the
// render thread on the null device: textured cubes (300, 1,000 and 10,000)
// and skinned meshes of 30 bones (100, 300 and 1,000), directly and with job
// renderers on every worker; the summary gives each count's jobs against
// direct. Baselines in the same run: a plain loop writing as many
// 128-byte records with memcpy, plus for the skinned meshes the same matrix
// products (palette and bones) in a plain loop.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/median_reporter.h"
#include "bench/null_render_start.h"
#include "engine/core/cluster.h"
#include "engine/core/worker_pool.h"
#include "engine/geometry/mesh.h"
#include "engine/geometry/mesh_segment.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/effect.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/scene_render_pass_type.h"
#include "engine/rendering/utility_rendering.h"
#include "engine/rendering/renderer/mesh_drawing.h"
#include "engine/rendering/renderer/render_thread.h"
#include "engine/rendering/renderer/renderer.h"
#include "tools/cluster/draw_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

constexpr std::uint32_t kRingBytes = 10u << 20;
constexpr std::uint32_t kWorkers = 4;
constexpr std::uint32_t kBones = 30;

// The render thread over a null swap chain, the rendering module, the
// worker pool with a job renderer per worker, and the fixture's objects.
class DrawingSetup {
public:
    DrawingSetup() {
        PThreadPool::setWorkerCount(kWorkers);
        m_ok = PThreadPool::getDefault()->initialize() == ZE_RESULT_NO_ERROR;
        m_ok = m_ok && getUtilityRendering().initialize() == ZE_RESULT_NO_ERROR;
        ZizuzBench::NullRenderingOptions options;
        options.ringBytes = kRingBytes;
        m_ok = m_rendering.start(options) && m_ok;
        m_ok = m_ok && createJobRenderers(kWorkers, nullptr) == ZE_RESULT_NO_ERROR &&
               ZizuzTools::buildDrawEffect(m_cluster, m_fixture);
        m_camera.m_projectionMatrix = Math::Matrix4::perspective(0.8f, 1.0f, 0.5f, 1000.0f);
        renderer().setCamera(&m_camera, 0);
        renderer().m_sceneRenderPass = findOrCreateSceneRenderPassType("Opaque");
    }
    ~DrawingSetup() {
        m_rendering.stop();
        releaseJobRenderers();
        m_cluster.releaseContents();
        getUtilityRendering().terminate();
    }
    bool ok() const { return m_ok; }

    std::vector<PMeshInstance*> cubes(std::uint32_t count) {
        PGeometry::PMesh* mesh = ZizuzTools::buildCubeMesh(m_cluster, m_fixture);
        return instances(mesh, count);
    }
    // Thirty bones, each its own pose matrix, all in one segment.
    std::vector<PMeshInstance*> skinned(std::uint32_t count) {
        PGeometry::PMesh* mesh = ZizuzTools::buildCubeMesh(m_cluster, m_fixture, 1, kBones);
        if (mesh == nullptr || mesh->m_meshSegments[0].m_skinBones.resize(kBones) != ZE_RESULT_NO_ERROR) {
            return {};
        }
        mesh->m_meshSegments[0].m_matrixIndex = -1;
        for (std::uint16_t bone = 0; bone < kBones; ++bone) {
            mesh->m_meshSegments[0].m_skinBones[bone] = {bone, bone};
        }
        // The bone parameter holds all thirty bones.
        PShaderParameterDefinition& bones = m_fixture.m_variant->m_untweakableShaderParameterDefinitions[2];
        bones.m_bufferLoc.m_size = 64 * kBones;
        m_fixture.m_variant->m_untweakableShaderParameterDefinitions[3].m_bufferLoc.m_offset =
            static_cast<std::uint16_t>(bones.m_bufferLoc.m_offset + 64 * kBones);
        m_fixture.m_variant->m_untweakableParameterBufferSize = static_cast<std::uint16_t>(bones.m_bufferLoc.m_offset + 64 * kBones + 32);
        return instances(mesh, count);
    }

    // One frame: the scene, the array, the kick and the wait for the render thread.
    void frame(const std::vector<PMeshInstance*>& drawn, bool jobs) {
        PRenderer& drawing = renderer();
        (void)drawing.beginScene(0);
        (void)renderMeshInstancesInOrder(drawing, drawn.data(), drawn.data() + drawn.size(), jobs ? getJobRenderers() : nullptr,
                                         nullptr);
        (void)drawing.endScene();
        (void)drawing.kick();
        (void)getRenderThread().sync();
        drawing.m_frameCounter += 1;
    }

private:
    PRenderer& renderer() { return m_rendering.renderer(); }
    std::vector<PMeshInstance*> instances(PGeometry::PMesh* mesh, std::uint32_t count) {
        std::vector<PMeshInstance*> made;
        for (std::uint32_t index = 0; index < count; ++index) {
            made.push_back(ZizuzTools::buildInstance(m_cluster, mesh, static_cast<float>(index % 100), static_cast<float>(index / 100),
                                                     -50.0f));
        }
        return made;
    }

    // First, so that it is the last to go.
    ZizuzBench::NullRendering m_rendering;
    bool m_ok = false;
    PCluster m_cluster;
    ZizuzTools::DrawFixture m_fixture;
    PCamera m_camera;
};

DrawingSetup& setup() {
    static DrawingSetup made;
    return made;
}

// Arguments: instance count, skinned (0 or 1), job renderers (0 or 1).
void BM_DrawFrame(benchmark::State& state) {
    DrawingSetup& drawing = setup();
    if (!drawing.ok()) {
        state.SkipWithError("the renderer did not start");
        return;
    }
    const auto count = static_cast<std::uint32_t>(state.range(0));
    const std::vector<PMeshInstance*> drawn = state.range(1) != 0 ? drawing.skinned(count) : drawing.cubes(count);
    const bool jobs = state.range(2) != 0;
    // Each run draws instances of its own: their first frame makes the
    // skinned ones' palette buffers, once in an instance's life, so it is
    // drawn before the frames measured.
    drawing.frame(drawn, jobs);
    for (auto _ : state) {
        drawing.frame(drawn, jobs);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

// Arguments: record count, with the skinning products (0 or 1).
void BM_MemcpyRecords(benchmark::State& state) {
    const auto count = static_cast<std::uint32_t>(state.range(0));
    const bool skinned = state.range(1) != 0;
    std::vector<PRenderCommand> source(count);
    std::vector<PRenderCommand> destination(count);
    for (std::uint32_t index = 0; index < count; ++index) {
        source[index] = PRenderCommand{};
        source[index].m_opcode = kOpcodeRenderInstance;
    }
    std::vector<Math::Matrix4> pose(kBones, Math::Matrix4::translation(Math::Vector3(0.0f, 1.0f, 0.0f)));
    std::vector<Math::Matrix4> inverseBind(kBones, Math::Matrix4::translation(Math::Vector3(0.0f, -1.0f, 0.0f)));
    std::vector<Math::Matrix4> palette(kBones + 1);
    std::vector<Math::Matrix4> bones(kBones);
    for (auto _ : state) {
        for (std::uint32_t index = 0; index < count; ++index) {
            std::memcpy(&destination[index], &source[index], sizeof(PRenderCommand));
            if (skinned) {
                palette[0] = Math::Matrix4::translation(Math::Vector3(static_cast<float>(index), 0.0f, 0.0f));
                for (std::uint32_t bone = 0; bone < kBones; ++bone) {
                    palette[bone + 1] = palette[bone] * pose[bone];
                }
                for (std::uint32_t bone = 0; bone < kBones; ++bone) {
                    bones[bone] = palette[bone + 1] * inverseBind[bone];
                }
                benchmark::DoNotOptimize(bones.data());
            }
        }
        benchmark::DoNotOptimize(destination.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

BENCHMARK(BM_DrawFrame)
    ->Args({300, 0, 0})
    ->Args({300, 0, 1})
    ->Args({1000, 0, 0})
    ->Args({1000, 0, 1})
    ->Args({10000, 0, 0})
    ->Args({10000, 0, 1})
    ->Args({100, 1, 0})
    ->Args({100, 1, 1})
    ->Args({300, 1, 0})
    ->Args({300, 1, 1})
    ->Args({1000, 1, 0})
    ->Args({1000, 1, 1})
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MemcpyRecords)
    ->Args({300, 0})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Args({100, 1})
    ->Args({300, 1})
    ->Args({1000, 1})
    ->Repetitions(5)
    ->ReportAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

void printSummary(const ZizuzBench::MedianReporter& reporter) {
    struct Row {
        const char* name;
        const char* directArgs;
        const char* jobArgs;
        const char* baselineArgs;
        double count;
    };
    const Row rows[] = {{"300 textured cubes", "300/0/0", "300/0/1", "300/0", 300.0},
                        {"1,000 textured cubes", "1000/0/0", "1000/0/1", "1000/0", 1000.0},
                        {"10,000 textured cubes", "10000/0/0", "10000/0/1", "10000/0", 10000.0},
                        {"100 skinned, 30 bones", "100/1/0", "100/1/1", "100/1", 100.0},
                        {"300 skinned, 30 bones", "300/1/0", "300/1/1", "300/1", 300.0},
                        {"1,000 skinned, 30 bones", "1000/1/0", "1000/1/1", "1000/1", 1000.0}};
    std::printf("\nMedian frame times, draws per second and ratio to the baseline (%u workers):\n", kWorkers);
    for (const Row& row : rows) {
        const double direct = reporter.nanoseconds("BM_DrawFrame", row.directArgs);
        const double jobs = reporter.nanoseconds("BM_DrawFrame", row.jobArgs);
        const double baseline = reporter.nanoseconds("BM_MemcpyRecords", row.baselineArgs);
        auto perSecond = [&row](double nanoseconds) { return nanoseconds > 0 ? row.count * 1e9 / nanoseconds : 0.0; };
        std::printf("  %-24s direct %9.1f us (%6.2f M draws/s, x%.1f), jobs %9.1f us (%6.2f M draws/s, x%.1f), baseline %8.1f us, "
                    "jobs / direct %.2f\n",
                    row.name, direct / 1000.0, perSecond(direct) / 1e6, baseline > 0 ? direct / baseline : 0.0, jobs / 1000.0,
                    perSecond(jobs) / 1e6, baseline > 0 ? jobs / baseline : 0.0, baseline / 1000.0, direct > 0 ? jobs / direct : 0.0);
    }
}

}  // namespace

int main(int argc, char** argv) {
    return ZizuzBench::runWithMedians(argc, argv, &printSummary);
}
