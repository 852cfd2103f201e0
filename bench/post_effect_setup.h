// The post-effect benchmarks' set-up: the render thread over a swap chain
// of the device KORVANE_D3D11_DEVICE names, the post-processing module with
// its shared resources, a camera and 256 x 256 colour, depth and output
// targets, and a frame's end that waits for the device.
#pragma once

#include <memory>

#include "bench/null_render_start.h"
#include "engine/core/cluster.h"
#include "engine/core/engine_array_storage.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/geometry/mesh.h"
#include "engine/lighting/post_processing/post_effect_base.h"
#include "engine/lighting/post_processing/utility_post_processing.h"
#include "engine/rendering/camera.h"
#include "engine/rendering/renderer/render_thread.h"
#include "engine/rendering/renderer/renderer.h"
#include "engine/rendering/texture_format.h"
#include "engine/rendering/utility_rendering.h"
#include "bench/median_reporter.h"

namespace ZizuzBench {

using namespace Zizuz;
using namespace Zizuz::PPostProcessing;
using namespace Zizuz::PRendering;

constexpr std::uint32_t kSize = 256;

// The render thread over a null swap chain with the post-processing module
// and its shared resources.
class PostEffectSetup {
public:
    PostEffectSetup() {
        m_ok = getUtilityRendering().initialize() == ZE_RESULT_NO_ERROR &&
               getUtilityPostProcessing().initialize() == ZE_RESULT_NO_ERROR;
        NullRenderingOptions options;
        options.width = kSize;
        options.height = kSize;
        m_ok = m_rendering.start(options) && m_ok;
        {
            PDeviceContextLockGuard lock;
            const D3D11_QUERY_DESC event{D3D11_QUERY_EVENT, 0};
            ID3D11Device* device = getRenderInterfaceLocked().m_device;
            m_ok = m_ok && device != nullptr && SUCCEEDED(device->CreateQuery(&event, &m_done));
        }
        m_ok = m_ok && createSharedResources() == ZE_RESULT_NO_ERROR;
        m_camera.m_projectionMatrix = Math::Matrix4::perspective(0.8f, 1.0f, 0.5f, 100.0f);
        renderer().setCamera(&m_camera, 0);
        m_colour = createRenderTarget(&m_cluster, kSize, kSize, findTextureFormat("RGBA8"), 0, 0, nullptr);
        m_depth = createRenderTarget(&m_cluster, kSize, kSize, findTextureFormat("R32F"), 0, 0, nullptr);
        m_output = createRenderTarget(&m_cluster, kSize, kSize, findTextureFormat("RGBA8"), 0, 0, nullptr);
        m_ok = m_ok && m_colour != nullptr && m_depth != nullptr && m_output != nullptr;
    }
    ~PostEffectSetup() {
        m_rendering.stop();
        releaseSharedResources();
        for (PRenderTarget* target : {m_colour, m_depth, m_output}) {
            releaseRenderTarget(target);
        }
        m_cluster.releaseContents();
        if (m_done != nullptr) {
            PDeviceContextLockGuard lock;
            m_done->Release();
        }
    }
    // The render thread's work, then the device's: an event query is done
    // once the device has run everything recorded before it.
    void frameEnd() {
        (void)renderer().kick();
        (void)getRenderThread().sync();
        PDeviceContextLockGuard lock;
        ID3D11DeviceContext* context = getRenderInterfaceLocked().m_context;
        if (m_done == nullptr || context == nullptr) {
            return;
        }
        context->End(m_done);
        BOOL done = FALSE;
        while (context->GetData(m_done, &done, sizeof done, 0) == S_FALSE) {
        }
    }
    // count bare full-screen passes with the material.
    void bareDraws(PMaterial* material, const char* technique, std::uint32_t count) {
        PGeometry::PMaterialSet set;
        PMaterial* materials[] = {material};
        (void)PEngineArrayStorage::adoptSharray(&set.m_materials, materials, 1, false);
        for (std::uint32_t pass = 0; pass < count; ++pass) {
            PFullScreenPass draw;
            draw.m_output = m_output;
            draw.m_technique = technique;
            draw.m_materials = &set;
            (void)renderFullScreenPass(renderer(), draw);
        }
        PEngineArrayStorage::releaseSharray(&set.m_materials, false);
    }

    PRenderer& renderer() { return m_rendering.renderer(); }

    // First, so that it is the last to go.
    NullRendering m_rendering;
    bool m_ok = false;
    ID3D11Query* m_done = nullptr;
    PCamera m_camera;
    PCluster m_cluster;
    PRenderTarget* m_colour = nullptr;
    PRenderTarget* m_depth = nullptr;
    PRenderTarget* m_output = nullptr;
};

inline std::unique_ptr<PostEffectSetup>& setupHolder() {
    static std::unique_ptr<PostEffectSetup> instance;
    return instance;
}

inline PostEffectSetup& setup() {
    if (!setupHolder()) {
        setupHolder() = std::make_unique<PostEffectSetup>();
    }
    return *setupHolder();
}

// main of a post-effect benchmark: the runs with their medians and the
// summary (on the null device unless KORVANE_D3D11_DEVICE names another, as
// the render start chooses), then the set-up and the device released.
inline int runPostEffectBenchmarks(int argc, char** argv, void (*summary)(const MedianReporter&)) {
    const int result = runWithMedians(argc, argv, summary);
    // The device goes before the exit handlers: a software driver's compiler
    // threads must not outlive the libraries' static data.
    setupHolder().reset();
    {
        PDeviceContextLockGuard lock;
        getRenderInterfaceLocked().releaseDevice();
    }
    return result;
}

}  // namespace ZizuzBench
