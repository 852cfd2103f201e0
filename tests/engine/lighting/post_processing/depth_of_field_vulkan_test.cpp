// Depth of field on the Vulkan device: the focus band keeps its picture, a
// far checker is blurred to its mean.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/lighting/post_processing/depth_of_field.h"
#include "tests/engine/lighting/post_processing/vulkan_post_effect_fixture.h"
#include "tools/cluster/post_effect_writer.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PPostProcessing;
using namespace Zizuz::PRendering;
using ZizuzTest::Image;

using ZizuzTest::kSize;

class DepthOfFieldPixels : public ZizuzTest::VulkanPostEffectFixture {};

TEST_F(DepthOfFieldPixels, TheFocusBandStaysSharpAndAFarCheckerBlursToItsMean) {
    PEffectVariant* variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::depthOfFieldEffectDescription());
    ASSERT_NE(variant, nullptr);
    auto* dof = new PDepthOfField();
    dof->m_effectMaterial = variant->createMaterial(&m_cluster);
    // A checker of 4-pixel squares everywhere; the left half at the focus
    // plane (5), the right half far away (20).
    Image image(kSize, kSize);
    std::vector<float> depths(kSize * kSize);
    for (std::uint32_t y = 0; y < kSize; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            const bool light = ((x / 4) + (y / 4)) % 2 == 0;
            image.set(x, y, light ? 230 : 30, light ? 200 : 60, light ? 40 : 180);
            depths[y * kSize + x] = x < kSize / 2 ? 5.0f : 20.0f;
        }
    }
    PPostEffectInputs inputs;
    inputs.m_colour = uploadTarget(image);
    inputs.m_depth = makeTarget(kSize, kSize, "R32F");
    {
        Zizuz::PDeviceContextLockGuard lock;
        ASSERT_EQ(getTargetTexture(inputs.m_depth)->create(depths.data(), true, false, false), ZE_RESULT_NO_ERROR);
    }
    PRenderTarget* output = makeTarget(kSize, kSize);
    ASSERT_EQ(dof->render(m_renderer, inputs, output), ZE_RESULT_NO_ERROR);
    const Image result = readBack(output);
    ASSERT_EQ(result.m_width, kSize);
    keepPng("depth_of_field", result);
    const double mean[3] = {130.0, 130.0, 110.0};
    for (std::uint32_t y = 0; y < kSize; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            for (std::uint32_t c = 0; c < 3; ++c) {
                if (x < kSize / 2) {
                    ASSERT_LE(std::abs(result.at(x, y)[c] - image.at(x, y)[c]), 2) << "in focus at " << x << ", " << y;
                } else if (x >= kSize / 2 + 8 && x < kSize - 8 && y >= 8 && y < kSize - 8) {
                    ASSERT_NEAR(result.at(x, y)[c], mean[c], 8.0) << "far at " << x << ", " << y << " channel " << c;
                }
            }
        }
    }
    run();
    delete dof;
}

}  // namespace
