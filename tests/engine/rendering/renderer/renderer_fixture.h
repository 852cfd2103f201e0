// A running render thread over the null device with a null swap chain of
// 1280 x 720, an application renderer in a 10 MiB block, and a way to hold
// the render thread inside a list.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/core/sync_event.h"
#include "engine/core/sync_handle.h"
#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "engine/rendering/renderer/render_thread.h"
#include "engine/rendering/renderer/renderer.h"
#include "engine/rendering/utility_rendering.h"
#include "platform/d3d11/null_device.h"

namespace ZizuzTest {

constexpr std::uint32_t kDataBytes = 8u << 20;
constexpr std::uint32_t kCommandBytes = 2u << 20;
constexpr std::uint32_t kBackBufferWidth = 1280;
constexpr std::uint32_t kBackBufferHeight = 720;

// Blocks the render thread in an opcode-51 callback until released.
class RenderThreadHold {
public:
    RenderThreadHold() {
        (void)m_entered.initialize(0);
        (void)m_release.initialize(0);
    }
    ~RenderThreadHold() {
        release();
        // The render thread must be out of the callback before the events go.
        (void)Zizuz::PRendering::getRenderThread().sync();
        (void)Zizuz::closeSyncHandle(&m_entered.m_handle);
        (void)Zizuz::closeSyncHandle(&m_release.m_handle);
    }
    static void callback(Zizuz::PRendering::PRenderCallbackArguments* arguments) {
        RenderThreadHold* hold = static_cast<RenderThreadHold*>(arguments->m_user);
        (void)hold->m_entered.set();
        (void)Zizuz::PSyncEvent::wait(hold->m_release.m_handle);
    }
    // Records the holding callback and kicks it.
    void hold(Zizuz::PRendering::PRendererBase& renderer) {
        ASSERT_EQ(renderer.recordCallback(&RenderThreadHold::callback, this), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(renderer.kick(), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(Zizuz::PSyncEvent::timedWait(m_entered.m_handle, 10000), Zizuz::ZE_RESULT_NO_ERROR);
    }
    void release() { (void)m_release.set(); }

private:
    Zizuz::PSyncEvent m_entered;
    Zizuz::PSyncEvent m_release;
};

// The bytes of a device buffer, read through a staging copy under the
// device-context lock; empty when the copy cannot be made.
inline std::vector<std::uint8_t> readDeviceBuffer(ID3D11Buffer* buffer) {
    D3D11_BUFFER_DESC description{};
    buffer->GetDesc(&description);
    description.Usage = D3D11_USAGE_STAGING;
    description.BindFlags = 0;
    description.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
    description.MiscFlags = 0;
    ID3D11Buffer* staging = nullptr;
    std::vector<std::uint8_t> bytes;
    Zizuz::PDeviceContextLockGuard lock;
    Zizuz::PRendering::PRenderInterface& renderInterface = Zizuz::PRendering::getRenderInterfaceLocked();
    if (FAILED(renderInterface.m_device->CreateBuffer(&description, nullptr, &staging))) {
        return bytes;
    }
    renderInterface.m_context->CopyResource(staging, buffer);
    D3D11_MAPPED_SUBRESOURCE mapped{};
    if (SUCCEEDED(renderInterface.m_context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped))) {
        const auto* data = static_cast<const std::uint8_t*>(mapped.pData);
        bytes.assign(data, data + description.ByteWidth);
        renderInterface.m_context->Unmap(staging, 0);
    }
    staging->Release();
    return bytes;
}

// A new null device with the swap chain above for the window, and the render
// thread running over it.
inline void startNullRenderThread(int* window) {
    using namespace Zizuz::PRendering;
    // The command log exists only on the null device, which ctest's
    // environment chooses; a run outside ctest would get the driver type's.
    if (std::getenv("KORVANE_D3D11_DEVICE") == nullptr) {
        setenv("KORVANE_D3D11_DEVICE", "null", 1);
    }
    ASSERT_EQ(initRenderThreadGlobals(), Zizuz::ZE_RESULT_NO_ERROR);
    {
        Zizuz::PDeviceContextLockGuard lock;
        // A new device replaces the last test's, whose targets would stay bound.
        getRenderInterfaceLocked().releaseDevice();
        ASSERT_EQ(getRenderInterfaceLocked().createDeviceAndSwapChain(kBackBufferWidth, kBackBufferHeight, 1, true, false,
                                                                     reinterpret_cast<HWND>(window)),
                  Zizuz::ZE_RESULT_NO_ERROR);
    }
    ASSERT_EQ(getRenderThread().start(), Zizuz::ZE_RESULT_NO_ERROR);
}

inline Platform::D3D11::NullCommandLog& nullDeviceCommandLog() {
    return *Platform::D3D11::nullCommandLog(Zizuz::PRendering::getRenderInterface().m_context);
}

class RendererFixture : public ::testing::Test {
protected:
    void SetUp() override {
        startNullRenderThread(&m_window);
        if (HasFatalFailure()) {
            return;
        }
        m_memory = static_cast<std::uint8_t*>(std::aligned_alloc(16, kDataBytes + kCommandBytes));
        ASSERT_EQ(m_renderer.initialize(m_memory, kDataBytes, kCommandBytes), Zizuz::ZE_RESULT_NO_ERROR);
    }
    void TearDown() override {
        Zizuz::PRendering::getRenderThread().stop();
        (void)m_renderer.terminate();
        std::free(m_memory);
        Zizuz::PDeviceContextLockGuard lock;
        Zizuz::PRendering::getRenderInterfaceLocked().releaseDevice();
    }

    Zizuz::PRendering::PRenderInterface& renderInterface() { return Zizuz::PRendering::getRenderInterface(); }
    Platform::D3D11::NullCommandLog& commandLog() { return nullDeviceCommandLog(); }
    const Platform::D3D11::NullPipelineState& pipeline() { return *Platform::D3D11::nullPipelineState(renderInterface().m_context); }
    // Kicks what was recorded and waits until it ran.
    void run() {
        ASSERT_EQ(m_renderer.kick(), Zizuz::ZE_RESULT_NO_ERROR);
        ASSERT_EQ(Zizuz::PRendering::getRenderThread().sync(), Zizuz::ZE_RESULT_NO_ERROR);
    }
    // Runs one hand-built command on the render thread.
    void runCommand(Zizuz::PRendering::PRenderCommand command) {
        Zizuz::PRendering::getRenderThread().queueList(&command, &command + 1, nullptr);
        ASSERT_EQ(Zizuz::PRendering::getRenderThread().sync(), Zizuz::ZE_RESULT_NO_ERROR);
    }

    int m_window = 0;
    std::uint8_t* m_memory = nullptr;
    Zizuz::PRendering::PRenderer m_renderer;
};

// The same with the rendering module started around it: texture formats,
// pass types and the scene-constant pool.
class RenderingModuleFixture : public RendererFixture {
protected:
    void SetUp() override {
        ASSERT_EQ(Zizuz::PRendering::getUtilityRendering().initialize(), Zizuz::ZE_RESULT_NO_ERROR);
        RendererFixture::SetUp();
    }
    void TearDown() override {
        RendererFixture::TearDown();
        Zizuz::PRendering::getUtilityRendering().terminate();
    }
};

}  // namespace ZizuzTest
