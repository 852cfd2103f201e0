// Render commands executed by the render thread on the Vulkan device (Mesa's
// software driver): what the back end's own compute kernel writes is read
// back, and drives an indirect dispatch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/d3d11/structured_buffer_d3d11.h"
#include "platform/d3d11/vulkan_device.h"
#include "tests/engine/rendering/renderer/renderer_fixture.h"
#include "tests/platform/d3d11/both_devices_fixture.h"
#include "tools/dxbc/test_shader_twins.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

// Drives render commands through a Vulkan-backed device and judges them by copying GPU buffers
// back to the CPU. The test records a command, calls run() and only then reads the buffers it
// should have filled. Two commands build on each other: the first computes dispatch arguments from
// packed counts, the second runs a callback that dispatches with those arguments. The fixture
// chooses the device through an environment variable and compares the validation error count from
// before and after.
class VulkanCommands : public ZizuzTest::RendererFixture {
protected:
    void SetUp() override {
        D3D11Test::useSoftwareVulkan();
        // Kept as a baseline, so only errors added during this test fail it, not those already
        // counted in the process.
        m_errorsBefore = Platform::D3D11::vulkanValidationErrors();
        // Set before the base SetUp runs, because the assertion after it expects the render
        // interface to hold a Vulkan device by then.
        setenv("KORVANE_D3D11_DEVICE", "vulkan", 1);
        RendererFixture::SetUp();
        ASSERT_TRUE(Platform::D3D11::isVulkanDevice(renderInterface().m_device));
    }
    void TearDown() override {
        RendererFixture::TearDown();
        setenv("KORVANE_D3D11_DEVICE", "null", 1);
        // Compared after the base TearDown, so errors reported while it runs count too.
        EXPECT_EQ(Platform::D3D11::vulkanValidationErrors(), m_errorsBefore) << "the validation layer reported errors";
    }

    // The words of a buffer, read back through a staging copy.
    static std::vector<std::uint32_t> words(ID3D11Buffer* buffer) {
        // Held until return, so the copy, map and unmap run on the shared context under one lock.
        PDeviceContextLockGuard lock;
        PRenderInterface& ri = getRenderInterfaceLocked();
        D3D11_BUFFER_DESC desc{};
        buffer->GetDesc(&desc);
        // CopyResource needs both buffers to have the same size, hence the source's ByteWidth. A
        // staging buffer takes no bind flags.
        D3D11_BUFFER_DESC stagingDesc{desc.ByteWidth, D3D11_USAGE_STAGING, 0, D3D11_CPU_ACCESS_READ, 0, 0};
        ID3D11Buffer* staging = nullptr;
        // EXPECT rather than ASSERT, since gtest's fatal assertions cannot be used in a function
        // that returns a value.
        EXPECT_EQ(ri.m_device->CreateBuffer(&stagingDesc, nullptr, &staging), S_OK);
        // Sized before the failure checks, so a failed read still returns the expected number of
        // words, all zero.
        std::vector<std::uint32_t> out(desc.ByteWidth / 4);
        if (staging == nullptr) {
            return out;
        }
        ri.m_context->CopyResource(staging, buffer);
        D3D11_MAPPED_SUBRESOURCE mapped{};
        // With no flags, Map waits until the GPU has finished the copy.
        EXPECT_EQ(ri.m_context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped), S_OK);
        if (mapped.pData != nullptr) {
            std::memcpy(out.data(), mapped.pData, out.size() * 4);
            ri.m_context->Unmap(staging, 0);
        }
        staging->Release();
        return out;
    }

    std::uint64_t m_errorsBefore = 0;
};

// What the dispatch callback binds: a kernel writing Base + 3 x i into word i
// of a raw view, for as many threads (4 a group) as the arguments ask.
struct IndirectFill {
    PIndirectArgsBuffer* m_arguments = nullptr;
    ID3D11ComputeShader* m_fill = nullptr;
    ID3D11UnorderedAccessView* m_output = nullptr;
    ID3D11Buffer* m_base = nullptr;
    // Starts as an error, so a callback that never ran fails the check after run().
    PResult m_result = ZE_RESULT_UNKNOWN_ERROR;

