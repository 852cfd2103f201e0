// FXAA on the null device: its luma target, its material and the passes it
// records for each pair of target orientations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/lighting/post_processing/fxaa.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "tests/engine/lighting/post_processing/post_effect_fixture.h"
#include "tools/cluster/post_effect_writer.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PPostProcessing;
using namespace Zizuz::PRendering;

using ZizuzTest::kStoredInverted;

class FxaaRecording : public ZizuzTest::PostEffectFixture {
protected:
    void SetUp() override {
        ZizuzTest::PostEffectFixture::SetUp();
        m_variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::fxaaEffectDescription());
        ASSERT_NE(m_variant, nullptr);
    }
    // The luma target lives in a cluster the fixture releases.
    void TearDown() override {
        // What was recorded holds the targets until it has run.
        run();
        m_fxaa.releaseLuminanceTarget();
        ZizuzTest::PostEffectFixture::TearDown();
    }
    const PTexture2D* textureOf(const ZizuzTest::RecordedDraw& draw) const {
        return valueAt<PShaderParameterCaptureBufferTexture2D>(draw, findMaterialParameter(m_variant, "ColorBuffer")).m_texture;
    }

    PEffectVariant* m_variant = nullptr;
    PFXAA m_fxaa;
};

TEST_F(FxaaRecording, TheGameSetUpGivesALumaTargetAtTheSceneSizeInTheBackBufferFormat) {
    ASSERT_EQ(m_fxaa.createLuminanceTarget(&m_cluster, 200, 120), ZE_RESULT_NO_ERROR);
    PRenderTarget* target = m_fxaa.getLuminanceTarget();
    ASSERT_NE(target, nullptr);
    m_textures.push_back(getTargetTexture(target));
    EXPECT_STREQ(target->m_name, "FXAA: RGBL");
    EXPECT_TRUE(renderTargetHasSize(target, 200, 120));
    EXPECT_EQ(getTargetTexture(target)->m_format, getBackBufferFormat());
    EXPECT_FALSE(m_fxaa.isInitialized());
    ASSERT_EQ(m_fxaa.setEffect(&m_cluster, m_variant), ZE_RESULT_NO_ERROR);
    ASSERT_NE(m_fxaa.getMaterial(), nullptr);
    EXPECT_EQ(m_fxaa.getFullScreenMaterial(), m_fxaa.getMaterial());
    const auto* linear = reinterpret_cast<const PShaderParameterCaptureBufferSampler*>(
        m_fxaa.getMaterial()->m_parameterBuffer->bytes() + findMaterialParameter(m_variant, "LinearClampSampler")->m_bufferLoc.m_offset);
    EXPECT_EQ(linear->m_parameterType, 0x47u);
    EXPECT_EQ(linear->m_samplerState, getLinearClampSampler());
    m_fxaa.releaseLuminanceTarget();
    EXPECT_EQ(m_fxaa.getLuminanceTarget(), nullptr);
}

