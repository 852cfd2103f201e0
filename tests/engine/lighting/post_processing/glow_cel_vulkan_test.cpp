// Glow, cel shading and the material post effect on the Vulkan device:
// pixels against what the test works out from the input.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/lighting/post_processing/cel_shading.h"
#include "engine/lighting/post_processing/glow.h"
#include "engine/lighting/post_processing/material_post_effect.h"
#include "tests/engine/lighting/post_processing/vulkan_post_effect_fixture.h"
#include "tools/cluster/post_effect_writer.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PPostProcessing;
using namespace Zizuz::PRendering;
using ZizuzTest::Image;

using ZizuzTest::kSize;

int largestDifference(const Image& a, const Image& b, std::uint32_t x, std::uint32_t y) {
    int largest = 0;
    for (std::uint32_t c = 0; c < 3; ++c) {
        largest = std::max(largest, std::abs(a.at(x, y)[c] - b.at(x, y)[c]));
    }
    return largest;
}

class GlowPixels : public ZizuzTest::VulkanPostEffectFixture {
protected:
    void SetUp() override {
        ZizuzTest::VulkanPostEffectFixture::SetUp();
        PEffectVariant* variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::glowEffectDescription());
        ASSERT_NE(variant, nullptr);
        m_glow = new PGlow();
        m_glow->m_effectMaterial = variant->createMaterial(&m_cluster);
        m_output = makeTarget(kSize, kSize);
    }
    void TearDown() override {
        // What was recorded holds the targets until it has run.
        run();
        delete m_glow;
        ZizuzTest::VulkanPostEffectFixture::TearDown();
    }
    // The threshold reaches the bright pass on the second render.
    Image glowTwice(const Image& image) {
        PPostEffectInputs inputs;
        inputs.m_colour = uploadTarget(image);
        EXPECT_EQ(m_glow->render(m_renderer, inputs, m_output), ZE_RESULT_NO_ERROR);
        run();
        EXPECT_EQ(m_glow->render(m_renderer, inputs, m_output), ZE_RESULT_NO_ERROR);
        return readBack(m_output);
    }

    PGlow* m_glow = nullptr;
    PRenderTarget* m_output = nullptr;
};

TEST_F(GlowPixels, AnImageBelowTheThresholdIsUnchanged) {
    Image image(kSize, kSize);
    for (std::uint32_t y = 0; y < kSize; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            image.set(x, y, static_cast<std::uint8_t>(x * 2), 120, static_cast<std::uint8_t>(y * 2));
        }
    }
    const Image result = glowTwice(image);
    ASSERT_EQ(result.m_width, kSize);
    keepPng("glow_below_threshold", result);
    for (std::uint32_t y = 0; y < kSize; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            ASSERT_LE(largestDifference(result, image, x, y), 2) << "at " << x << ", " << y;
        }
    }
}

TEST_F(GlowPixels, ABrightSquareGainsAHaloFallingOffOutward) {
    Image image(kSize, kSize);
    image.fill(10, 10, 30);
    for (std::uint32_t y = 24; y < 40; ++y) {
        for (std::uint32_t x = 24; x < 40; ++x) {
            image.set(x, y, 255, 255, 255);
        }
    }
    const Image result = glowTwice(image);
    ASSERT_EQ(result.m_width, kSize);
    keepPng("glow_bright_square", result);
    // Along the row through the middle, right of the square.
    const std::uint32_t row = 32;
    const int near = result.at(41, row)[0];
    const int middle = result.at(45, row)[0];
    const int far = result.at(62, row)[0];
    EXPECT_GT(near, image.at(41, row)[0] + 20) << "the halo next to the square";
    EXPECT_GT(near, middle);
    EXPECT_GT(middle, far);
    EXPECT_LE(std::abs(far - image.at(62, row)[0]), 8) << "far from the square the scene shows as it was";
    EXPECT_GE(result.at(32, row)[0], 250) << "the square stays bright";
}

class CelPixels : public ZizuzTest::VulkanPostEffectFixture {};

