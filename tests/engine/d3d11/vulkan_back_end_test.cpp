// The back end on the Vulkan device (Mesa's software driver): what its own
// shaders draw reaches the pixels, read back as the capture gives them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/d3d11/vulkan_device.h"
#include "tests/engine/d3d11/render_interface_fixture.h"
#include "tests/platform/d3d11/both_devices_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

constexpr std::uint32_t kSize = 64;

class VulkanBackEnd : public D3D11EngineTest::RenderInterfaceTest {
protected:
    void SetUp() override {
        D3D11Test::useSoftwareVulkan();
        m_errorsBefore = Platform::D3D11::vulkanValidationErrors();
        setenv("KORVANE_D3D11_DEVICE", "vulkan", 1);
        ASSERT_EQ(makeDevice(kSize, kSize, 1, D3D11EngineTest::fakeWindow()), ZE_RESULT_NO_ERROR);
        ASSERT_TRUE(Platform::D3D11::isVulkanDevice(ri().m_device));
        PDeviceContextLockGuard lock;
        ri().bindBackBuffer();
        ri().setViewport(0, 0, kSize, kSize);
        // Colour and depth: a depth buffer starts with nothing that draws pass.
        const float black[4] = {0, 0, 0, 1};
        ASSERT_EQ(ri().clearByDrawing(0x3, black, 1.0f, 0, 1), ZE_RESULT_NO_ERROR);
    }
    void TearDown() override {
        RenderInterfaceTest::TearDown();
        setenv("KORVANE_D3D11_DEVICE", "null", 1);
        EXPECT_EQ(Platform::D3D11::vulkanValidationErrors(), m_errorsBefore) << "the validation layer reported errors";
    }
    // RGB rows, bottom row first.
    std::vector<std::uint8_t> capture() {
        std::vector<std::uint8_t> rgb(kSize * kSize * 3);
        PDeviceContextLockGuard lock;
        EXPECT_EQ(ri().captureBackBuffer(rgb.data()), ZE_RESULT_NO_ERROR);
        return rgb;
    }
    // Every pixel (column, row from the bottom) is colour a where inside says so, else b.
    template <class Inside>
    static void expectCapture(const std::vector<std::uint8_t>& rgb, Inside inside, const std::uint8_t a[3], const std::uint8_t b[3]) {
        for (std::uint32_t row = 0; row < kSize; ++row) {
            for (std::uint32_t column = 0; column < kSize; ++column) {
                const std::uint8_t* expected = inside(column, row) ? a : b;
                const std::uint8_t* pixel = &rgb[(row * kSize + column) * 3];
                for (int c = 0; c < 3; ++c) {
                    ASSERT_NEAR(pixel[c], expected[c], 2) << "column " << column << ", row " << row << " from the bottom";
                }
            }
        }
    }

    std::uint64_t m_errorsBefore = 0;
};

const std::uint8_t kBlack[3] = {0, 0, 0};

TEST_F(VulkanBackEnd, AClearByDrawingUnderASmallViewportChangesOnlyThatArea) {
    {
        PDeviceContextLockGuard lock;
        // The engine's origin is the bottom-left corner.
        ri().setViewport(8, 4, 16, 8);
        const float red[4] = {1, 0, 0, 1};
        ASSERT_EQ(ri().clearByDrawing(0x1, red, 1.0f, 0, 1), ZE_RESULT_NO_ERROR);
    }
    const std::uint8_t red[3] = {255, 0, 0};
    expectCapture(
        capture(), [](std::uint32_t column, std::uint32_t row) { return column >= 8 && column < 24 && row >= 4 && row < 12; }, red, kBlack);
}

}  // namespace
