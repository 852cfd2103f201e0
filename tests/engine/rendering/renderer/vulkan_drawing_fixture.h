// Drawing tests on the Vulkan device (Mesa's software driver): the mesh
// drawing fixture with the render thread executing its records itself,
// outside a scene, with the render interface's state put back to a fresh
// pass state; the validation layer must report nothing new.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "engine/d3d11/device_context_lock.h"
#include "engine/d3d11/shader_pass_state_d3d11.h"
#include "engine/rendering/renderer/render_instance.h"
#include "platform/d3d11/vulkan_device.h"
#include "tests/engine/rendering/renderer/mesh_drawing_fixture.h"
#include "tests/platform/d3d11/both_devices_fixture.h"

namespace ZizuzTest {

class VulkanDrawingFixture : public MeshDrawingFixture {
protected:
    void SetUp() override {
        using namespace Zizuz::PRendering;
        D3D11Test::useSoftwareVulkan();
        m_errorsBefore = Platform::D3D11::vulkanValidationErrors();
        setenv("KORVANE_D3D11_DEVICE", "vulkan", 1);
        MeshDrawingFixture::SetUp();
        ASSERT_TRUE(Platform::D3D11::isVulkanDevice(renderInterface().m_device));
        setRenderInstanceHook(kOpcodeRenderInstance, nullptr);
        setRenderInstanceHook(kOpcodeRenderInstances, nullptr);
        // Targets are set outside a scene.
        ASSERT_EQ(m_renderer.endScene(), Zizuz::ZE_RESULT_NO_ERROR);
        run();
        // The render interface outlives devices: earlier tests' state
        // commands (stencil, blending, fill mode) would still apply.
        Zizuz::PDeviceContextLockGuard lock;
        PRenderInterface& ri = getRenderInterfaceLocked();
        const PShaderPassStateD3D11 fresh;
        for (PShaderPassStateD3D11* state : {&ri.m_requestedState, &ri.m_overrideState}) {
            state->m_rasterDesc = fresh.m_rasterDesc;
            state->m_depthDesc = fresh.m_depthDesc;
            state->m_blendDesc = fresh.m_blendDesc;
        }
    }
    void TearDown() override {
        MeshDrawingFixture::TearDown();
        setenv("KORVANE_D3D11_DEVICE", "null", 1);
        EXPECT_EQ(Platform::D3D11::vulkanValidationErrors(), m_errorsBefore) << "the validation layer reported errors";
    }

    std::uint64_t m_errorsBefore = 0;
};

}  // namespace ZizuzTest