TEST_F(FxaaRecording, TheTechniqueFollowsLumaAndTheTwoOrientations) {
    PRenderTarget* input = makeTarget(32, 32);
    PRenderTarget* output = makeTarget(32, 32);
    ASSERT_EQ(m_fxaa.createLuminanceTarget(&m_cluster, 32, 32), ZE_RESULT_NO_ERROR);
    m_textures.push_back(getTargetTexture(m_fxaa.getLuminanceTarget()));
    ASSERT_EQ(m_fxaa.setEffect(&m_cluster, m_variant), ZE_RESULT_NO_ERROR);
    struct Case {
        bool luma;
        bool inputInverted;
        bool outputInverted;
        bool backBuffer;
        std::vector<std::string> techniques;
    };
    const Case cases[] = {
        {true, false, false, false, {"RenderRGBL", "RenderFXAA"}},
        {true, true, false, false, {"RenderRGBL", "RenderFXAAInverted"}},
        {true, false, true, false, {"RenderRGBL", "RenderFXAAInverted"}},
        {true, true, true, false, {"RenderRGBL", "RenderFXAA"}},
        {true, true, false, true, {"RenderRGBL", "RenderFXAAInverted"}},
        {true, false, false, true, {"RenderRGBL", "RenderFXAA"}},
        {false, false, false, false, {"RenderFXAAGreenAsLuma"}},
        {false, true, false, false, {"RenderFXAAGreenAsLumaInverted"}},
        {false, false, true, false, {"RenderFXAAGreenAsLumaInverted"}},
        {false, true, true, false, {"RenderFXAAGreenAsLuma"}},
        {false, false, true, true, {"RenderFXAAGreenAsLuma"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << "luma " << test.luma << ", input " << test.inputInverted << ", output "
                                        << test.outputInverted << (test.backBuffer ? ", back buffer" : ""));
        input->m_renderTargetFlags = test.inputInverted ? kStoredInverted | 1 : 1;
        output->m_renderTargetFlags = test.outputInverted ? kStoredInverted | 1 : 1;
        ASSERT_EQ(m_fxaa.renderFXAA(m_renderer, test.backBuffer ? nullptr : output, input, test.luma), ZE_RESULT_NO_ERROR);
        EXPECT_EQ(recordedTechniques(), test.techniques);
        run();
    }
}

TEST_F(FxaaRecording, ThePrePassReadsTheColourAndTheFilterTheLumaTarget) {
    PRenderTarget* input = makeTarget(1920, 1080);
    ASSERT_EQ(m_fxaa.createLuminanceTarget(&m_cluster, 1920, 1080), ZE_RESULT_NO_ERROR);
    m_textures.push_back(getTargetTexture(m_fxaa.getLuminanceTarget()));
    ASSERT_EQ(m_fxaa.setEffect(&m_cluster, m_variant), ZE_RESULT_NO_ERROR);
    ASSERT_EQ(m_fxaa.renderFXAA(m_renderer, nullptr, input, true), ZE_RESULT_NO_ERROR);
    const std::vector<ZizuzTest::RecordedDraw> draws = recordedDraws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(textureOf(draws[0]), getTargetTexture(input));
    EXPECT_EQ(textureOf(draws[1]), getTargetTexture(m_fxaa.getLuminanceTarget()));
    const PShaderParameterDefinition* inverse = findMaterialParameter(m_variant, "InvColorBufferSize");
    for (const ZizuzTest::RecordedDraw& draw : draws) {
        EXPECT_EQ(valueAt<float>(draw, inverse, 0), 1.0f / 1920.0f);
        EXPECT_EQ(valueAt<float>(draw, inverse, 1), 1.0f / 1080.0f);
        EXPECT_EQ(valueAt<float>(draw, inverse, 2), 0.0f);
        EXPECT_EQ(valueAt<float>(draw, inverse, 3), 0.0f);
    }
}

TEST_F(FxaaRecording, GreenAsLumaNeverTouchesTheLumaTargetAndLumaNeedsIt) {
    PRenderTarget* input = makeTarget(16, 16);
    ASSERT_EQ(m_fxaa.setEffect(&m_cluster, m_variant), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_fxaa.renderFXAA(m_renderer, nullptr, input, true), ZE_RESULT_NOT_INITIALIZED);
    EXPECT_TRUE(recordedDraws().empty());
    ASSERT_EQ(m_fxaa.renderFXAA(m_renderer, nullptr, input, false), ZE_RESULT_NO_ERROR);
    const std::vector<ZizuzTest::RecordedDraw> draws = recordedDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(textureOf(draws[0]), getTargetTexture(input));
    EXPECT_EQ(m_fxaa.renderFXAA(m_renderer, nullptr, nullptr, false), ZE_RESULT_INVALID_ARGUMENT);
}

TEST_F(FxaaRecording, AnEffectWithoutSamplersStillBuildsItsMaterial) {
    ZizuzTools::PostEffectDescription bare = ZizuzTools::fxaaEffectDescription();
    bare.m_parameters.resize(2);
    PEffectVariant* variant = ZizuzTools::buildPostEffect(m_cluster, bare);
    ASSERT_NE(variant, nullptr);
    EXPECT_EQ(m_fxaa.setEffect(&m_cluster, variant), ZE_RESULT_NO_ERROR);
    EXPECT_NE(m_fxaa.getMaterial(), nullptr);
}

TEST_F(FxaaRecording, ResizeStoresTheSizeBeforeInitializeAndResizesTheLumaTargetAfter) {
    EXPECT_EQ(m_fxaa.resize(300, 200), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(m_fxaa.getWidth(), 300u);
    EXPECT_EQ(m_fxaa.getLuminanceTarget(), nullptr);
    ASSERT_EQ(m_fxaa.initialize(64, 48), ZE_RESULT_NO_ERROR);
    ASSERT_NE(m_fxaa.getLuminanceTarget(), nullptr);
    m_textures.push_back(getTargetTexture(m_fxaa.getLuminanceTarget()));
    EXPECT_TRUE(renderTargetHasSize(m_fxaa.getLuminanceTarget(), 64, 48));
    EXPECT_EQ(m_fxaa.getLuminanceTarget()->m_name, std::string("FXAA: RGBL"));
    ASSERT_EQ(m_fxaa.resize(1, 0), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(renderTargetHasSize(m_fxaa.getLuminanceTarget(), 1, 1));
}

TEST_F(FxaaRecording, TheVirtualRenderBuildsTheMaterialFromTheEffectMaterialAndDraws) {
    PMaterial* source = m_variant->createMaterial(&m_cluster);
    m_fxaa.m_effectMaterial = source;
    PPostEffectInputs inputs;
    inputs.m_colour = makeTarget(40, 30);
    ASSERT_EQ(m_fxaa.render(m_renderer, inputs, nullptr), ZE_RESULT_NO_ERROR);
    ASSERT_NE(m_fxaa.getLuminanceTarget(), nullptr);
    m_textures.push_back(getTargetTexture(m_fxaa.getLuminanceTarget()));
    EXPECT_TRUE(renderTargetHasSize(m_fxaa.getLuminanceTarget(), 40, 30));
    EXPECT_NE(m_fxaa.getMaterial(), source);
    EXPECT_EQ(recordedTechniques(), (std::vector<std::string>{"RenderRGBL", "RenderFXAA"}));
    m_fxaa.m_calculateLuminance = false;
    run();
    ASSERT_EQ(m_fxaa.render(m_renderer, inputs, nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(recordedTechniques(), (std::vector<std::string>{"RenderFXAAGreenAsLuma"}));
}

}  // namespace

namespace {

using namespace Zizuz;
using namespace Zizuz::PPostProcessing;
using namespace Zizuz::PRendering;

class FxaaOnTheDevice : public ZizuzTest::PostEffectFixture {};

TEST_F(FxaaOnTheDevice, EachPassDrawsTheThreeVerticesOfTheTriangle) {
    PEffectVariant* variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::fxaaEffectDescription());
    ASSERT_NE(variant, nullptr);
    PFXAA fxaa;
    ASSERT_EQ(fxaa.createLuminanceTarget(&m_cluster, 16, 16), ZE_RESULT_NO_ERROR);
    m_textures.push_back(getTargetTexture(fxaa.getLuminanceTarget()));
    ASSERT_EQ(fxaa.setEffect(&m_cluster, variant), ZE_RESULT_NO_ERROR);
    PRenderTarget* input = makeTarget(16, 16);
    PRenderTarget* output = makeTarget(16, 16);
    run();
    commandLog().clear();
    ASSERT_EQ(fxaa.renderFXAA(m_renderer, output, input, true), ZE_RESULT_NO_ERROR);
    run();
    ASSERT_EQ(commandLog().count(Platform::D3D11::NullCommandKind::Draw), 2u);
    EXPECT_EQ(commandLog().last(Platform::D3D11::NullCommandKind::Draw)->args[0], 3u);
    fxaa.releaseLuminanceTarget();
}

}  // namespace
