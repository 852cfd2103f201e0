// Screen-space reflection on the Vulkan device: a mirror floor in front of a
// wall with a red box shows the box mirrored below the line where the two
// meet, and the wall elsewhere.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/lighting/post_processing/screen_space_reflection.h"
#include "tests/engine/lighting/post_processing/vulkan_post_effect_fixture.h"
#include "tools/cluster/post_effect_writer.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PPostProcessing;
using namespace Zizuz::PRendering;
using ZizuzTest::Image;

using ZizuzTest::kSize;
constexpr float kWallDepth = 6.0f;

class ReflectionPixels : public ZizuzTest::VulkanPostEffectFixture {};

bool isRed(const std::uint8_t* pixel) {
    return pixel[0] > pixel[1] + 60 && pixel[0] > pixel[2] + 60;
}

TEST_F(ReflectionPixels, AMirrorFloorShowsTheBoxMirrored) {
    PEffectVariant* variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::screenSpaceReflectionEffectDescription());
    ASSERT_NE(variant, nullptr);
    const float scale = 1.0f / std::tan(0.5f);
    PMaterial* source = variant->createMaterial(&m_cluster);
    source->setParameterVector4("ProjectionScale", Math::Vector4(scale, scale, 0.0f, 0.0f));
    auto* ssr = new PScreenSpaceReflection();
    ssr->m_effectMaterial = source;
    // The floor at y = -1 below the wall at depth 6; a red box on the wall
    // standing on the floor, the rest of the wall grey.
    Image colour(kSize, kSize);
    Image normals(kSize, kSize);
    std::vector<float> depths(kSize * kSize);
    std::uint32_t contactRow = kSize;
    for (std::uint32_t y = 0; y < kSize; ++y) {
        const float device = 1.0f - 2.0f * (y + 0.5f) / kSize;
        const float floorDepth = device < 0.0f ? -scale / device : 1e9f;
        const bool floor = floorDepth < kWallDepth;
        if (floor && contactRow == kSize) {
            contactRow = y;
        }
        for (std::uint32_t x = 0; x < kSize; ++x) {
            if (floor) {
                colour.set(x, y, 20, 20, 60);
                normals.set(x, y, 128, 255, 128, 255);
                depths[y * kSize + x] = floorDepth;
            } else {
                const bool box = x >= 24 && x < 40 && y >= 30;
                colour.set(x, y, box ? 230 : 140, box ? 30 : 140, box ? 30 : 140);
                normals.set(x, y, 128, 128, 0, 0);
                depths[y * kSize + x] = kWallDepth;
            }
        }
    }
    ASSERT_GT(contactRow, 35u);
    ASSERT_LT(contactRow, 50u);
    PPostEffectInputs inputs;
    inputs.m_colour = uploadTarget(colour);
    inputs.m_normal = uploadTarget(normals);
    inputs.m_depth = makeTarget(kSize, kSize, "R32F");
    {
        Zizuz::PDeviceContextLockGuard lock;
        ASSERT_EQ(getTargetTexture(inputs.m_depth)->create(depths.data(), true, false, false), ZE_RESULT_NO_ERROR);
    }
    PRenderTarget* output = makeTarget(kSize, kSize);
    ASSERT_EQ(ssr->render(m_renderer, inputs, output), ZE_RESULT_NO_ERROR);
    const Image result = readBack(output);
    ASSERT_EQ(result.m_width, kSize);
    keepPng("ssr_mirror_floor", result);
    // The wall keeps its picture.
    for (std::uint32_t y = 0; y < contactRow - 1; ++y) {
        for (std::uint32_t x = 0; x < kSize; ++x) {
            ASSERT_LE(std::abs(result.at(x, y)[0] - colour.at(x, y)[0]), 2) << "wall at " << x << ", " << y;
        }
    }
    // Below the contact line the box shows in its own columns only (the
    // first rows, whose rays meet the wall at once, keep the floor).
    std::uint32_t redInBox = 0;
    std::uint32_t redBeside = 0;
    std::uint32_t greyBeside = 0;
    for (std::uint32_t y = contactRow + 4; y < contactRow + 8; ++y) {
        for (std::uint32_t x = 27; x < 37; ++x) {
            redInBox += isRed(result.at(x, y)) ? 1 : 0;
        }
        for (std::uint32_t x = 4; x < 14; ++x) {
            redBeside += isRed(result.at(x, y)) ? 1 : 0;
            greyBeside += result.at(x, y)[1] > 100 ? 1 : 0;
        }
    }
    EXPECT_GT(redInBox, 30u) << "the box is mirrored in the floor";
    EXPECT_EQ(redBeside, 0u);
    EXPECT_GT(greyBeside, 30u) << "the grey wall is mirrored beside it";
    // Mirrored, the box's top lands 12 rows below the line: further down the
    // floor shows the grey wall above the box.
    for (std::uint32_t y = kSize - 6; y < kSize - 1; ++y) {
        for (std::uint32_t x = 27; x < 37; ++x) {
            EXPECT_FALSE(isRed(result.at(x, y))) << "at " << x << ", " << y;
            EXPECT_GT(result.at(x, y)[1], 100) << "at " << x << ", " << y;
        }
    }
    run();
    delete ssr;
}

}  // namespace
