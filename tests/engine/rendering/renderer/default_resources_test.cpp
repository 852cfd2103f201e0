// The renderer's set-up: the checkerboard textures and sampler that stand in
// for missing resources, a set-up without a device, and the module's pool.
#include "engine/rendering/renderer/default_resources.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>

#include "engine/d3d11/sampler_state_d3d11.h"
#include "engine/d3d11/texture_d3d11.h"
#include "engine/rendering/renderer/renderer.h"
#include "engine/rendering/renderer/scene_constants.h"
#include "engine/rendering/utility_rendering.h"
#include "tests/engine/rendering/renderer/renderer_fixture.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PRendering;

using Texel = std::array<std::uint8_t, 4>;
// The bytes are in memory order red, green, blue, alpha. An alpha of 255 keeps both colours
// different from the zeroed texels of a failed read.
constexpr Texel kGreen{0, 255, 0, 255};
constexpr Texel kMagenta{255, 0, 255, 255};

// The base fixture has the renderer set up before each test body runs, so the tests find the
// default resources already made.
class DefaultResources : public ZizuzTest::RenderingModuleFixture {
protected:
    // Level 0 of the texture's first copy, read through a staging copy.
    std::array<Texel, 16> readLevel0(ID3D11Texture2D* texture) {
        std::array<Texel, 16> texels{};
        D3D11_TEXTURE2D_DESC description{};
        // Starting from the texture's own description keeps size, format and level count equal, as
        // CopyResource requires. A staging texture allows no bind flags, so these are cleared.
        texture->GetDesc(&description);
        description.Usage = D3D11_USAGE_STAGING;
        description.BindFlags = 0;
        description.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
        description.MiscFlags = 0;
        PDeviceContextLockGuard lock;
        PRenderInterface& renderInterface = getRenderInterfaceLocked();
        ID3D11Texture2D* staging = nullptr;
        if (FAILED(renderInterface.m_device->CreateTexture2D(&description, nullptr, &staging))) {
            // The ASSERT macros return void and cannot be used in a function with a result, so a
            // failure is added and the zeroed texels are returned.
            ADD_FAILURE() << "no staging texture";
            return texels;
        }
        renderInterface.m_context->CopyResource(staging, texture);
        D3D11_MAPPED_SUBRESOURCE mapped{};
        if (SUCCEEDED(renderInterface.m_context->Map(staging, 0, D3D11_MAP_READ, 0, &mapped))) {
            for (std::uint32_t y = 0; y < 4; ++y) {
                // Rows are stepped by RowPitch, which may be larger than the 16 bytes that four
                // texels take.
                const auto* row = static_cast<const std::uint8_t*>(mapped.pData) + y * mapped.RowPitch;
                for (std::uint32_t x = 0; x < 4; ++x) {
                    texels[y * 4 + x] = {row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
                }
            }
            renderInterface.m_context->Unmap(staging, 0);
        } else {
            ADD_FAILURE() << "the staging copy cannot be read";
        }
        staging->Release();
        return texels;
    }
};

// A texel is green where x + y is even and magenta where it is odd: (1, 1) adds up to 2 and is
// green, (1, 0) adds up to 1 and is magenta. Texel (x, y) is at index y * 4 + x, so (1, 1) is
// texels[5].
TEST_F(DefaultResources, TheTexturesHoldAGreenAndMagentaCheckerboard) {
    PTexture2D* texture = getDefaultTexture2D();
    EXPECT_EQ(texture->m_width, 4u);
    EXPECT_EQ(texture->m_height, 4u);
    ASSERT_NE(texture->getTexture(0), nullptr) << "made by the renderer's set-up";
    const std::array<Texel, 16> texels = readLevel0(texture->getTexture(0));
    EXPECT_EQ(texels[0], kGreen) << "(0, 0)";
    EXPECT_EQ(texels[1], kMagenta) << "(1, 0)";
    EXPECT_EQ(texels[4], kMagenta) << "(0, 1)";
    EXPECT_EQ(texels[5], kGreen) << "(1, 1)";
    EXPECT_EQ(texels[15], kGreen) << "(3, 3)";

    EXPECT_EQ(getDefaultCubeMap()->m_size, 8u);
    EXPECT_TRUE(getDefaultCubeMap()->isCreated());
    EXPECT_EQ(getDefaultTexture3D()->m_depth, 4u);
    EXPECT_TRUE(getDefaultTexture3D()->isCreated());
    const PSamplerState* sampler = getDefaultSamplerState();
    EXPECT_TRUE(sampler->isCreated());
    EXPECT_EQ(sampler->m_wrapS, 1u);
    EXPECT_EQ(sampler->m_maxLevel, 1u);
}

TEST_F(DefaultResources, TerminateReleasesThemAndASecondTerminateFindsNothing) {
    ASSERT_TRUE(getDefaultSamplerState()->isCreated());
    EXPECT_EQ(m_renderer.terminate(), ZE_RESULT_NO_ERROR);
    // The getter still returns an object after the release: terminate empties the default
    // resources and leaves the objects in place.
    EXPECT_EQ(getDefaultTexture2D()->getTexture(0), nullptr);
    EXPECT_FALSE(getDefaultSamplerState()->isCreated());
    EXPECT_EQ(m_renderer.terminate(), ZE_RESULT_NO_ERROR);
}

TEST_F(DefaultResources, TheModuleSetsUpNinetySixSceneConstantBlocks) {
    EXPECT_EQ(getSceneConstantPool().m_blockCount, 96u);
    getUtilityRendering().terminate();
    EXPECT_EQ(getSceneConstantPool().m_blockCount, 0u) << "released at shutdown";
    ASSERT_EQ(getUtilityRendering().initialize(), ZE_RESULT_NO_ERROR);
    // A second set-up has to start from the emptied pool. Blocks added to those of the first would
    // make 192.
    EXPECT_EQ(getSceneConstantPool().m_blockCount, 96u);
}

// A plain TEST without the rendering fixture, so the module's set-up and shut-down are done here
// by hand.
TEST(RendererWithoutDevice, SetsUpItsAreasAndLeavesTheDefaultTexturesEmpty) {
    ASSERT_EQ(getUtilityRendering().initialize(), ZE_RESULT_NO_ERROR);
    {
        PDeviceContextLockGuard lock;
        // An earlier test of the process may have left a device behind, and the renderer would
        // then fill its default textures.
        getRenderInterfaceLocked().releaseDevice();
    }
    // A single allocation for both areas, sized as the sum of the two byte counts passed to
    // initialize.
    auto* memory = static_cast<std::uint8_t*>(std::aligned_alloc(16, ZizuzTest::kDataBytes + ZizuzTest::kCommandBytes));
    ASSERT_NE(memory, nullptr);
    {
        // The inner scope destroys the renderer before its memory is freed below.
        PRenderer renderer;
        // A missing device is no error here: the areas are set up as usual and only the device
        // resources stay empty.
        EXPECT_EQ(renderer.initialize(memory, ZizuzTest::kDataBytes, ZizuzTest::kCommandBytes), ZE_RESULT_NO_ERROR);
        EXPECT_TRUE(renderer.isInitialized());
        EXPECT_EQ(renderer.m_commandStart, memory + ZizuzTest::kDataBytes) << "the command area follows the data";
        EXPECT_EQ(getDefaultTexture2D()->getTexture(0), nullptr);
        EXPECT_FALSE(getDefaultSamplerState()->isCreated());
        EXPECT_EQ(renderer.terminate(), ZE_RESULT_NO_ERROR);
    }
    std::free(memory);
    getUtilityRendering().terminate();
}

}  // namespace
