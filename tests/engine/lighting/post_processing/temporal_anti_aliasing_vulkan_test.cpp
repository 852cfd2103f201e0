// Temporal anti-aliasing on the Vulkan device: a still picture without
// jitter comes out as it went in after six frames, and a hard edge that
// the jitter moves by a pixel every other frame settles to values between
// its two sides while the flat areas stay.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/lighting/post_processing/temporal_anti_aliasing.h"
#include "tests/engine/lighting/post_processing/vulkan_post_effect_fixture.h"
#include "tools/cluster/post_effect_writer.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PPostProcessing;
using namespace Zizuz::PRendering;
using ZizuzTest::Image;

using ZizuzTest::kSize;

class TemporalAntiAliasingPixels : public ZizuzTest::VulkanPostEffectFixture {
protected:
    void SetUp() override {
        ZizuzTest::VulkanPostEffectFixture::SetUp();
        m_variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::temporalAntiAliasingEffectDescription());
        ASSERT_NE(m_variant, nullptr);
        m_taa = std::make_unique<PTAA>();
        m_taa->m_effectMaterial = m_variant->createMaterial(&m_cluster);
        m_taa->m_sharpness = 0.0f;
        m_depth = makeTarget(kSize, kSize, "R32F");
        m_velocity = makeTarget(kSize, kSize, "RG16F");
        // Half floats of 0: still.
        const std::vector<std::uint16_t> still(kSize * kSize * 2, 0);
        const std::vector<float> depths(kSize * kSize, 5.0f);
        PDeviceContextLockGuard lock;
        ASSERT_EQ(getTargetTexture(m_velocity)->create(still.data(), true, false, false), ZE_RESULT_NO_ERROR);
        ASSERT_EQ(getTargetTexture(m_depth)->create(depths.data(), true, false, false), ZE_RESULT_NO_ERROR);
    }
    void TearDown() override {
        run();
        m_taa.reset();
        ZizuzTest::VulkanPostEffectFixture::TearDown();
    }
    // Frames of the pictures in turn; the last output.
    Image play(const std::vector<PRenderTarget*>& pictures, std::uint32_t frames) {
        PRenderTarget* output = makeTarget(kSize, kSize);
        for (std::uint32_t frame = 0; frame < frames; ++frame) {
            PPostEffectInputs inputs;
            inputs.m_colour = pictures[frame % pictures.size()];
            inputs.m_depth = m_depth;
            inputs.m_velocity = m_velocity;
            EXPECT_EQ(m_taa->render(m_renderer, inputs, output), ZE_RESULT_NO_ERROR);
            run();
        }
        return readBack(output);
    }
    // White left of column edge, dark right of it.
    static Image edge(std::uint32_t column) {
        Image image(kSize, kSize);
        for (std::uint32_t y = 0; y < kSize; ++y) {
            for (std::uint32_t x = 0; x < kSize; ++x) {
                if (x < column) {
                    image.set(x, y, 240, 240, 240);
                } else {
                    image.set(x, y, 20, 40, 60);
                }
            }
        }
        return image;
    }

    PEffectVariant* m_variant = nullptr;
    std::unique_ptr<PTAA> m_taa;
    PRenderTarget* m_depth = nullptr;
    PRenderTarget* m_velocity = nullptr;
};

TEST_F(TemporalAntiAliasingPixels, AStillPictureComesOutAsItWentInAfterSixFrames) {
    Image picture(kSize, kSize);
    for (std::uint32_t y = 0; y < kSize; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            picture.set(x, y, static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>((x ^ y) * 3),
                        static_cast<std::uint8_t>(255 - y * 4));
        }
    }
    const Image result = play({uploadTarget(picture)}, 6);
    ASSERT_EQ(result.m_width, kSize);
    keepPng("taa_still", result);
    for (std::uint32_t y = 0; y < kSize; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            for (std::uint32_t c = 0; c < 3; ++c) {
                ASSERT_LE(std::abs(result.at(x, y)[c] - picture.at(x, y)[c]), 2) << x << ", " << y << " channel " << c;
            }
        }
    }
}

TEST_F(TemporalAntiAliasingPixels, AJitteredHardEdgeSettlesBetweenItsSides) {
    const Image left = edge(32);
    const Image right = edge(33);
    const Image result = play({uploadTarget(left), uploadTarget(right)}, 9);
    ASSERT_EQ(result.m_width, kSize);
    keepPng("taa_jittered_edge", result);
    for (std::uint32_t y = 0; y < kSize; ++y) {
        // The column the edge moves over lies between white and dark.
        const int between = result.at(32, y)[0];
        EXPECT_GT(between, 20 + 30) << "row " << y;
        EXPECT_LT(between, 240 - 30) << "row " << y;
        // The flat areas on both sides keep their colour.
        for (std::uint32_t x : {0u, 20u, 30u, 34u, 50u, 63u}) {
            for (std::uint32_t c = 0; c < 3; ++c) {
                ASSERT_LE(std::abs(result.at(x, y)[c] - left.at(x, y)[c]), 2) << x << ", " << y;
            }
        }
    }
}

}  // namespace
