// The render thread over a small null swap chain, as the benchmarks that
// record through a renderer start it: the render-thread globals, a new
// device with its swap chain, the render thread; NullRendering adds an
// application renderer over storage of its own and, when asked, the
// preprocess ring's storage.
#pragma once

#include <cstdint>
#include <cstdlib>

#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/rendering/preprocess_ring_buffer.h"
#include "engine/rendering/renderer/render_thread.h"
#include "engine/rendering/renderer/renderer.h"

namespace ZizuzBench {

// A new device with a width x height swap chain (one an earlier start made
// is released first) and the render thread running over it; false when any
// of them did not start. The device is the null one unless
// KORVANE_D3D11_DEVICE names another (a bench run on the software driver
// sets "vulkan"): a window alone would otherwise pick the hardware device,
// and the benches measure recording and execution without a GPU.
inline bool startNullRenderThread(std::uint32_t width, std::uint32_t height, int* window) {
    using namespace Zizuz::PRendering;
    setenv("KORVANE_D3D11_DEVICE", "null", 0);
    (void)initRenderThreadGlobals();
    {
        Zizuz::PDeviceContextLockGuard lock;
        getRenderInterfaceLocked().releaseDevice();
        if (getRenderInterfaceLocked().createDeviceAndSwapChain(width, height, 1, true, false,
                                                                reinterpret_cast<HWND>(window)) !=
            Zizuz::ZE_RESULT_NO_ERROR) {
            return false;
        }
    }
    return getRenderThread().start() == Zizuz::ZE_RESULT_NO_ERROR;
}

struct NullRenderingOptions {
    bool window = true;
    std::uint32_t width = 64;
    std::uint32_t height = 64;
    std::uint32_t dataBytes = 8u << 20;
    std::uint32_t commandBytes = 2u << 20;
    // The preprocess ring's storage; 0 leaves the ring as it is.
    std::uint32_t ringBytes = 0;
};

// The render thread and an application renderer over its own storage.
class NullRendering {
public:
    NullRendering() = default;
    // Starts it all, after whatever the set-up starts first; false when
    // anything did not start.
    bool start(const NullRenderingOptions& options = {}) {
        bool ok = startNullRenderThread(options.width, options.height, options.window ? &m_window : nullptr);
        m_memory = std::aligned_alloc(16, std::size_t{options.dataBytes} + options.commandBytes);
        ok = ok && m_memory != nullptr &&
             m_renderer.initialize(m_memory, options.dataBytes, options.commandBytes) == Zizuz::ZE_RESULT_NO_ERROR;
        if (options.ringBytes != 0) {
            m_ring = std::aligned_alloc(16, options.ringBytes);
            ok = ok && m_ring != nullptr &&
                 Zizuz::getPreprocessRingBuffer().setStorage(m_ring, options.ringBytes) == Zizuz::ZE_RESULT_NO_ERROR;
        }
        return ok;
    }
    ~NullRendering() {
        stop();
        if (m_ring != nullptr) {
            (void)Zizuz::getPreprocessRingBuffer().setStorage(nullptr, 0);
        }
        std::free(m_ring);
        std::free(m_memory);
    }
    NullRendering(const NullRendering&) = delete;
    NullRendering& operator=(const NullRendering&) = delete;

    Zizuz::PRendering::PRenderer& renderer() { return m_renderer; }
    // Stops the render thread and the renderer, for a set-up that releases
    // what they use before the storage goes; once.
    void stop() {
        if (m_stopped || m_memory == nullptr) {
            return;
        }
        m_stopped = true;
        Zizuz::PRendering::getRenderThread().stop();
        (void)m_renderer.terminate();
    }

private:
    int m_window = 0;
    bool m_stopped = false;
    void* m_memory = nullptr;
    void* m_ring = nullptr;
    Zizuz::PRendering::PRenderer m_renderer;
};

}  // namespace ZizuzBench
