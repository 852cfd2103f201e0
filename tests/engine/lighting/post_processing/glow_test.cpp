// Glow on the null device: its seven targets and their sizes, and the
// thirteen passes of a render with the values each draw takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/lighting/post_processing/glow.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "tests/engine/lighting/post_processing/post_effect_fixture.h"
#include "tools/cluster/post_effect_writer.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PPostProcessing;
using namespace Zizuz::PRendering;

class GlowRecording : public ZizuzTest::PostEffectFixture {
protected:
    void SetUp() override {
        ZizuzTest::PostEffectFixture::SetUp();
        m_variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::glowEffectDescription());
        ASSERT_NE(m_variant, nullptr);
        m_glow = new PGlow();
    }
    // The targets live in the post-processing cluster the fixture releases.
    void TearDown() override {
        // What was recorded holds the targets until it has run.
        run();
        delete m_glow;
        ZizuzTest::PostEffectFixture::TearDown();
    }
    static bool hasSize(PRenderTarget* target, std::uint32_t width, std::uint32_t height) {
        return renderTargetHasSize(target, width, height);
    }

    PEffectVariant* m_variant = nullptr;
    PGlow* m_glow = nullptr;
};

TEST_F(GlowRecording, TargetsFollowTheEffectsSizeAndItsResize) {
    ASSERT_EQ(m_glow->initialize(1280, 720), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(hasSize(m_glow->m_glowTarget, 640, 360));
    EXPECT_STREQ(m_glow->m_glowTarget->m_name, "GlowGPU: Glow");
    const std::uint32_t sizes[3][2] = {{320, 180}, {160, 90}, {80, 45}};
    for (std::uint32_t level = 0; level < 3; ++level) {
        EXPECT_TRUE(hasSize(m_glow->m_horizontalTargets[level], sizes[level][0], sizes[level][1])) << level;
        EXPECT_TRUE(hasSize(m_glow->m_verticalTargets[level], sizes[level][0], sizes[level][1])) << level;
        EXPECT_STREQ(m_glow->m_horizontalTargets[level]->m_name, "GlowGPU: Glow X");
        EXPECT_STREQ(m_glow->m_verticalTargets[level]->m_name, "GlowGPU: Glow Y");
    }
    ASSERT_EQ(m_glow->initialize(16, 16), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(hasSize(m_glow->m_horizontalTargets[0], 4, 4));
    EXPECT_TRUE(hasSize(m_glow->m_horizontalTargets[1], 2, 2));
    EXPECT_TRUE(hasSize(m_glow->m_horizontalTargets[2], 1, 1));
    ASSERT_EQ(m_glow->resize(4, 4), ZE_RESULT_NO_ERROR);
    for (std::uint32_t level = 0; level < 3; ++level) {
        EXPECT_TRUE(hasSize(m_glow->m_verticalTargets[level], 1, 1)) << "sizes 1, 0 and 0 become 1 x 1";
    }
    EXPECT_TRUE(hasSize(m_glow->m_glowTarget, 2, 2));
    EXPECT_EQ(m_glow->getWidth(), 4u);
    // Without targets a resize is refused.
    PGlow bare;
    bare.m_initialized = true;
    EXPECT_EQ(bare.resize(8, 8), ZE_RESULT_NULL_POINTER_ARGUMENT);
}

TEST_F(GlowRecording, ARenderRecordsThirteenPassesWithTheLevelValues) {
    m_glow->m_effectMaterial = m_variant->createMaterial(&m_cluster);
    m_glow->m_glowAmountScale = 0.75f;
    PPostEffectInputs inputs;
    inputs.m_colour = makeTarget(64, 64);
    PRenderTarget* output = makeTarget(64, 64);
    ASSERT_EQ(m_glow->render(m_renderer, inputs, output), ZE_RESULT_NO_ERROR);
    const std::vector<ZizuzTest::RecordedDraw> draws = recordedDraws();
    ASSERT_EQ(draws.size(), 13u);
    const std::vector<std::string> expected = {
        "GenerateGlowBuffer",           "RenderGaussianBlurX", "RenderGaussianBlurY", "RenderGaussianBlurX",
        "RenderGaussianBlurY",          "RenderGaussianBlurX", "RenderGaussianBlurY", "RenderGaussianBlurX",
        "RenderGaussianBlurYComposite", "RenderGaussianBlurX", "RenderGaussianBlurYComposite", "RenderGaussianBlurX",
        "RenderGaussianBlurYCompositeCombine"};
    EXPECT_EQ(recordedTechniques(), expected);
    const PShaderParameterDefinition* glowBuffer = findMaterialParameter(m_variant, "GlowBuffer");
    const PShaderParameterDefinition* outputScale = findMaterialParameter(m_variant, "GaussianOutputScale");
    const PShaderParameterDefinition* blurSize = findMaterialParameter(m_variant, "GaussianBlurBufferSize");
    const PShaderParameterDefinition* uvScaleBias = findMaterialParameter(m_variant, "UvScaleBias");
    const auto textureOf = [&](const ZizuzTest::RecordedDraw& draw) {
        return valueAt<PShaderParameterCaptureBufferTexture2D>(draw, glowBuffer).m_texture;
    };
    EXPECT_EQ(textureOf(draws[0]), getTargetTexture(inputs.m_colour)) << "the bright pass reads the colour";
    EXPECT_EQ(textureOf(draws[1]), getTargetTexture(m_glow->m_glowTarget));
    EXPECT_EQ(textureOf(draws[2]), getTargetTexture(m_glow->m_horizontalTargets[0]));
    EXPECT_EQ(textureOf(draws[3]), getTargetTexture(m_glow->m_verticalTargets[0]));
    EXPECT_EQ(valueAt<float>(draws[3], blurSize, 0), 8.0f) << "level 1 is 64 / 8 wide";
    EXPECT_EQ(valueAt<float>(draws[1], uvScaleBias, 0), 1.0f);
    EXPECT_EQ(valueAt<float>(draws[1], uvScaleBias, 2), 0.0f);
    EXPECT_EQ(valueAt<float>(draws[8], outputScale, 0), 1.4f) << "an upper level's composite";
    EXPECT_EQ(valueAt<float>(draws[8], outputScale, 3), 1.0f);
    EXPECT_EQ(valueAt<float>(draws[11], outputScale, 0), 1.0f);
    EXPECT_EQ(valueAt<float>(draws[12], outputScale, 0), 0.75f) << "the first level's composite takes the amount";
    EXPECT_EQ(valueAt<float>(draws[12], blurSize, 0), 16.0f);
}

TEST_F(GlowRecording, ANewThresholdReachesTheBrightPassOneRenderLater) {
    PMaterial* source = m_variant->createMaterial(&m_cluster);
    source->setParameterFloat("LuminanceThreshold", 0.3f);
    m_glow->m_effectMaterial = source;
    m_glow->m_glowLuminanceThreshold = 0.9f;
    PPostEffectInputs inputs;
    inputs.m_colour = makeTarget(32, 32);
    const PShaderParameterDefinition* threshold = findMaterialParameter(m_variant, "LuminanceThreshold");
    ASSERT_EQ(m_glow->render(m_renderer, inputs, nullptr), ZE_RESULT_NO_ERROR);
    std::vector<ZizuzTest::RecordedDraw> draws = recordedDraws();
    ASSERT_EQ(draws.size(), 13u);
    EXPECT_EQ(valueAt<float>(draws[0], threshold), 0.3f) << "the effect material's value on the first render";
    EXPECT_EQ(valueAt<float>(draws[1], threshold), 0.9f);
    run();
    m_glow->m_glowLuminanceThreshold = 0.6f;
    ASSERT_EQ(m_glow->render(m_renderer, inputs, nullptr), ZE_RESULT_NO_ERROR);
    draws = recordedDraws();
    ASSERT_EQ(draws.size(), 13u);
    EXPECT_EQ(valueAt<float>(draws[0], threshold), 0.9f);
    EXPECT_EQ(valueAt<float>(draws[12], threshold), 0.6f);
}

TEST_F(GlowRecording, AnEffectWithoutGlowBufferStillRecordsEveryPass) {
    ZizuzTools::PostEffectDescription description = ZizuzTools::glowEffectDescription();
    description.m_parameters.erase(description.m_parameters.begin());
    PEffectVariant* variant = ZizuzTools::buildPostEffect(m_cluster, description);
    ASSERT_NE(variant, nullptr);
    m_glow->m_effectMaterial = variant->createMaterial(&m_cluster);
    PPostEffectInputs inputs;
    inputs.m_colour = makeTarget(32, 32);
    ASSERT_EQ(m_glow->render(m_renderer, inputs, nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(recordedDraws().size(), 13u);
}

}  // namespace
