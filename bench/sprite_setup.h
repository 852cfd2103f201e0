// The sprite benchmarks' set-up: the render thread over a null swap chain,
// the generic shader registered with the primitive renderer and the sprite
// renderer over a white texture, and a frame that plays to the end.
#pragma once

#include <cstdint>
#include <vector>

#include "bench/null_render_start.h"
#include "engine/core/cluster.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/camera.h"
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
    // Over a width x height swap chain, for a window or not (as
    // startNullRenderThread).
    explicit SpriteSetup(std::uint32_t width = 64, std::uint32_t height = 64, bool window = true) {
        ZizuzTools::startRenderingForClusters();
        m_ok = getUtilityRendering().initialize() == ZE_RESULT_NO_ERROR;
        NullRenderingOptions options;
        options.window = window;
        options.width = width;
        options.height = height;
        options.ringBytes = 4u << 20;
        m_ok = m_rendering.start(options) && m_ok;
        PEffectVariant* generic = m_ok ? ZizuzTools::buildGenericShaderEffect(m_cluster, kGenericTechniques,
                                                                              kGenericTechniqueCount)
                                       : nullptr;
        m_ok = m_ok && generic != nullptr && FPrimitiveRenderer::initializeGame(generic) == ZE_RESULT_NO_ERROR;
        FPrimitiveRenderer::setRenderer(&m_rendering.renderer());
        m_rendering.renderer().setCamera(&m_camera, 0);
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
        m_rendering.stop();
        {
            PDeviceContextLockGuard lock;
            m_white.releaseResources();
        }
        (void)FPrimitiveRenderer::terminate();
        FPrimitiveRenderer::releaseSamplerStates();
        m_cluster.releaseContents();
        getUtilityRendering().terminate();
    }
    bool ok() const { return m_ok; }
    PTexture2D* white() { return &m_white; }
    PRenderer& renderer() { return m_rendering.renderer(); }

    // One frame: the scene, the draws, the kick and the wait for the render thread.
    template <class Draw>
    void frame(const Draw& draw) {
        PRenderer& renderer = m_rendering.renderer();
        (void)renderer.beginScene(0);
        draw();
        (void)renderer.endScene();
        (void)renderer.kick();
        (void)getRenderThread().sync();
        renderer.m_frameCounter += 1;
    }

private:
    // First, so that it is the last to go.
    NullRendering m_rendering;
    bool m_ok = false;
    PCluster m_cluster;
    PCamera m_camera;
    PTexture2D m_white;
};

}  // namespace ZizuzBench
