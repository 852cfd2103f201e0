// Ambient occlusion on the Vulkan device: a flat wall keeps its picture and
// shows white alone, an inner corner darkens toward its crease, and the
// linear depth of a size that is no multiple of 8 is written to its last
// columns and rows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/lighting/post_processing/ambient_occlusion.h"
#include "tests/engine/lighting/post_processing/vulkan_post_effect_fixture.h"
#include "tools/cluster/post_effect_writer.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PPostProcessing;
using namespace Zizuz::PRendering;
using ZizuzTest::Image;

// Renders the occlusion effect on a real device and judges it by the pixels and depths read back.
// The fixture builds the effect's variant once and sets a camera; occlude() then uploads a colour
// and a depth image, renders with a fresh effect object and returns the result. The wall and
// corner tests go through occlude(), while the 66-pixel test repeats its steps by hand because it
// has to keep the effect object to map its linear-depth texture. Textures the effect creates are
// pushed into m_textures, since the effect objects are locals that end with their scope.
class AmbientOcclusionPixels : public ZizuzTest::VulkanPostEffectFixture {
protected:
    // The base SetUp has to come first: the cluster and the renderer used below belong to the
    // fixture.
    void SetUp() override {
        ZizuzTest::VulkanPostEffectFixture::SetUp();
        m_variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::ambientOcclusionEffectDescription());
        ASSERT_NE(m_variant, nullptr);
        m_camera.m_projectionMatrix = Math::Matrix4::perspective(1.0f, 1.0f, 0.5f, 100.0f);
        m_renderer.setCamera(&m_camera, 0);
    }
    // The colour and the linear depths, the occlusion drawn with the switch.
    Image occlude(const Image& colour, const std::vector<float>& depths, bool only, float radius = 1.0f) {
        PScreenSpaceAmbientOcclusion ssao;
        ssao.m_effectMaterial = m_variant->createMaterial(&m_cluster);
        ssao.m_onlySSAO = only;
        ssao.m_sampleMaxDistance = radius;
        PPostEffectInputs inputs;
        inputs.m_colour = uploadTarget(colour);
        inputs.m_depth = makeTarget(colour.m_width, colour.m_height, "R32F");
        {
            // The upload needs the device context lock; the inner scope gives it up again before
            // rendering starts.
            Zizuz::PDeviceContextLockGuard lock;
            EXPECT_EQ(getTargetTexture(inputs.m_depth)->create(depths.data(), true, false, false), ZE_RESULT_NO_ERROR);
        }
        PRenderTarget* output = makeTarget(colour.m_width, colour.m_height);
        EXPECT_EQ(ssao.render(m_renderer, inputs, output), ZE_RESULT_NO_ERROR);
        const Image result = readBack(output);
        // The linear-depth texture was made for the effect alone.
        Zizuz::PDeviceContextLockGuard lock;
        // Each call uses a new effect object, so each call can add one more texture to the list.
        // The lock taken above is held until the function returns.
        if (ssao.m_linearDepthTexture != nullptr) {
            m_textures.push_back(ssao.m_linearDepthTexture);
        }
        return result;
    }
    // Red grows with x and blue with y, so a shifted or flipped picture would not match. The
    // factor 3 stays within a byte up to a size of 86 (85 * 3 = 255); a larger size would wrap.
    static Image ramp(std::uint32_t size) {
        Image image(size, size);
        for (std::uint32_t y = 0; y < size; ++y) {
            for (std::uint32_t x = 0; x < size; ++x) {
                image.set(x, y, static_cast<std::uint8_t>(x * 3), 150, static_cast<std::uint8_t>(y * 3));
            }
        }
        return image;
    }

    PEffectVariant* m_variant = nullptr;
};

TEST_F(AmbientOcclusionPixels, AFlatWallKeepsItsPictureAndShowsWhiteAlone) {
    const Image colour = ramp(64);
    const std::vector<float> wall(64 * 64, 6.0f);
    const Image applied = occlude(colour, wall, false);
    // A picture of another width stops the test here, before the loops index it by 64.
    ASSERT_EQ(applied.m_width, 64u);
    keepPng("ssao_flat_wall", applied);
    const Image alone = occlude(colour, wall, true);
    ASSERT_EQ(alone.m_width, 64u);
    keepPng("ssao_flat_wall_only", alone);
    for (std::uint32_t y = 0; y < 64; ++y) {
        for (std::uint32_t x = 0; x < 64; ++x) {
            for (std::uint32_t c = 0; c < 3; ++c) {
                // A difference of 2 steps in 255 is allowed for rounding on the way through the
                // shader and the 8-bit target; the occlusion-only picture gets the same slack
                // below white.
                ASSERT_LE(std::abs(applied.at(x, y)[c] - colour.at(x, y)[c]), 2) << "at " << x << ", " << y;
                ASSERT_GE(alone.at(x, y)[c], 253) << "at " << x << ", " << y;
            }
        }
    }
}

