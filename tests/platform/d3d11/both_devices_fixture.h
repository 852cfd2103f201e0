// The scenario suite's fixture: each test runs on the null device and on the
// Vulkan device (lavapipe, with the validation layer where it is installed;
// any validation error fails the test).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/d3d11/vulkan_device.h"
#include "tests/platform/d3d11/null_device_fixture.h"
#include "tests/platform/d3d11/software_vulkan.h"

namespace D3D11Test {

// Points the Vulkan loader at Mesa's software driver and turns the
// validation layer on, unless the caller chose otherwise.
inline void useSoftwareVulkan() {
    useSoftwareVulkanDriver();
    setenv("KORVANE_VULKAN_VALIDATION", "1", 0);
}

class BothDevices : public NullDeviceTest, public testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        if (vulkan()) {
            useSoftwareVulkan();
            m_errorsBefore = Platform::D3D11::vulkanValidationErrors();
            ASSERT_EQ(Platform::D3D11::createVulkanDevice(D3D_FEATURE_LEVEL_11_0, m_device.put(), m_context.put()), S_OK)
                << "no Vulkan device: is mesa-vulkan-drivers installed?";
        } else {
            ASSERT_EQ(Platform::D3D11::createNullDevice(D3D_FEATURE_LEVEL_11_0, m_device.put(), m_context.put()), S_OK);
        }
    }
    void TearDown() override {
        m_context.reset();
        m_device.reset();
        if (vulkan()) {
            EXPECT_EQ(Platform::D3D11::vulkanValidationErrors(), m_errorsBefore) << "the validation layer reported errors";
        }
    }
    // "vulkan", or a name of a Vulkan variant ("vulkan_dxbc").
    static bool vulkan() { return std::string(GetParam()).rfind("vulkan", 0) == 0; }

    std::uint64_t m_errorsBefore = 0;
};

inline std::string deviceName(const testing::TestParamInfo<const char*>& info) { return info.param; }

#define ZIZUZ_ON_BOTH_DEVICES(suite) \
    INSTANTIATE_TEST_SUITE_P(Devices, suite, testing::Values("null", "vulkan"), D3D11Test::deviceName)

}  // namespace D3D11Test