    // Receives the IndirectFill through m_user, so that object must stay alive until run() has
    // executed the callback.
    static void dispatch(PRenderCallbackArguments* arguments) {
        auto* fill = static_cast<IndirectFill*>(arguments->m_user);
        PRenderInterface& ri = *arguments->m_renderInterface;
        ri.m_context->CSSetShader(fill->m_fill, nullptr, 0);
        ri.m_context->CSSetUnorderedAccessViews(0, 1, &fill->m_output, nullptr);
        ri.m_context->CSSetConstantBuffers(0, 1, &fill->m_base);
        // The result is stored here and checked by the test once run() returns.
        fill->m_result = ri.dispatchIndirect(fill->m_arguments);
        // Clears slot 0, so the output view does not stay bound after the callback.
        ID3D11UnorderedAccessView* none = nullptr;
        ri.m_context->CSSetUnorderedAccessViews(0, 1, &none, nullptr);
    }
};

TEST_F(VulkanCommands, DispatchArgumentsFromPackedCountsAreWrittenByTheKernelAndDriveAnIndirectDispatch) {
    PIndirectArgsBuffer arguments;
    IndirectFill fill;
    fill.m_arguments = &arguments;
    ID3D11Buffer* output = nullptr;
    {
        PDeviceContextLockGuard lock;
        PRenderInterface& ri = getRenderInterfaceLocked();
        ASSERT_EQ(arguments.create(5, nullptr), ZE_RESULT_NO_ERROR);
        const std::vector<std::uint8_t> code = ZizuzTools::Dxbc::writeTestShaderTwin("fill_cs");
        ASSERT_EQ(ri.m_device->CreateComputeShader(code.data(), code.size(), nullptr, &fill.m_fill), S_OK);
        // 64 bytes are 16 words, twice what the dispatch should fill, so a dispatch with too many
        // groups shows up in the upper half.
        D3D11_BUFFER_DESC outputDesc{64, D3D11_USAGE_DEFAULT, D3D11_BIND_UNORDERED_ACCESS, 0, D3D11_RESOURCE_MISC_BUFFER_ALLOW_RAW_VIEWS, 0};
        ASSERT_EQ(ri.m_device->CreateBuffer(&outputDesc, nullptr, &output), S_OK);
        D3D11_UNORDERED_ACCESS_VIEW_DESC viewDesc{};
        viewDesc.Format = DXGI_FORMAT_R32_TYPELESS;
        viewDesc.ViewDimension = D3D11_UAV_DIMENSION_BUFFER;
        // A raw view counts 4-byte elements: 16 of them cover the whole 64 bytes.
        viewDesc.Buffer = {0, 16, D3D11_BUFFER_UAV_FLAG_RAW};
        ASSERT_EQ(ri.m_device->CreateUnorderedAccessView(output, &viewDesc, &fill.m_output), S_OK);
        // A constant buffer's size must be a multiple of 16 bytes, so the single value is padded
        // with three zeros.
        const std::uint32_t base[4] = {100, 0, 0, 0};
        const D3D11_SUBRESOURCE_DATA baseData{base, 0, 0};
        D3D11_BUFFER_DESC baseDesc{16, D3D11_USAGE_IMMUTABLE, D3D11_BIND_CONSTANT_BUFFER, 0, 0, 0};
        ASSERT_EQ(ri.m_device->CreateBuffer(&baseDesc, &baseData, &fill.m_base), S_OK);
    }
    // Counts (100, 1, 1), exponents (6, 0, 0), multipliers (1, 1, 1).
    const std::uint32_t counts = 100 | (1 << 10) | (1 << 20);
    ASSERT_EQ(m_renderer.writeIndirectArgumentsFromValue(&arguments, counts, 6, 0, 0, 1, 1, 1), ZE_RESULT_NO_ERROR);
    run();
    std::vector<std::uint32_t> written = words(arguments.m_writeBuffer);
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written, (std::vector<std::uint32_t>{2, 1, 1})) << "X = (100 + 63) >> 6; Y and Z at least 1";

    ASSERT_EQ(m_renderer.recordCallback(&IndirectFill::dispatch, &fill), ZE_RESULT_NO_ERROR);
    run();
    EXPECT_EQ(fill.m_result, ZE_RESULT_NO_ERROR);
    EXPECT_EQ(words(arguments.m_argsBuffer), written) << "the written arguments were copied into the buffer the dispatch reads";
    written = words(output);
    ASSERT_EQ(written.size(), 16u);
    for (std::uint32_t word = 0; word < 16; ++word) {
        // Two groups of four threads write words 0 to 7, from 100 up to 100 + 3 x 7 = 121.
        EXPECT_EQ(written[word], word < 8 ? 100 + 3 * word : 0u) << "two groups of four threads; word " << word;
    }
    // The objects are released only now because the callback and the read-backs above used them.
    PDeviceContextLockGuard lock;
    fill.m_fill->Release();
    fill.m_output->Release();
    fill.m_base->Release();
    output->Release();
    arguments.releaseResources();
}

}  // namespace