TEST_F(AmbientOcclusionPixels, AnInnerCornerDarkensTowardItsCrease) {
    // Two walls meeting in a vertical crease down the middle, farthest from
    // the camera there: 1 / z falls linearly toward the crease on each wall.
    const std::uint32_t size = 64;
    std::vector<float> corner(size * size);
    for (std::uint32_t y = 0; y < size; ++y) {
        for (std::uint32_t x = 0; x < size; ++x) {
            // Pixel centres run from -1 to 1 across the picture. Column 31 gives -0.015625 and a
            // depth of about 9.85, column 0 gives -0.984375 and about 5.04; column 32 mirrors
            // column 31.
            const float device = (x + 0.5f) / size * 2.0f - 1.0f;
            corner[y * size + x] = 1.0f / (0.1f + 0.1f * std::fabs(device));
        }
    }
    Image white(size, size);
    white.fill(255, 255, 255);
    const Image alone = occlude(white, corner, true, 2.0f);
    ASSERT_EQ(alone.m_width, size);
    keepPng("ssao_inner_corner", alone);
    const std::uint32_t row = size / 2;
    // With an even width the crease lies between columns 31 and 32, so the darker of the two
    // stands for it.
    const int crease = std::min(alone.at(31, row)[0], alone.at(32, row)[0]);
    // Column 26 is five columns from the crease, at a depth of about 8.53; column 8 is well out on
    // the wall, at about 5.77. Three samples are enough to show the order dark, lighter, lightest.
    const int near = alone.at(26, row)[0];
    const int far = alone.at(8, row)[0];
    EXPECT_LT(crease, near) << "darker at the crease";
    EXPECT_LT(near, far) << "lighter away from it";
    EXPECT_GE(far, 240) << "the open wall stays lit";
}

TEST_F(AmbientOcclusionPixels, TheLastColumnsAndRowsOfA66PixelPictureAreCovered) {
    // 66 >> 3 groups of 8 cover 64 columns and rows: the last groups also
    // write the two past them.
    const std::uint32_t size = 66;
    std::vector<float> depths(size * size);
    for (std::uint32_t y = 0; y < size; ++y) {
        for (std::uint32_t x = 0; x < size; ++x) {
            // Neighbours along a row or column differ by 0.01, from 4.0 in the first corner to 5.3
            // in the last, so a texel left unwritten or taken from the next column shows up.
            depths[y * size + x] = 4.0f + 0.01f * static_cast<float>(x + y);
        }
    }
    PScreenSpaceAmbientOcclusion ssao;
    ssao.m_effectMaterial = m_variant->createMaterial(&m_cluster);
    ssao.m_onlySSAO = true;
    PPostEffectInputs inputs;
    inputs.m_colour = uploadTarget(ramp(size));
    inputs.m_depth = makeTarget(size, size, "R32F");
    {
        Zizuz::PDeviceContextLockGuard lock;
        ASSERT_EQ(getTargetTexture(inputs.m_depth)->create(depths.data(), true, false, false), ZE_RESULT_NO_ERROR);
    }
    PRenderTarget* output = makeTarget(size, size);
    ASSERT_EQ(ssao.render(m_renderer, inputs, output), ZE_RESULT_NO_ERROR);
    const Image alone = readBack(output);
    ASSERT_EQ(alone.m_width, size);
    keepPng("ssao_66", alone);
    ASSERT_NE(ssao.m_linearDepthTexture, nullptr);
    // Handed over before the assertions below, as a failing one leaves the test at once.
    m_textures.push_back(ssao.m_linearDepthTexture);
    Zizuz::PDeviceContextLockGuard lock;
    PTextureMapping mapping{};
    ASSERT_EQ(ssao.m_linearDepthTexture->mapForRead(0, mapping), ZE_RESULT_NO_ERROR);
    ASSERT_NE(mapping.m_levels[0], nullptr);
    for (std::uint32_t y = 0; y < size; ++y) {
        // The row pitch counts bytes and may be larger than the 66 * 4 = 264 bytes of texels, so
        // the row start is computed on the byte pointer and cast to float afterwards.
        const auto* row = reinterpret_cast<const float*>(mapping.m_levels[0] + static_cast<std::size_t>(y) * mapping.m_rowPitches[0]);
        for (std::uint32_t x = 0; x < size; ++x) {
            ASSERT_FLOAT_EQ(row[x], depths[y * size + x]) << "linear depth at " << x << ", " << y;
        }
    }
    EXPECT_EQ(ssao.m_linearDepthTexture->unmapAfterRead(0), ZE_RESULT_NO_ERROR);
}

}  // namespace
