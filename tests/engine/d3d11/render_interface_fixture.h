// Tests on the render interface's own device: each test makes the device it
// needs (windowed or not) and releases it again, and reads the null
// context's command log and bound state.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/render_interface.h"
#include "platform/d3d11/null_device.h"
#include "platform/d3d11/window_metrics.h"

namespace D3D11EngineTest {

// The debug name an object carries, or "" without one.
inline std::string debugNameOf(ID3D11DeviceChild* object) {
    char name[256] = {};
    UINT size = sizeof name;
    if (object->GetPrivateData(WKPDID_D3DDebugObjectName, &size, name) != S_OK) {
        return {};
    }
    return std::string(name, size);
}

inline HWND fakeWindow() {
    static int window = 0;
    return reinterpret_cast<HWND>(&window);
}

class RenderInterfaceTest : public testing::Test {
protected:
    using PRenderInterface = Zizuz::PRendering::PRenderInterface;

    void TearDown() override {
        Zizuz::PDeviceContextLockGuard lock;
        // A test's targets are gone after it: no slot may keep them.
        for (Zizuz::PRendering::PRenderTargetBinding& slot : ri().m_colourTargetSlots) {
            slot = {};
        }
        ri().m_depthTargetSlot = {};
        ri().releaseDevice();
        Platform::Window::setClientSize(1280, 720);
        Platform::Window::setScreenSize(1920, 1080);
        Platform::D3D11::setNullDisplayModes(nullptr, 0);
    }

    PRenderInterface& ri() { return Zizuz::PRendering::getRenderInterfaceLocked(); }
    Zizuz::PResult makeDevice(std::uint32_t width, std::uint32_t height, std::uint32_t samples, HWND window) {
        Zizuz::PDeviceContextLockGuard lock;
        ri().releaseDevice();
        return ri().createDeviceAndSwapChain(width, height, samples, true, true, window);
    }
    Platform::D3D11::NullCommandLog* log() { return Platform::D3D11::nullCommandLog(ri().m_context); }
    const Platform::D3D11::NullPipelineState* pipeline() { return Platform::D3D11::nullPipelineState(ri().m_context); }
};

// A 320 x 200 windowed device, single-sampled, with a cleared command log.
class WindowedRenderInterfaceTest : public RenderInterfaceTest {
protected:
    void SetUp() override {
        ASSERT_EQ(makeDevice(320, 200, 1, fakeWindow()), Zizuz::ZE_RESULT_NO_ERROR);
        log()->clear();
    }
};

}  // namespace D3D11EngineTest
