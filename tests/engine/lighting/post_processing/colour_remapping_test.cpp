// Gamma correction and HDR remapping on the null device: the one pass each
// records, with the values its material takes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/lighting/post_processing/colour_remapping.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "tests/engine/lighting/post_processing/post_effect_fixture.h"
#include "tools/cluster/post_effect_writer.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PPostProcessing;
using namespace Zizuz::PRendering;

// Renders the two colour effects with a null output and reads back the single draw each one
// records. The definitions found on the variant locate the values inside the draw's captured
// parameters. The two tests differ in where the values come from: gamma derives its parameter from
// a field of the effect, while the remapping takes them from the material it is given.
class ColourRemappingRecording : public ZizuzTest::PostEffectFixture {};

TEST_F(ColourRemappingRecording, GammaPassesTheReciprocalOfItsValue) {
    PEffectVariant* variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::gammaCorrectionEffectDescription());
    ASSERT_NE(variant, nullptr);
    const PShaderParameterDefinition* reciprocal = findMaterialParameter(variant, "RecipGammaValue");
    const PShaderParameterDefinition* colour = findMaterialParameter(variant, "ColorBuffer");
    PPostEffectInputs inputs;
    inputs.m_colour = makeTarget(32, 16);
    struct Case {
        float gamma;
        float expected;
    };
    // 1 / 2.2 is about 0.4545, and 1 stays 1. A gamma of 0 is neither refused nor clamped: the
    // float division gives infinity, and that is what the material receives.
    const Case cases[] = {{2.2f, 0.45454544f}, {1.0f, 1.0f}, {0.0f, std::numeric_limits<float>::infinity()}};
    for (const Case& test : cases) {
        // Adds the gamma value to any failure message, since the cases share the same checks.
        SCOPED_TRACE(test.gamma);
        PGammaCorrection gamma;
        gamma.m_effectMaterial = variant->createMaterial(&m_cluster);
        gamma.m_gammaValue = test.gamma;
        ASSERT_EQ(gamma.render(m_renderer, inputs, nullptr), ZE_RESULT_NO_ERROR);
        const std::vector<ZizuzTest::RecordedDraw> draws = recordedDraws();
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].m_technique, "RenderGammaCorrection");
        EXPECT_EQ(valueAt<float>(draws[0], reciprocal), test.expected);
        const auto record = valueAt<PShaderParameterCaptureBufferTexture2D>(draws[0], colour);
        EXPECT_EQ(record.m_texture, getTargetTexture(inputs.m_colour));
        EXPECT_EQ(record.m_samplerState, getPointClampSampler());
        // With no output given, the effect's width still follows the colour input.
        EXPECT_EQ(gamma.getWidth(), 32u);
        // Executes the list before the next case; otherwise its draw would be added to this one
        // and the count of 1 would fail.
        run();
    }
}

TEST_F(ColourRemappingRecording, HdrRemappingDrawsWithTheEffectMaterialsValues) {
    PEffectVariant* variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::hdrRemappingEffectDescription());
    ASSERT_NE(variant, nullptr);
    PMaterial* source = variant->createMaterial(&m_cluster);
    // The components differ from one another, so the checks of the second scale value, 1.5, and
    // the third bias value, -0.5, would notice a swapped component or a mix-up of the two
    // parameters.
    source->setParameterVector4("RemapScale", Math::Vector4(0.5f, 1.5f, 2.0f, 1.0f));
    source->setParameterVector4("RemapBias", Math::Vector4(0.25f, 0.0f, -0.5f, 0.0f));
    PHDRRemapping remapping;
    remapping.m_effectMaterial = source;
    PPostEffectInputs inputs;
    inputs.m_colour = makeTarget(8, 8);
    ASSERT_EQ(remapping.render(m_renderer, inputs, nullptr), ZE_RESULT_NO_ERROR);
    const std::vector<ZizuzTest::RecordedDraw> draws = recordedDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].m_technique, "RenderHDRRemap");
    const PShaderParameterDefinition* scale = findMaterialParameter(variant, "RemapScale");
    const PShaderParameterDefinition* bias = findMaterialParameter(variant, "RemapBias");
    EXPECT_EQ(valueAt<float>(draws[0], scale, 1), 1.5f);
    EXPECT_EQ(valueAt<float>(draws[0], bias, 2), -0.5f);
    // The values are therefore carried over into a separate material, unlike the material post
    // effect, which draws with the one it was given.
    EXPECT_NE(remapping.getFullScreenMaterial(), source) << "the effect draws with a material of its own";
}

}  // namespace
