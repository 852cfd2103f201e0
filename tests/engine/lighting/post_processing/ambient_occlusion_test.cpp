// Ambient occlusion on the null device: its textures, the dispatch and the
// passes a render records, its fallback and its refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/lighting/post_processing/ambient_occlusion.h"
#include "engine/rendering/renderer/render_command.h"
#include "tests/engine/lighting/post_processing/post_effect_fixture.h"
#include "tools/cluster/post_effect_writer.h"

namespace {

using namespace Zizuz;
using namespace Zizuz::PPostProcessing;
using namespace Zizuz::PRendering;

// Builds the ambient occlusion effect in the cluster, gives its material to the effect object, and
// lets each test call render and then inspect the recorded commands instead of any pixels.
// Dispatches are found by walking the renderer's command list, while draws and technique names
// come from the base fixture's helpers.
class AmbientOcclusionRecording : public ZizuzTest::PostEffectFixture {
protected:
    void SetUp() override {
        ZizuzTest::PostEffectFixture::SetUp();
        m_variant = ZizuzTools::buildPostEffect(m_cluster, ZizuzTools::ambientOcclusionEffectDescription());
        ASSERT_NE(m_variant, nullptr);
        m_ssao.m_effectMaterial = m_variant->createMaterial(&m_cluster);
    }
    void TearDown() override {
        run();
        ZizuzTest::PostEffectFixture::TearDown();
    }
    std::vector<PRenderCommand*> dispatches() const {
        std::vector<PRenderCommand*> found;
        // Commands lie contiguously from the first pointer to the end pointer. A null first
        // pointer means nothing was recorded and gives an empty result.
        for (PRenderCommand* command = m_renderer.m_listFirst; command != nullptr && command < m_renderer.m_listEnd; ++command) {
            if (command->m_opcode == kOpcodeDispatch) {
                found.push_back(command);
            }
        }
        return found;
    }
    PPostEffectInputs inputs(std::uint32_t width, std::uint32_t height) {
        PPostEffectInputs made;
        made.m_colour = makeTarget(width, height);
        // Only colour and depth are filled in. The normal buffer stays unset, and a test that
        // wants the normal-based technique adds one.
        made.m_depth = makeTarget(width, height, "R32F");
        return made;
    }

