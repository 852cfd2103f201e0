// Cel shading, the material post effect and the low-resolution particles on
// the null device: the pass each records and the values it takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/lighting/post_processing/cel_shading.h"
#include "engine/lighting/post_processing/material_post_effect.h"
#include "engine/rendering/shader_parameter_capture.h"
#include "tests/engine/lighting/post_processing/post_effect_fixture.h"
#include "tools/cluster/post_effect_writer.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PPostProcessing;
using namespace Zizuz::PRendering;

using ZizuzTest::kStoredInverted;

// Renders three small effects into a command list and compares the recorded technique and
// parameter values with known inputs. A test builds a variant, gives the effect a material made
// from it, renders, and reads the values back from the recorded draw or straight from the
// material's parameter buffer. Where a test renders more than once, run() executes the list in
// between, so that the next check sees the new pass alone.
class CelAndMaterialRecording : public ZizuzTest::PostEffectFixture {};

TEST_F(CelAndMaterialRecording, CelGivesItsDefaultsAndTheInverseProjection) {
    PEffectVariant* variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::celShadingEffectDescription());
    ASSERT_NE(variant, nullptr);
    Math::Matrix4 projection;
    // Scales of 2 and 4 are chosen so that their inverses, 0.5 and 0.25, are exact in floating
    // point and can be compared with plain equality below.
    projection.m_columns[0] = Math::Vector4(2.0f, 0.0f, 0.0f, 0.0f);
    projection.m_columns[1] = Math::Vector4(0.0f, 4.0f, 0.0f, 0.0f);
    m_camera.m_projectionMatrix = projection;
    m_renderer.setCamera(&m_camera, 0);
    PCelShading cel;
    cel.m_effectMaterial = variant->createMaterial(&m_cluster);
    PPostEffectInputs inputs;
    inputs.m_colour = makeTarget(16, 16);
    PRenderTarget* output = makeTarget(16, 16);
    ASSERT_EQ(cel.render(m_renderer, inputs, output), ZE_RESULT_NO_ERROR);
    std::vector<ZizuzTest::RecordedDraw> draws = recordedDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].m_technique, "Cel");
    // Reads one component of a named parameter from the recorded draw; without an index it takes
    // the first.
    const auto at = [&](const char* name, std::uint32_t index = 0) {
        return valueAt<float>(draws[0], findMaterialParameter(variant, name), index);
    };
    EXPECT_EQ(at("LineThickness"), 1.0f);
    EXPECT_EQ(at("Threshold"), 0.5f);
    EXPECT_EQ(at("Gamma"), 0.9f);
    for (std::uint32_t index = 0; index < 4; ++index) {
        EXPECT_EQ(at("CelColor", index), 1.0f);
        // The default edge colour is opaque black, (0, 0, 0, 1), against a cel colour of four
        // ones.
        EXPECT_EQ(at("EdgeColor", index), index == 3 ? 1.0f : 0.0f);
    }
    EXPECT_EQ(at("InvProjXY", 0), 0.5f);
    EXPECT_EQ(at("InvProjXY", 1), 0.25f);
    EXPECT_EQ(at("InvProjXY", 2), 0.0f);
    run();
    // The output's orientation chooses; the input's does not.
    output->m_renderTargetFlags |= kStoredInverted;
    ASSERT_EQ(cel.render(m_renderer, inputs, output), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(recordedTechniques(), std::vector<std::string>{"CelInverted"});
    run();
    // The flag moves from the output to the input, so a technique chosen by the wrong target would
    // now come out as CelInverted.
    output->m_renderTargetFlags &= ~kStoredInverted;
    inputs.m_colour->m_renderTargetFlags |= kStoredInverted;
    ASSERT_EQ(cel.render(m_renderer, inputs, output), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(recordedTechniques(), std::vector<std::string>{"Cel"});
}

TEST_F(CelAndMaterialRecording, CelWithoutACameraRecordsNothing) {
    PEffectVariant* variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::celShadingEffectDescription());
    ASSERT_NE(variant, nullptr);
    // Cleared explicitly, so the result does not depend on whether the fixture has set a camera.
    m_renderer.setCamera(nullptr, 0);
    PCelShading cel;
    cel.m_effectMaterial = variant->createMaterial(&m_cluster);
    PPostEffectInputs inputs;
    inputs.m_colour = makeTarget(16, 16);
    EXPECT_EQ(cel.render(m_renderer, inputs, nullptr), ZE_RESULT_NOT_INITIALIZED);
    EXPECT_TRUE(recordedDraws().empty());
}

