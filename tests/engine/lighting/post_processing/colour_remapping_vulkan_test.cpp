// Gamma correction and HDR remapping on the Vulkan device: every pixel
// against the value the test works out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/lighting/post_processing/colour_remapping.h"
#include "tests/engine/lighting/post_processing/vulkan_post_effect_fixture.h"
#include "tools/cluster/post_effect_writer.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PPostProcessing;
using namespace Zizuz::PRendering;
using ZizuzTest::Image;

using ZizuzTest::kSize;

// Every channel value once or more: red along x, green along y, blue mixed.
Image ramp() {
    // Pixel (10, 5) gets red 42, green 21 and blue (40 + 20) / 2 = 30. The casts keep the low
    // eight bits, so red rises without wrapping up to x = 63, which gives 254.
    Image image(kSize, kSize);
    for (std::uint32_t y = 0; y < kSize; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            image.set(x, y, static_cast<std::uint8_t>(x * 4 + 2), static_cast<std::uint8_t>(y * 4 + 1),
                      static_cast<std::uint8_t>((x * 4 + y * 4) / 2));
        }
    }
    return image;
}

class ColourRemappingPixels : public ZizuzTest::VulkanPostEffectFixture {};

// The expected value is the input, scaled to 0..1, raised to 1 / gamma. With gamma 2.2 an input of
// 42 is 0.165, which becomes 0.44, or about 112 of 255. With gamma 1.0 the exponent is 1, so the
// pass has to give the input back unchanged.
TEST_F(ColourRemappingPixels, GammaRaisesEachChannelToTheReciprocal) {
    PEffectVariant* variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::gammaCorrectionEffectDescription());
    ASSERT_NE(variant, nullptr);
    const Image image = ramp();
    PPostEffectInputs inputs;
    inputs.m_colour = uploadTarget(image);
    PRenderTarget* output = makeTarget(kSize, kSize);
    for (float gammaValue : {1.0f, 2.2f}) {
        SCOPED_TRACE(gammaValue);
        PGammaCorrection gamma;
        // A new material for each gamma, so the second round does not start from what the first
        // one set.
        gamma.m_effectMaterial = variant->createMaterial(&m_cluster);
        gamma.m_gammaValue = gammaValue;
        ASSERT_EQ(gamma.render(m_renderer, inputs, output), ZE_RESULT_NO_ERROR);
        const Image result = readBack(output);
        // Checked before the loops below index the image up to kSize.
        ASSERT_EQ(result.m_width, kSize);
        keepPng(gammaValue == 1.0f ? "gamma_1_0" : "gamma_2_2", result);
        for (std::uint32_t y = 0; y < kSize; ++y) {
            for (std::uint32_t x = 0; x < kSize; ++x) {
                // Red, green and blue are compared; alpha is left out.
                for (std::uint32_t c = 0; c < 3; ++c) {
                    const double expected = 255.0 * std::pow(image.at(x, y)[c] / 255.0, 1.0 / gammaValue);
                    // Two steps of 255 leave room for 8-bit rounding. The assertion ends the test
                    // at the first channel that is further off.
                    ASSERT_NEAR(result.at(x, y)[c], expected, 2.0) << "at " << x << ", " << y << " channel " << c;
                }
            }
        }
    }
}

TEST_F(ColourRemappingPixels, HdrRemappingAppliesTheMaterialsValues) {
    PEffectVariant* variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::hdrRemappingEffectDescription());
    ASSERT_NE(variant, nullptr);
    PMaterial* source = variant->createMaterial(&m_cluster);
    // The three colour channels cover different ranges: red, 0.5v + 0.25, stays between 0.25 and
    // 0.75; green, 1.5v, passes 1 above v = 2/3; blue, 2v - 0.5, is below 0 under v = 0.25 and
    // above 1 over v = 0.75. So both ends of the clamp are reached.
    const float scale[4] = {0.5f, 1.5f, 2.0f, 1.0f};
    const float bias[4] = {0.25f, 0.0f, -0.5f, 0.0f};
    source->setParameterVector4("RemapScale", Math::Vector4(scale[0], scale[1], scale[2], scale[3]));
    source->setParameterVector4("RemapBias", Math::Vector4(bias[0], bias[1], bias[2], bias[3]));
    PHDRRemapping remapping;
    remapping.m_effectMaterial = source;
    const Image image = ramp();
    PPostEffectInputs inputs;
    inputs.m_colour = uploadTarget(image);
    PRenderTarget* output = makeTarget(kSize, kSize);
    ASSERT_EQ(remapping.render(m_renderer, inputs, output), ZE_RESULT_NO_ERROR);
    const Image result = readBack(output);
    ASSERT_EQ(result.m_width, kSize);
    keepPng("hdr_remap", result);
    for (std::uint32_t y = 0; y < kSize; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            for (std::uint32_t c = 0; c < 3; ++c) {
                const double value = image.at(x, y)[c] / 255.0 * scale[c] + bias[c];
                // An 8-bit target holds 0 to 1, hence the clamp. A blue of 30 gives 0.235 - 0.5,
                // which becomes 0, and a red of 42 gives 21 + 63.75 = 84.75.
                const double expected = 255.0 * std::min(1.0, std::max(0.0, value));
                ASSERT_NEAR(result.at(x, y)[c], expected, 2.0) << "at " << x << ", " << y << " channel " << c;
            }
        }
    }
}

}  // namespace
