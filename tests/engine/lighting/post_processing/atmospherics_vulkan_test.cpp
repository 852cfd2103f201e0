// Atmospherics on the Vulkan device: the tables precomputed by the compute
// stages (transmittance within (0, 1], falling toward the horizon and
// lower in blue), the sky bluer at the zenith than at the horizon, and a
// near pixel keeping its colour.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/lighting/post_processing/atmospherics.h"
#include "tests/engine/lighting/post_processing/vulkan_post_effect_fixture.h"
#include "tools/cluster/post_effect_writer.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PPostProcessing;
using namespace Zizuz::PRendering;
using ZizuzTest::Image;

using ZizuzTest::kSize;
constexpr float kOpenSky = 1.0e6f;

class AtmosphericsPixels : public ZizuzTest::VulkanPostEffectFixture {
protected:
    void SetUp() override {
        ZizuzTest::VulkanPostEffectFixture::SetUp();
        m_variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::atmosphericsEffectDescription());
        ASSERT_NE(m_variant, nullptr);
        m_atmospherics = new PAtmospherics();
        m_atmospherics->m_effectMaterial = m_variant->createMaterial(&m_cluster);
        // Smaller inscatter tables than the defaults (a quarter per axis,
        // as the resolutions tell the programs) keep the software driver's
        // precompute short.
        m_atmospherics->m_inscatterWidth = 64;
        m_atmospherics->m_inscatterHeight = 32;
        m_atmospherics->m_inscatterDepth = 8;
        const float resolutions[4] = {8.0f, 32.0f, 8.0f, 8.0f};
        std::memcpy(m_atmospherics->m_resolutions, resolutions, sizeof resolutions);
        // The sun behind the viewer, 30 degrees up.
        m_atmospherics->m_sunDir = Math::Vector3(0.0f, 0.5f, -0.8660254f);
    }
    void TearDown() override {
        run();
        delete m_atmospherics;
        ZizuzTest::VulkanPostEffectFixture::TearDown();
    }
    // Draws over the colour with those linear depths.
    Image draw(const Image& colour, const std::vector<float>& depths) {
        PPostEffectInputs inputs;
        inputs.m_colour = uploadTarget(colour);
        inputs.m_depth = makeTarget(kSize, kSize, "R32F");
        {
            PDeviceContextLockGuard lock;
            EXPECT_EQ(getTargetTexture(inputs.m_depth)->create(depths.data(), true, false, false), ZE_RESULT_NO_ERROR);
        }
        PRenderTarget* output = makeTarget(kSize, kSize);
        EXPECT_EQ(m_atmospherics->render(m_renderer, inputs, output), ZE_RESULT_NO_ERROR);
        return readBack(output);
    }
    // The transmittance table as RGBA floats, bottom (ground) row first.
    std::vector<float> readTransmittance() {
        run();
        auto* table = static_cast<PTexture2D*>(m_atmospherics->m_tables[PAtmosphericsBase::kTransmittance]);
        std::vector<float> values;
        if (table == nullptr) {
            ADD_FAILURE() << "no transmittance table";
            return values;
        }
        PDeviceContextLockGuard lock;
        PTextureMapping mapping{};
        EXPECT_EQ(table->mapForRead(0, mapping), ZE_RESULT_NO_ERROR);
        if (mapping.m_levelCount != 0 && mapping.m_levels[0] != nullptr) {
            values.resize(std::size_t{table->m_width} * table->m_height * 4);
            for (std::uint32_t y = 0; y < table->m_height; ++y) {
                std::memcpy(&values[std::size_t{y} * table->m_width * 4],
                            mapping.m_levels[0] + static_cast<std::size_t>(y) * mapping.m_rowPitches[0], table->m_width * 16);
            }
            EXPECT_EQ(table->unmapAfterRead(0), ZE_RESULT_NO_ERROR);
        }
        return values;
    }
    static float blueShare(const std::uint8_t* texel) {
        const float sum = static_cast<float>(texel[0]) + texel[1] + texel[2];
        return sum > 0.0f ? texel[2] / sum : 0.0f;
    }

    PEffectVariant* m_variant = nullptr;
    PAtmospherics* m_atmospherics = nullptr;
};

TEST_F(AtmosphericsPixels, TheTablesAreComputedAndTheSkyIsBluerAtTheZenith) {
    Image colour(kSize, kSize);
    colour.fill(200, 40, 40);
    // Open sky everywhere but a near square in the lower middle.
    std::vector<float> depths(kSize * kSize, kOpenSky);
    for (std::uint32_t y = 40; y < 56; ++y) {
        for (std::uint32_t x = 24; x < 40; ++x) {
            depths[y * kSize + x] = 1.0f;
        }
    }
    const Image sky = draw(colour, depths);
    ASSERT_EQ(sky.m_width, kSize);
    keepPng("atmospherics_sky", sky);

    const std::vector<float> transmittance = readTransmittance();
    ASSERT_EQ(transmittance.size(), 256u * 64u * 4u);
    // The ground row: rays above the horizon (mu > 0, x >= 128) pass less
    // light the lower they run, and less blue than red.
    auto at = [&](std::uint32_t x, std::uint32_t y, std::uint32_t channel) { return transmittance[(y * 256u + x) * 4u + channel]; };
    for (std::uint32_t x = 128; x < 256; ++x) {
        for (std::uint32_t c = 0; c < 3; ++c) {
            EXPECT_GT(at(x, 0, c), 0.0f) << x;
            EXPECT_LE(at(x, 0, c), 1.0f) << x;
        }
        if (x > 128) {
            EXPECT_GE(at(x, 0, 2), at(x - 1, 0, 2)) << "falling toward the horizon at " << x;
        }
        EXPECT_LT(at(x, 0, 2), at(x, 0, 0)) << x;
    }
    EXPECT_LT(at(129, 0, 2), 0.5f * at(255, 0, 2)) << "the horizon holds far less than the zenith";
    EXPECT_EQ(at(10, 0, 0), 0.0f) << "a ray into the ground";

    // The sky: the zenith row bluer than the horizon row, and not black.
    float zenith = 0.0f;
    float horizon = 0.0f;
    for (std::uint32_t x = 0; x < kSize; ++x) {
        zenith += blueShare(sky.at(x, 0));
        horizon += blueShare(sky.at(x, kSize - 1));
        EXPECT_GT(sky.at(x, 0)[2], 20) << "a lit sky at " << x;
    }
    EXPECT_GT(zenith / kSize, horizon / kSize + 0.02f);
    EXPECT_GT(zenith / kSize, 0.4f);
    // The near square keeps its colour.
    for (std::uint32_t y = 42; y < 54; ++y) {
        for (std::uint32_t x = 26; x < 38; ++x) {
            for (std::uint32_t c = 0; c < 3; ++c) {
                ASSERT_LE(std::abs(sky.at(x, y)[c] - colour.at(x, y)[c]), 2) << "at " << x << ", " << y;
            }
        }
    }

    // The debug view draws the tables instead.
    m_atmospherics->m_renderDebugTextures = true;
    const Image tables = draw(colour, depths);
    keepPng("atmospherics_tables", tables);
    EXPECT_GT(tables.at(kSize / 6, 0)[0], 0) << "transmittance seen on the left";
}

}  // namespace