TEST_F(CelAndMaterialRecording, TheMaterialPostEffectWritesIntoTheUsersOwnMaterial) {
    PEffectVariant* variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::depthTintEffectDescription());
    ASSERT_NE(variant, nullptr);
    // The effect draws with this very material instead of a private one, so whatever it sets is
    // visible to everyone who uses the material.
    PMaterial* shared = variant->createMaterial(&m_cluster);
    PMaterialPostEffect effect;
    effect.m_effectMaterial = shared;
    PPostEffectInputs inputs;
    inputs.m_colour = makeTarget(16, 16);
    inputs.m_depth = makeTarget(16, 16, "R32F");
    ASSERT_EQ(effect.render(m_renderer, inputs, nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(effect.getFullScreenMaterial(), shared);
    const std::vector<ZizuzTest::RecordedDraw> draws = recordedDraws();
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].m_technique, "MaterialPostEffect");
    // Looks into the material's own buffer, not the recorded draw, at the offset the variant gives
    // for the parameter. The record type in the cast has to match the declared parameter type, as
    // nothing checks it here.
    const auto* depth = reinterpret_cast<const PShaderParameterCaptureBufferTexture2D*>(
        shared->m_parameterBuffer->bytes() + findMaterialParameter(variant, "DepthBuffer")->m_bufferLoc.m_offset);
    EXPECT_EQ(depth->m_texture, getTargetTexture(inputs.m_depth)) << "a second user of the material sees the value";
    const auto* sampler = reinterpret_cast<const PShaderParameterCaptureBufferSampler*>(
        shared->m_parameterBuffer->bytes() + findMaterialParameter(variant, "PointClampSampler")->m_bufferLoc.m_offset);
    EXPECT_EQ(sampler->m_samplerState, getPointClampSampler());
    run();
    // Without a depth input, or without the parameter, only the colour is set.
    ZizuzTools::PostEffectDescription colourOnly = ZizuzTools::depthTintEffectDescription();
    // Removes the second parameter by position, so this relies on the order in which the
    // description lists them; inserting one before it would remove the wrong one. The inputs still
    // carry a depth target, which leaves the missing parameter as the case under test.
    colourOnly.m_parameters.erase(colourOnly.m_parameters.begin() + 1);
    PEffectVariant* withoutDepth = ZizuzTools::buildPostEffect(m_cluster, colourOnly);
    ASSERT_NE(withoutDepth, nullptr);
    PMaterialPostEffect other;
    other.m_effectMaterial = withoutDepth->createMaterial(&m_cluster);
    PRenderTarget* upsideDown = makeTarget(16, 16);
    upsideDown->m_renderTargetFlags |= kStoredInverted;
    ASSERT_EQ(other.render(m_renderer, inputs, upsideDown), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(recordedTechniques(), std::vector<std::string>{"MaterialPostEffectInverted"});
}

TEST_F(CelAndMaterialRecording, LowResParticlesAreNeverActiveAndDrawNothing) {
    PEffectVariant* variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::depthTintEffectDescription());
    ASSERT_NE(variant, nullptr);
    PLowResParticles particles;
    particles.m_effectMaterial = variant->createMaterial(&m_cluster);
    // The general switch says active, yet the question for a particular pass is answered with no;
    // the two are separate and a caller has to ask the second.
    EXPECT_TRUE(particles.isActive());
    EXPECT_FALSE(particles.isActiveForPass(findOrCreateSceneRenderPassType("Transparent"), true));
    PPostEffectInputs inputs;
    inputs.m_colour = makeTarget(24, 12);
    // Rendering succeeds and takes over the size of the colour input, 24 wide, but leaves the
    // command list empty.
    EXPECT_EQ(particles.render(m_renderer, inputs, nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(particles.getWidth(), 24u);
    EXPECT_TRUE(recordedDraws().empty());
}

}  // namespace
