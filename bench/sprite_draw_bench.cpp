// One frame of 2D drawing through the sprite renderer and the render thread
// on the null device: 200 bare drawTextureRect quads, the baseline a frame
// of as many cached text lines is held against; and the same 200 quads as
// the primitive renderer's plain submits of the built-in quad, without the
// sprite renderer's parameter setting around them. Prints the medians and
// their ratio.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/median_reporter.h"
#include "engine/core/cluster.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/mesh_instance.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/rendering/renderer/render_thread.h"
#include "engine/rendering/renderer/renderer.h"
#include "engine/rendering/texture_format.h"
#include "engine/rendering/utility_rendering.h"
#include "framework/app/primitive_renderer.h"
#include "game/draw/generic_shader.h"
#include "game/draw/sprite_renderer.h"
#include "tools/cluster/generic_shader_writer.h"
#include "tools/cluster/rendering_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

constexpr std::uint32_t kDataBytes = 8u << 20;
constexpr std::uint32_t kCommandBytes = 2u << 20;
constexpr std::uint32_t kRingBytes = 4u << 20;
constexpr std::uint32_t kQuads = 200;

// The render thread over a null swap chain, the generic shader registered
// with the primitive renderer and the sprite renderer over a white texture.
class SpriteSetup {
public:
    SpriteSetup() {
        ZizuzTools::startRenderingForClusters();
        m_ok = getUtilityRendering().initialize() == ZE_RESULT_NO_ERROR;
        (void)initRenderThreadGlobals();
        {
            PDeviceContextLockGuard lock;
            getRenderInterfaceLocked().releaseDevice();
            m_ok = m_ok && getRenderInterfaceLocked().createDeviceAndSwapChain(64, 64, 1, true, false,
                                                                              reinterpret_cast<HWND>(&m_window)) == ZE_RESULT_NO_ERROR;
        }
        m_ok = m_ok && getRenderThread().start() == ZE_RESULT_NO_ERROR;
        m_memory = std::aligned_alloc(16, kDataBytes + kCommandBytes);
        m_ring = std::aligned_alloc(16, kRingBytes);
        m_ok = m_ok && m_renderer.initialize(m_memory, kDataBytes, kCommandBytes) == ZE_RESULT_NO_ERROR &&
               getPreprocessRingBuffer().setStorage(m_ring, kRingBytes) == ZE_RESULT_NO_ERROR;
        PEffectVariant* generic = m_ok ? ZizuzTools::buildGenericShaderEffect(m_cluster, kGenericTechniques,
                                                                              kGenericTechniqueCount)
                                       : nullptr;
        m_ok = m_ok && generic != nullptr && FPrimitiveRenderer::initializeGame(generic) == ZE_RESULT_NO_ERROR;
        FPrimitiveRenderer::setRenderer(&m_renderer);
        m_renderer.setCamera(&m_camera, 0);
        std::vector<std::uint8_t> white(4 * 4 * 4, 0xFF);
        m_ok = m_ok && m_white.setDimensions(4, 4, findTextureFormat("RGBA8"), 0) == ZE_RESULT_NO_ERROR;
        {
            PDeviceContextLockGuard lock;
            m_ok = m_ok && m_white.create(white.data(), true, false, false) == ZE_RESULT_NO_ERROR;
        }
        m_ok = m_ok && allocateSpriteTemporaryBuffers();
        if (m_ok) {
            initSpriteRenderer(&m_white);
        }
    }
    ~SpriteSetup() {
        terminateSpriteRenderer();
        getRenderThread().stop();
        (void)m_renderer.terminate();
        {
            PDeviceContextLockGuard lock;
            m_white.releaseResources();
        }
        (void)FPrimitiveRenderer::terminate();
        FPrimitiveRenderer::releaseSamplerStates();
        m_cluster.releaseContents();
        (void)getPreprocessRingBuffer().setStorage(nullptr, 0);
        std::free(m_ring);
        std::free(m_memory);
        getUtilityRendering().terminate();
    }
    bool ok() const { return m_ok; }
    PTexture2D* white() { return &m_white; }
    PRenderer& renderer() { return m_renderer; }

    // One frame: the scene, the draws, the kick and the wait for the render thread.
    template <class Draw>
    void frame(const Draw& draw) {
        (void)m_renderer.beginScene(0);
        draw();
        (void)m_renderer.endScene();
        (void)m_renderer.kick();
        (void)getRenderThread().sync();
        m_renderer.m_frameCounter += 1;
    }

private:
    int m_window = 0;
    bool m_ok = false;
    void* m_memory = nullptr;
    void* m_ring = nullptr;
    PRenderer m_renderer;
    PCluster m_cluster;
    PCamera m_camera;
    PTexture2D m_white;
};

SpriteSetup& setup() {
    static SpriteSetup made;
    return made;
}

const float kColour[4] = {1.0f, 1.0f, 1.0f, 1.0f};

// 200 quads down the screen as 200 text lines would lie.
void BM_DrawTextureRectFrame(benchmark::State& state) {
    SpriteSetup& sprites = setup();
    if (!sprites.ok()) {
        state.SkipWithError("the sprite renderer did not start");
        return;
    }
    for (auto _ : state) {
        sprites.frame([&] {
            for (std::uint32_t line = 0; line < kQuads; ++line) {
                const float y = static_cast<float>(line % 40) * 26.0f;
                (void)drawTextureRect(sprites.white(), 100.0f, y, 900.0f, y + 24.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f,
                                      kColour, nullptr, nullptr, 0);
            }
        });
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}

// The primitive renderer's own submit of the built-in quad, 200 times.
void BM_PlainSubmitFrame(benchmark::State& state) {
    SpriteSetup& sprites = setup();
    if (!sprites.ok()) {
        state.SkipWithError("the sprite renderer did not start");
        return;
    }
    PMeshInstance* quad = getSpriteBuiltInInstance(SpriteBuiltInMesh::kQuad);
    quad->m_localToWorldMatrix = getSpriteSharedWorldMatrix();
    quad->m_materialSet = getSpriteMaterialSet();
    quad->m_renderPassAttr = 0xFFFFFFFFu;
    for (auto _ : state) {
        sprites.frame([&] {
            for (std::uint32_t line = 0; line < kQuads; ++line) {
                FPrimitiveRenderer::setTechnique(GenericTechnique::kPositionTextureColor2D);
                (void)FPrimitiveRenderer::drawTechnique(quad, &sprites.renderer());
            }
        });
    }
    state.SetItemsProcessed(state.iterations() * kQuads);
}

BENCHMARK(BM_DrawTextureRectFrame)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainSubmitFrame)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond);

void printSummary(const ZizuzBench::MedianReporter& reporter) {
    const double quads = reporter.nanoseconds("BM_DrawTextureRectFrame", "");
    const double plain = reporter.nanoseconds("BM_PlainSubmitFrame", "");
    std::printf("\nMedian frame: 200 drawTextureRect %.1f us, 200 plain submits %.1f us, ratio %.2f\n", quads / 1000.0,
                plain / 1000.0, plain > 0.0 ? quads / plain : 0.0);
}

}  // namespace

int main(int argc, char** argv) {
    // The null device: recording and execution without a GPU.
    setenv("KORVANE_D3D11_DEVICE", "null", 0);
    return ZizuzBench::runWithMedians(argc, argv, &printSummary);
}