TEST_F(CelPixels, BandsAndTheEdgeColourAtADepthStep) {
    PEffectVariant* variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::celShadingEffectDescription());
    ASSERT_NE(variant, nullptr);
    PCelShading cel;
    cel.m_effectMaterial = variant->createMaterial(&m_cluster);
    cel.m_lightColor = Math::Vector4(1.0f, 0.5f, 1.0f, 1.0f);
    cel.m_edgeColor = Math::Vector4(0.0f, 1.0f, 0.0f, 1.0f);
    // Left half near (depth 0.2 in alpha), right half far (0.8); a bright
    // top and a dark bottom on both.
    Image image(kSize, kSize);
    for (std::uint32_t y = 0; y < kSize; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            const std::uint8_t value = y < kSize / 2 ? 220 : 60;
            image.set(x, y, value, value, value, x < kSize / 2 ? 51 : 204);
        }
    }
    PPostEffectInputs inputs;
    inputs.m_colour = uploadTarget(image);
    PRenderTarget* output = makeTarget(kSize, kSize);
    ASSERT_EQ(cel.render(m_renderer, inputs, output), ZE_RESULT_NO_ERROR);
    const Image result = readBack(output);
    ASSERT_EQ(result.m_width, kSize);
    keepPng("cel_bands_edge", result);
    for (std::uint32_t y = 0; y < kSize; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            const std::uint8_t* pixel = result.at(x, y);
            if (x == kSize / 2 - 1 || x == kSize / 2) {
                EXPECT_EQ(pixel[0], 0) << "edge at " << x << ", " << y;
                EXPECT_EQ(pixel[1], 255) << "edge at " << x << ", " << y;
                continue;
            }
            // 220 lies in the lit band (0.86^0.9 above 0.5), 60 in the shaded.
            const double band = y < kSize / 2 ? 1.0 : 0.5;
            const double value = image.at(x, y)[0];
            ASSERT_NEAR(pixel[0], value * band, 2.0) << "at " << x << ", " << y;
            ASSERT_NEAR(pixel[1], value * 0.5 * band, 2.0) << "at " << x << ", " << y;
        }
    }
}

class MaterialPostEffectPixels : public ZizuzTest::VulkanPostEffectFixture {};

TEST_F(MaterialPostEffectPixels, ADepthReadingProgramTintsByTheDepth) {
    PEffectVariant* variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::depthTintEffectDescription());
    ASSERT_NE(variant, nullptr);
    PMaterial* material = variant->createMaterial(&m_cluster);
    material->setParameterVector4("TintColor", Math::Vector4(1.0f, 0.0f, 0.0f, 1.0f));
    PMaterialPostEffect effect;
    effect.m_effectMaterial = material;
    Image colour(kSize, kSize);
    colour.fill(0, 200, 100);
    // Depth rises along x from 0 to 1, as 32-bit floats.
    std::vector<float> depths(kSize * kSize);
    for (std::uint32_t y = 0; y < kSize; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            depths[y * kSize + x] = static_cast<float>(x) / (kSize - 1);
        }
    }
    PPostEffectInputs inputs;
    inputs.m_colour = uploadTarget(colour);
    inputs.m_depth = makeTarget(kSize, kSize, "R32F");
    {
        Zizuz::PDeviceContextLockGuard lock;
        ASSERT_EQ(getTargetTexture(inputs.m_depth)->create(depths.data(), true, false, false), ZE_RESULT_NO_ERROR);
    }
    PRenderTarget* output = makeTarget(kSize, kSize);
    ASSERT_EQ(effect.render(m_renderer, inputs, output), ZE_RESULT_NO_ERROR);
    const Image result = readBack(output);
    ASSERT_EQ(result.m_width, kSize);
    keepPng("material_depth_tint", result);
    for (std::uint32_t y = 0; y < kSize; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            const double depth = static_cast<double>(x) / (kSize - 1);
            ASSERT_NEAR(result.at(x, y)[0], 255.0 * depth, 2.0) << "at " << x << ", " << y;
            ASSERT_NEAR(result.at(x, y)[1], 200.0 * (1.0 - depth), 2.0) << "at " << x << ", " << y;
        }
    }
}

}  // namespace