    PEffectVariant* m_variant = nullptr;
    PScreenSpaceAmbientOcclusion m_ssao;
};

TEST_F(AmbientOcclusionRecording, ARenderDispatchesTheLinearDepthAndDrawsItsPasses) {
    // Neither side is a multiple of eight, which shows the rounding: 1282 / 8 = 160.25 and 722 / 8
    // = 90.25 are expected as 160 and 90 groups.
    const PPostEffectInputs frame = inputs(1282, 722);
    ASSERT_EQ(m_ssao.render(m_renderer, frame, nullptr), ZE_RESULT_NO_ERROR);
    const std::vector<PRenderCommand*> computed = dispatches();
    ASSERT_EQ(computed.size(), 1u);
    EXPECT_EQ(computed[0]->get<std::uint32_t>(64), 160u);
    EXPECT_EQ(computed[0]->get<std::uint32_t>(68), 90u);
    EXPECT_EQ(computed[0]->get<std::uint32_t>(72), 1u);
    EXPECT_EQ(recordedTechniques(), (std::vector<std::string>{"SAO", "SAOBlur", "SAOBlur", "ApplySSAO"}));
    ASSERT_NE(m_ssao.m_linearDepthTexture, nullptr);
    EXPECT_EQ(m_ssao.m_linearDepthTexture->m_format, findTextureFormat("R32F"));
    // The dispatch writes this texture, and Direct3D 11 allows a compute shader to write only to
    // resources created for unordered access.
    EXPECT_NE(m_ssao.m_linearDepthTexture->m_textureFlags & PTextureCommonBase::kFlagUnorderedAccess, 0);
    const std::vector<ZizuzTest::RecordedDraw> draws = recordedDraws();
    const PShaderParameterDefinition* inverse = findMaterialParameter(m_variant, "InvProjXY");
    const float p00 = m_camera.m_projectionMatrix.getElem(0, 0);
    EXPECT_FLOAT_EQ(valueAt<float>(draws[0], inverse, 0), 1.0f / p00);
    // Component 2 is component 0 scaled by 2 / width: clip space spans 2 units over 1282 pixels,
    // so this is the horizontal step of one pixel at unit depth.
    EXPECT_FLOAT_EQ(valueAt<float>(draws[0], inverse, 2), 2.0f / (1282.0f * p00));
    EXPECT_EQ(valueAt<float>(draws[0], findMaterialParameter(m_variant, "uRadius")), 7.0f);
    // The two blur draws share a technique and differ in their axis: the first runs along x, the
    // second along y.
    EXPECT_EQ(valueAt<float>(draws[1], findMaterialParameter(m_variant, "blurAxis"), 0), 1.0f);
    EXPECT_EQ(valueAt<float>(draws[2], findMaterialParameter(m_variant, "blurAxis"), 1), 1.0f);
}

TEST_F(AmbientOcclusionRecording, TheSwitchesChooseTheTechniques) {
    PPostEffectInputs frame = inputs(64, 64);
    // The presence of a normal buffer selects the other occlusion technique. With blur off both
    // blur draws vanish, and the last switch replaces the final draw, leaving two of the usual
    // four.
    frame.m_normal = makeTarget(64, 64);
    m_ssao.m_enableBlur = false;
    m_ssao.m_onlySSAO = true;
    ASSERT_EQ(m_ssao.render(m_renderer, frame, nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_EQ(recordedTechniques(), (std::vector<std::string>{"SAOWithNormalBuffer", "OnlySSAO"}));
}

TEST_F(AmbientOcclusionRecording, WithoutAnOcclusionTermTheColourIsCopied) {
    ZizuzTools::PostEffectDescription damaged = ZizuzTools::ambientOcclusionEffectDescription();
    // Turns one parameter of a local copy of the description into a plain 16-byte value. The
    // variant still builds, but render can no longer produce the occlusion term.
    damaged.m_parameters[1].m_type = ZizuzTools::kPostParameterValue;
    damaged.m_parameters[1].m_dataType = 3;
    damaged.m_parameters[1].m_size = 16;
    PEffectVariant* variant = ZizuzTools::buildPostEffect(m_cluster, damaged);
    ASSERT_NE(variant, nullptr);
    m_ssao.m_effectMaterial = variant->createMaterial(&m_cluster);
    // The fallback counts as success: the caller still gets the colour, and not even the linear
    // depth dispatch is recorded.
    ASSERT_EQ(m_ssao.render(m_renderer, inputs(32, 32), nullptr), ZE_RESULT_NO_ERROR);
    EXPECT_TRUE(dispatches().empty());
    EXPECT_EQ(recordedTechniques(), std::vector<std::string>{"CopyColorBuffer"});
}

TEST_F(AmbientOcclusionRecording, RefusalsComeBeforeAnyPass) {
    PPostEffectInputs withoutDepth = inputs(32, 32);
    // Depth is removed while the camera is still set, and the camera is removed only afterwards
    // with complete inputs, so each error code has a single cause.
    withoutDepth.m_depth = nullptr;
    EXPECT_EQ(m_ssao.render(m_renderer, withoutDepth, nullptr), ZE_RESULT_INVALID_ARGUMENT);
    m_renderer.setCamera(nullptr, 0);
    EXPECT_EQ(m_ssao.render(m_renderer, inputs(32, 32), nullptr), ZE_RESULT_NOT_INITIALIZED) << "no camera in view slot 0";
    EXPECT_TRUE(recordedDraws().empty());
    EXPECT_TRUE(dispatches().empty());
    const std::uint32_t width = m_ssao.getWidth();
    // A size is already set at this point although neither render succeeded. A further initialize
    // is refused and leaves that size alone; resize is the call that changes it.
    EXPECT_EQ(m_ssao.initialize(10, 10), ZE_RESULT_ALREADY_SET);
    EXPECT_EQ(m_ssao.getWidth(), width);
    EXPECT_EQ(m_ssao.resize(20, 16), ZE_RESULT_NO_ERROR);
    // Resizing must reach the blur target and the linear depth texture together, since one render
    // uses both.
    EXPECT_TRUE(renderTargetHasSize(m_ssao.m_blurTarget, 20, 16));
    EXPECT_EQ(m_ssao.m_linearDepthTexture->m_width, 20u);
}

}  // namespace
