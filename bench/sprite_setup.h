// The sprite benchmarks' set-up: the render thread over a null swap chain,
// the generic shader registered with the primitive renderer and the sprite
// renderer over a white texture, and a frame that plays to the end.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/cluster.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/camera.h"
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

namespace ZizuzBench {

using namespace Zizuz;
using namespace Zizuz::PRendering;

// The render thread over a null swap chain, the generic shader registered
// with the primitive renderer and the sprite renderer over a white texture.
class SpriteSetup {
public:
    static constexpr std::uint32_t kDataBytes = 8u << 20;
    static constexpr std::uint32_t kCommandBytes = 2u << 20;
    static constexpr std::uint32_t kRingBytes = 4u << 20;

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

}  // namespace ZizuzBench
