// Motion blur on the Vulkan device: a still camera changes nothing, a
// sideways move streaks the picture along x only.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/lighting/post_processing/motion_blur.h"
#include "tests/engine/lighting/post_processing/vulkan_post_effect_fixture.h"
#include "tools/cluster/post_effect_writer.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PPostProcessing;
using namespace Zizuz::PRendering;
using ZizuzTest::Image;

using ZizuzTest::kSize;

// Renders motion blur for real and compares the pixels read back with the uploaded picture. SetUp
// prepares a bright square on a dark ground at one constant depth; frameAt places the camera,
// renders into m_output and returns the image. The effect remembers the view of the last frame, so
// a test calls frameAt twice: the first call sets the history and its image is dropped, the second
// is the one measured.
class MotionBlurPixels : public ZizuzTest::VulkanPostEffectFixture {
protected:
    void SetUp() override {
        ZizuzTest::VulkanPostEffectFixture::SetUp();
        PEffectVariant* variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::motionBlurEffectDescription());
        ASSERT_NE(variant, nullptr);
        m_blur = new PMotionBlur();
        m_blur->m_effectMaterial = variant->createMaterial(&m_cluster);
        // A white square in the middle of a dark picture, everything 5 units away.
        m_image = Image(kSize, kSize);
        m_image.fill(20, 20, 20);
        // The square covers pixels 28 to 35 in both directions, 8 by 8. The sideways test repeats
        // these bounds and has to change with them.
        for (std::uint32_t y = 28; y < 36; ++y) {
            for (std::uint32_t x = 28; x < 36; ++x) {
                m_image.set(x, y, 250, 250, 250);
            }
        }
        m_inputs.m_colour = uploadTarget(m_image);
        m_inputs.m_depth = makeTarget(kSize, kSize, "R32F");
        // One depth everywhere means a sideways camera move shifts the whole picture by the same
        // amount, so no streak comes from differences in depth.
        const std::vector<float> depths(kSize * kSize, 5.0f);
        {
            // The device context lock covers just the texture creation and is given up at the
            // closing brace.
            Zizuz::PDeviceContextLockGuard lock;
            ASSERT_EQ(getTargetTexture(m_inputs.m_depth)->create(depths.data(), true, false, false), ZE_RESULT_NO_ERROR);
        }
        m_output = makeTarget(kSize, kSize);
        m_camera.m_projectionMatrix = Math::Matrix4::perspective(0.9f, 1.0f, 0.5f, 50.0f);
    }
    void TearDown() override {
        run();
        delete m_blur;
        ZizuzTest::VulkanPostEffectFixture::TearDown();
    }
    Image frameAt(float x) {
        // The view matrix moves the world against the camera: frameAt(0.5f) puts the camera at x =
        // 0.5 by translating by -0.5.
        m_camera.m_viewMatrix = PMatrix4x3(Math::Matrix4::translation(Math::Vector3(-x, 0.0f, 0.0f)));
        m_renderer.setCamera(&m_camera, 0);
        // An ASSERT would not compile in a function that returns a value, so a failed render is
        // noted and the read-back still runs; the callers then assert the width before reading
        // pixels.
        EXPECT_EQ(m_blur->render(m_renderer, m_inputs, m_output), ZE_RESULT_NO_ERROR);
        return readBack(m_output);
    }

    PMotionBlur* m_blur = nullptr;
    Image m_image;
    PPostEffectInputs m_inputs;
    PRenderTarget* m_output = nullptr;
};

TEST_F(MotionBlurPixels, AStillCameraChangesNothing) {
    (void)frameAt(0.0f);
    const Image still = frameAt(0.0f);
    ASSERT_EQ(still.m_width, kSize);
    keepPng("motion_blur_still", still);
    for (std::uint32_t y = 0; y < kSize; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            for (std::uint32_t c = 0; c < 3; ++c) {
                // Up to 2 steps of difference per channel are allowed for rounding on the way
                // through the passes; alpha is not compared.
                ASSERT_LE(std::abs(still.at(x, y)[c] - m_image.at(x, y)[c]), 2) << "at " << x << ", " << y;
            }
        }
    }
}

TEST_F(MotionBlurPixels, ASidewaysMoveStreaksAlongXOnly) {
    (void)frameAt(0.0f);
    const Image moved = frameAt(0.5f);
    ASSERT_EQ(moved.m_width, kSize);
    keepPng("motion_blur_sideways", moved);
    // Rows through the square: light spreads beside it along x.
    std::uint32_t streaked = 0;
    for (std::uint32_t x = 0; x < kSize; ++x) {
        // Row 32 passes through the square and its columns 28 to 35 are left out. The ground is
        // 20, so a value above 40 is light carried out of the square; both sides count towards the
        // same total.
        if ((x < 28 || x >= 36) && moved.at(x, 32)[0] > 40) {
            ++streaked;
        }
    }
    EXPECT_GT(streaked, 3u) << "the square streaks sideways";
    // Rows above and below the square stay as they were.
    for (std::uint32_t y : {20u, 26u, 38u, 44u}) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            ASSERT_LE(std::abs(moved.at(x, y)[0] - m_image.at(x, y)[0]), 2) << "at " << x << ", " << y;
        }
    }
}

}  // namespace
